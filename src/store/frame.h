#pragma once

#include "apperror.h"
#include "bytebuffer.h"
#include "crc32.h"
#include "value.h"

#include <QByteArray>
#include <map>
#include <utility>
#include <vector>

#include <QtGlobal>
#include <optional>

class TextPool;
class TypeRegistry;

// One decoded frame: a key set to a value, or a key deleted.
struct Frame {
    StoreKey key;
    bool deleted = false;
    Value value;
    quint32 length = 0;
};

// Appends one frame (a deletion when value is not given) to the buffer.
void encodeFrame(ByteBuffer& out, const TypeRegistry& registry, const StoreKey& key, const Value* value);

// The length of the frame at pos when its length field and checksum hold; 0
// when it is damaged. (A plain number: replay asks once a frame, and an
// optional returned here stalled the processor each time.)
quint32 checkFrame(const char* data, qint64 size, qint64 pos);

// Frames longer than this are not looked for after damage (the program's
// frames are far shorter), and one search checksums at most
// DamageSearchBytes: they bound the work a damaged or hostile file can cause.
constexpr qint64 MaxFrameAfterDamage = 1 << 20;
constexpr qint64 DamageSearchBytes = 64 << 20;

// Where frames go on after damage in the middle of a file: the first offset in
// [from, to) of data[0..size) at which a whole frame of at most
// MaxFrameAfterDamage bytes with a known key kind lies and passes its checks;
// -1 when there is none, or when the bytes it checksums use up *budget (it
// counts them off).
qint64 findGoodFrame(const char* data, qint64 size, qint64 from, qint64 to, qint64* budget);

// Checks and decodes the frame at pos. Returns nothing when the frame is
// damaged (short, impossible length, checksum mismatch); fails with the
// decoding error when it passed those tests but cannot be decoded.
// A pool, when given, shares equal texts across the frames it decodes.
std::optional<Frame> decodeFrame(const char* data, qint64 size, qint64 pos, const TypeRegistry& registry,
                                 bool rawRecords = false, TextPool* pool = nullptr);
// The same for a frame of `length` bytes that checkFrame has passed.
Frame decodeCheckedFrame(const char* bytes, quint32 length, const TypeRegistry& registry, bool rawRecords = false,
                         TextPool* pool = nullptr);

// The live entries of a store file's bytes, replayed without a store: no lock,
// no repair. Damaged bytes followed by good frames are passed over (`skipped`,
// each the range [first, second)); `end` is where the replay stopped: the
// data's size, or the offset of a damaged tail.
struct ReplayedFile {
    std::map<StoreKey, Value> live;
    std::vector<std::pair<qint64, qint64>> skipped;
    qint64 end = 0;
};

// The error of a frame that passed its checks but cannot be decoded.
class FrameDecodeError : public AppError {
public:
    FrameDecodeError(const AppError& cause, qint64 offset) : AppError(cause.message()), m_offset(offset) {}
    qint64 offset() const { return m_offset; }

private:
    qint64 m_offset;
};

// Fails with FrameDecodeError at the first undecodable frame.
ReplayedFile replayFrames(const QByteArray& data, const TypeRegistry& registry, bool rawRecords = false);
