/*
 * Writes, checks and replays frames: a four-byte length that counts the whole frame, the key, an
 * optional value and a four-byte checksum of everything before it. Decoding happens only after
 * checkFrame() has passed the bytes. replayFrames() walks a file from frame to frame, lets later
 * ones override earlier ones, and uses findGoodFrame() to get past damage.
 */
#include "frame.h"

#include "textpool.h"
#include "valuecodec.h"

#include <algorithm>

namespace {
// Builds the number byte by byte, so the position needs no alignment; the unsigned cast keeps
// bytes above 127 from being sign-extended.
quint32 u32At(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
}  // namespace

void encodeFrame(ByteBuffer& out, const TypeRegistry& registry, const StoreKey& key, const Value* value) {
    const qint64 start = out.size();
    out.appendU32(0);
    ValueWriter writer(out, registry);
    writer.writeKey(key);
    if (value) writer.writeValue(*value);
    const qint64 length = out.size() - start + 4;
    // The length must be in place before the next line, because the checksum covers it too. With
    // 12 bytes of key and value it is 4 + 12 + 4 = 20.
    out.patchU32(start, quint32(length));
    out.appendU32(crc32Of(out.data() + start, out.size() - start));
}

quint32 checkFrame(const char* data, qint64 size, qint64 pos) {
    if (size - pos < 4) return 0;
    const quint32 length = u32At(data + pos);
    // Eight bytes are the length and checksum alone; a smaller value would make the subtraction
    // below wrap or the ranges overlap.
    if (length < 8 || qint64(length) > size - pos) return 0;
    return crc32Of(data + pos, length - 4) == u32At(data + pos + length - 4) ? length : 0;
}

qint64 findGoodFrame(const char* data, qint64 size, qint64 from, qint64 to, qint64* budget) {
    for (qint64 at = std::max<qint64>(from, 0); at < to && size - at >= 9 && *budget > 0; ++at) {
        const quint32 length = u32At(data + at);
        // Most damaged bytes fail here, before any checksum is computed: the
        // length and the key's kind (0 a number, 1 a text).
        if (length < 9 || qint64(length) > size - at || qint64(length) > MaxFrameAfterDamage ||
            quint8(data[at + 4]) > 1)
            continue;
        *budget -= length;
        if (checkFrame(data, size, at) == length) return at;
    }
    return -1;
}

std::optional<Frame> decodeFrame(const char* data, qint64 size, qint64 pos, const TypeRegistry& registry,
                                 bool rawRecords, TextPool* pool) {
    const quint32 length = checkFrame(data, size, pos);
    if (length == 0) return std::nullopt;
    return decodeCheckedFrame(data + pos, length, registry, rawRecords, pool);
}

Frame decodeCheckedFrame(const char* bytes, quint32 length, const TypeRegistry& registry, bool rawRecords,
                         TextPool* pool) {
    ValueReader reader(bytes + 4, length - 8, registry, rawRecords, pool);
    Frame frame;
    frame.length = length;
    frame.key = reader.readKey();
    // A key with nothing after it is how encodeFrame() writes a deletion.
    if (reader.remaining() == 0) {
        frame.deleted = true;
    } else {
        frame.value = reader.readValue();  // bytes left before the checksum are skipped
    }
    return frame;
}

ReplayedFile replayFrames(const QByteArray& data, const TypeRegistry& registry, bool rawRecords) {
    ReplayedFile out;
    TextPool pool;
    qint64 p = 0;
    while (p < data.size()) {
        std::optional<Frame> frame;
        try {
            frame = decodeFrame(data.constData(), data.size(), p, registry, rawRecords, &pool);
        } catch (const AppError& e) {
            // Adds the offset, which the decoder's own error lacks, and ends the replay.
            throw FrameDecodeError(e, p);
        }
        if (!frame) {
            qint64 budget = DamageSearchBytes;
            const qint64 next = findGoodFrame(data.constData(), data.size(), p + 1, data.size(), &budget);
            if (next < 0) break;
            out.skipped.emplace_back(p, next);
            // With damage at 100 and a good frame at 160, the range 100 to 160 is recorded and
            // decoding resumes at 160.
            p = next;
            continue;
        }
        if (frame->deleted)
            out.live.erase(frame->key);
        else
            out.live.insert_or_assign(frame->key, std::move(frame->value));
        p += frame->length;
    }
    out.end = p;
    return out;
}
