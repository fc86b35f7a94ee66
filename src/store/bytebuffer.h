#pragma once

#include <QtGlobal>
#include <cstring>
#include <memory>

// The growable output buffer of a batch: 4096 bytes at first, then the smallest
// power of two that is at least twice the bytes needed so far.
class ByteBuffer {
public:
    static constexpr qint64 InitialCapacity = 4096;

    qint64 size() const { return m_size; }
    qint64 capacity() const { return m_capacity; }
    const char* data() const { return m_data.get(); }
    char* data() { return m_data.get(); }

    void reserveFor(qint64 extra) {
        const qint64 needed = m_size + extra;
        if (needed <= m_capacity) return;
        qint64 cap = m_capacity == 0 ? InitialCapacity : m_capacity;
        if (needed > cap) {
            cap = 1;
            while (cap < 2 * needed) cap <<= 1;
        }
        // Not zero-filled: every byte up to the size is written before it is read.
        std::unique_ptr<char[]> grown(new char[size_t(cap)]);
        if (m_size) std::memcpy(grown.get(), m_data.get(), size_t(m_size));
        m_data = std::move(grown);
        m_capacity = cap;
    }
    void append(const void* src, qint64 n) {
        reserveFor(n);
        std::memcpy(m_data.get() + m_size, src, size_t(n));
        m_size += n;
    }
    void appendByte(quint8 b) { append(&b, 1); }
    void appendU32(quint32 v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        append(b, 4);
    }
    void appendF64(double d) {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        char b[8];
        for (int i = 0; i < 8; ++i) b[i] = char(bits >> (8 * i));
        append(b, 8);
    }
    void patchU32(qint64 at, quint32 v) {
        char* p = m_data.get() + at;
        p[0] = char(v);
        p[1] = char(v >> 8);
        p[2] = char(v >> 16);
        p[3] = char(v >> 24);
    }
    void clear() { m_size = 0; }

private:
    std::unique_ptr<char[]> m_data;
    qint64 m_size = 0;
    qint64 m_capacity = 0;
};
