#pragma once

#include <QByteArray>
#include <functional>

// Where a document goes while it is being made: writers append to the buffer
// and call pieceDone after each piece; the buffer is handed on in blocks of
// about BlockSize, so the whole document never has to be in memory.
class ByteSink {
public:
    static constexpr qsizetype BlockSize = 256 * 1024;

    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;
    virtual ~ByteSink() = default;

    QByteArray& buffer() { return m_buffer; }
    void pieceDone() {
        if (m_buffer.size() >= BlockSize) flush();
    }
    void write(const char* data, qsizetype size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // Hands on whatever the buffer holds.
    void flush();

protected:
    ByteSink();
    // Takes one block; throws an AppError when it cannot.
    virtual void deliver(const char* data, qsizetype size) = 0;

private:
    QByteArray m_buffer;
};

// Gathers the whole document in memory.
class ByteArraySink final : public ByteSink {
public:
    QByteArray take();

private:
    void deliver(const char* data, qsizetype size) override { m_bytes.append(data, size); }
    QByteArray m_bytes;
};

// What writes a document into a sink.
using ByteWriter = std::function<void(ByteSink&)>;
