#pragma once

#include "storesnapshot.h"

#include <QString>
#include <optional>

class TypeRegistry;

// Reads store files without opening the stores: no lock is taken and no store
// file is written, truncated or renamed, so it is safe while the application
// runs (a read for a span may write the time entries' span index, a cache
// beside their file). A damaged or half-written tail ends the replay, as it
// does for an open store.
// What is read is what the stores would open with: of a change of several
// stores, the new files once it is committed (even before they are in place),
// else the old ones.
class ReadOnlyStores {
public:
    // The live entries of one store of the folder, in key order; an absent
    // file reads as an empty store. Fails with the decoding error of a frame
    // that passed its checks but cannot be decoded, or when the file cannot be
    // read. With entriesIn, of the time entries only those overlapping it are
    // kept (each frame is still checked).
    static KeyedValues readStore(const QString& directory, const QString& storeName, const TypeRegistry& registry,
                                 std::optional<MsSpan> entriesIn = std::nullopt);
    // The four stores of the folder (the typed ones checked to hold records of
    // their types), all from the same side of a change running meanwhile. The
    // time entries stay in columns (StoreSnapshot::entryStore). With
    // entriesIn, a command over one span holds only the time entries that
    // overlap it.
    static StoreSnapshot load(const QString& directory, std::optional<MsSpan> entriesIn = std::nullopt);
};
