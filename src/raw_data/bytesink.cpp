#include "bytesink.h"

// Room for one more piece beyond a full block, so appending rarely grows it.
ByteSink::ByteSink() { m_buffer.reserve(BlockSize + 16 * 1024); }

void ByteSink::write(const char* data, qsizetype size) {
    if (size >= BlockSize) {
        // A large piece goes on as it is, without a copy into the buffer.
        flush();
        deliver(data, size);
        return;
    }
    m_buffer.append(data, size);
    pieceDone();
}

void ByteSink::flush() {
    if (m_buffer.isEmpty()) return;
    deliver(m_buffer.constData(), m_buffer.size());
    // resize keeps the allocation, where clear would free it.
    m_buffer.resize(0);
}

QByteArray ByteArraySink::take() {
    flush();
    return std::move(m_bytes);
}
