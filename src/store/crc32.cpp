#include "crc32.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PLUMWICK_CRC_FOLD 1
#endif

namespace {
// Tables for eight bytes at a time (slicing by 8), for ranges too short to
// fold: zlib's call costs more than the work on so few.
struct SliceTables {
    quint32 t[8][256];
    constexpr SliceTables() : t{} {
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (int s = 1; s < 8; ++s)
            for (int i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    }
};
constexpr SliceTables Slices;

// `reg` is the register before the final inversion.
quint32 sliceBytes(quint32 reg, const unsigned char* p, qint64 size) {
    const auto& t = Slices.t;
    for (; size >= 8; p += 8, size -= 8) {
        const quint32 lo = reg ^ (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        reg = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; size > 0; ++p, --size) reg = t[0][(reg ^ *p) & 0xFF] ^ (reg >> 8);
    return reg;
}

quint32 zlibCrc(quint32 crc, const unsigned char* p, qint64 size) {
    uLong c = crc;
    while (size > 0) {
        const uInt chunk = uInt(qMin<qint64>(size, 1 << 30));
        c = crc32(c, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return quint32(c);
}

#ifdef PLUMWICK_CRC_FOLD
// The register that k zero bytes turn into the standard start (all ones), for
// k = 0..15. A range is folded as if k zeros came before it, k making its
// length a whole number of 16-byte blocks, so no byte is left for a slower
// tail: a frame is a few dozen bytes, and the tail cost as much as the fold.
struct ZeroPrefixStarts {
    quint32 reg[16];
    constexpr ZeroPrefixStarts() : reg{} {
        // One zero byte maps r to t[r & 0xFF] ^ (r >> 8); the table's top bytes
        // differ, so the top byte of the result names r & 0xFF.
        quint8 byTop[256] = {};
        for (int i = 0; i < 256; ++i) byTop[Slices.t[0][i] >> 24] = quint8(i);
        quint32 r = ~quint32(0);
        for (int k = 0; k < 16; ++k) {
            reg[k] = r;
            const quint8 low = byTop[r >> 24];
            r = ((r ^ Slices.t[0][low]) << 8) | low;
        }
    }
};
constexpr ZeroPrefixStarts ZeroStarts;

// One 128-bit fold: the accumulator times the constants, plus the next block.
__attribute__((target("pclmul,sse4.1"))) inline __m128i foldInto(__m128i acc, __m128i next, __m128i k) {
    const __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, next), lo);
}

// Folds the 16-byte block `first` and the whole 16-byte blocks after it at
// `buf` into the running value and reduces it to 32 bits: the bit-reflected
// carry-less method of Gopal et al., "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ" (Intel, 2009). `crc` is the register before
// the first block.
__attribute__((target("pclmul,sse4.1"))) quint32 foldBlocks(__m128i first, const unsigned char* buf, qint64 len,
                                                            quint32 crc) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5k0 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };

    __m128i x1 = _mm_xor_si128(first, _mm_cvtsi32_si128(int(crc)));
    if (len >= 48) {
        __m128i x2 = load(buf);
        __m128i x3 = load(buf + 16);
        __m128i x4 = load(buf + 32);
        buf += 48;
        len -= 48;
        while (len >= 64) {
            const __m128i x5 = _mm_clmulepi64_si128(x1, k1k2, 0x00);
            const __m128i x6 = _mm_clmulepi64_si128(x2, k1k2, 0x00);
            const __m128i x7 = _mm_clmulepi64_si128(x3, k1k2, 0x00);
            const __m128i x8 = _mm_clmulepi64_si128(x4, k1k2, 0x00);
            x1 = _mm_clmulepi64_si128(x1, k1k2, 0x11);
            x2 = _mm_clmulepi64_si128(x2, k1k2, 0x11);
            x3 = _mm_clmulepi64_si128(x3, k1k2, 0x11);
            x4 = _mm_clmulepi64_si128(x4, k1k2, 0x11);
            x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), load(buf));
            x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), load(buf + 16));
            x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), load(buf + 32));
            x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), load(buf + 48));
            buf += 64;
            len -= 64;
        }
        x1 = foldInto(x1, x2, k3k4);
        x1 = foldInto(x1, x3, k3k4);
        x1 = foldInto(x1, x4, k3k4);
    }
    for (; len >= 16; buf += 16, len -= 16) x1 = foldInto(x1, load(buf), k3k4);

    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), k5k0, 0x00);
    x1 = _mm_xor_si128(x1, x2);

    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask), poly, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, mask), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return quint32(_mm_extract_epi32(x1, 1));
}

// The CRC register after a range of at least 16 bytes, folded after its
// zero prefix.
__attribute__((target("pclmul,sse4.1"))) quint32 foldRange(const unsigned char* p, qint64 size) {
    const int pad = int(-size & 15);
    // The first 16 bytes moved up by pad, zeros shifted in: a shuffle index
    // with its high bit set gives a zero byte.
    alignas(16) static constexpr unsigned char Shift[32] = {
        0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
        0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   12,   13,   14,   15};
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i first = _mm_shuffle_epi8(head, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Shift + 16 - pad)));
    return foldBlocks(first, p + (16 - pad), size - (16 - pad), ZeroStarts.reg[pad]);
}

bool canFold() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}
#endif
}  // namespace

quint32 crc32Of(const char* data, qint64 size) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
#ifdef PLUMWICK_CRC_FOLD
    if (size >= 16 && canFold()) return ~foldRange(p, size);
#endif
    if (size < 64) return ~sliceBytes(~quint32(0), p, size);
    return zlibCrc(0, p, size);
}
