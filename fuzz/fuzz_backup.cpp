// Fuzzes the whole read path of a backup restore: the UTF-8 check, the JSON
// parse with its depth limit, the format checks and the conversion of every
// element into records and store values, then the encoding of the frames a
// restore would write (no file is touched). Any input must give a content or
// a refusal; never a crash, a hang or undefined behaviour. A content must
// encode as store frames, and its export must read back to the same export.
#include "model/recordtypes.h"
#include "raw_data/rawbackupservice.h"
#include "store/apperror.h"
#include "store/bytebuffer.h"
#include "store/frame.h"
#include "store/typeregistry.h"

#include <QDateTime>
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

const QDateTime exportMoment(QDate(2026, 3, 7), QTime(14, 5, 9, 123));
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const RawBackupService::Reading reading = RawBackupService::readBackup(bytes);
    if (!reading.content) {
        if (reading.refusal.isEmpty()) std::abort();
        return 0;
    }

    // What passed the checks, the stores take: every frame encodes.
    for (const StoreManager::Content& store : reading.content->storeContents()) {
        ByteBuffer frames;
        for (const auto& [key, value] : store.pairs) {
            try {
                encodeFrame(frames, registry(), key, &value);
            } catch (const AppError&) {
                std::abort();
            }
        }
    }

    // Exported again, it reads back, and exports the same once more.
    QByteArray exported;
    try {
        exported = RawBackupService::buildBackup(*reading.content, exportMoment);
    } catch (const AppError&) {
        return 0;  // a value JSON cannot carry; the export says so
    }
    const RawBackupService::Reading again = RawBackupService::readBackup(exported);
    if (!again.content) std::abort();
    if (RawBackupService::buildBackup(*again.content, exportMoment) != exported) std::abort();
    return 0;
}
