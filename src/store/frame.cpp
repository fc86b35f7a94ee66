#include "frame.h"

#include "textpool.h"
#include "valuecodec.h"

void encodeFrame(ByteBuffer& out, const TypeRegistry& registry, const StoreKey& key, const Value* value) {
    const qint64 start = out.size();
    out.appendU32(0);
    ValueWriter writer(out, registry);
    writer.writeKey(key);
    if (value) writer.writeValue(*value);
    const qint64 length = out.size() - start + 4;
    out.patchU32(start, quint32(length));
    out.appendU32(crc32Of(out.data() + start, out.size() - start));
}

quint32 checkFrame(const char* data, qint64 size, qint64 pos) {
    if (size - pos < 4) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(data + pos);
    const quint32 length = quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
    if (length < 8 || qint64(length) > size - pos) return 0;
    const auto* c = u + length - 4;
    const quint32 stored = quint32(c[0]) | quint32(c[1]) << 8 | quint32(c[2]) << 16 | quint32(c[3]) << 24;
    return crc32Of(data + pos, length - 4) == stored ? length : 0;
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
            throw FrameDecodeError(e, p);
        }
        if (!frame) break;
        if (frame->deleted)
            out.live.erase(frame->key);
        else
            out.live.insert_or_assign(frame->key, std::move(frame->value));
        p += frame->length;
    }
    out.end = p;
    return out;
}
