#pragma once

#include <QtGlobal>

// The CRC-32 (ISO-HDLC, as zlib computes it) of a byte range. Store frames are
// short, so where the processor multiplies carry-less the bytes are folded 16
// at a time; elsewhere zlib computes it.
quint32 crc32Of(const char* data, qint64 size);
