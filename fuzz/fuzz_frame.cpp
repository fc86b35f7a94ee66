// Fuzzes the frame decoder. Any input must give a frame, "damaged", or an
// AppError; never a crash, a hang or undefined behaviour. A decoded frame must
// also encode again, and that encoding must decode. The time entries' columns
// read a value's bytes themselves: what they take must be what the decoder
// reads.
#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "store/apperror.h"
#include "store/entrycolumns.h"
#include "store/frame.h"
#include "store/typeregistry.h"
#include "store/valuecodec.h"

#include <cstdint>
#include <cstdlib>

namespace {
const TypeRegistry& registry() {
    static const TypeRegistry* r = [] {
        auto* t = new TypeRegistry;
        registerRecordTypes(*t);
        return t;
    }();
    return *r;
}

// Replays the data as a store file would be replayed, passing over damage
// that good frames follow: what it skips and where it stops lie in the data,
// in order.
void replay(const char* data, qint64 size, bool raw) {
    ReplayedFile out;
    try {
        out = replayFrames(QByteArray::fromRawData(data, qsizetype(size)), registry(), raw);
    } catch (const AppError&) {
        return;
    }
    qint64 last = 0;
    for (const auto& [from, to] : out.skipped) {
        if (from < last || to <= from || to > out.end) std::abort();
        last = to;
    }
    if (out.end < last || out.end > size) std::abort();
}

// The value's bytes as the columns take them: when they take them, the
// decoder must read a time entry with the same fields.
void columnsAgree(const char* value, qint64 size) {
    static const EntryLayout* layout = registry().entryLayoutFor(storenames::AppointmentsBox);
    EntryColumns columns(*layout);
    if (columns.takeEncoded(1, value, size, 0, 0) == EntryColumns::Taken::NotMine) return;
    Value decoded;
    try {
        decoded = ValueReader(value, size, registry()).readValue();
    } catch (const AppError&) {
        std::abort();  // the columns took what the decoder refuses
    }
    const auto entry = decoded.toRecordOf<AppointmentModel>();
    if (!entry) std::abort();
    const EntryFields f = columns.fieldsAt(0);
    if (f.start.ms != entry->startTime.ms || f.start.utc != entry->startTime.utc || f.end.ms != entry->endTime.ms ||
        f.end.utc != entry->endTime.utc || f.task != entry->taskId || f.subTask != entry->subTaskId ||
        f.activity != entry->activityId || f.note != entry->note)
        std::abort();
}

void roundTrip(const Frame& frame, bool raw) {
    ByteBuffer out;
    encodeFrame(out, registry(), frame.key, frame.deleted ? nullptr : &frame.value);
    auto again = decodeFrame(out.data(), out.size(), 0, registry(), raw);
    if (!again || !(again->key == frame.key) || again->deleted != frame.deleted || again->length != out.size())
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const auto* data = reinterpret_cast<const char*>(bytes);
    replay(data, qint64(size), false);
    replay(data, qint64(size), true);
    columnsAgree(data, qint64(size));

    // Most random inputs fail the checksum; also wrap the input as the body of
    // a frame with a correct length and checksum, so the decoding itself is
    // reached.
    ByteBuffer framed;
    framed.appendU32(quint32(size + 8));
    framed.append(data, qint64(size));
    framed.appendU32(crc32Of(framed.data(), framed.size()));
    for (bool raw : {false, true}) {
        std::optional<Frame> frame;
        try {
            frame = decodeFrame(framed.data(), framed.size(), 0, registry(), raw);
        } catch (const AppError&) {
            continue;
        }
        if (!frame) std::abort();  // length and checksum are right
        roundTrip(*frame, raw);
    }
    return 0;
}
