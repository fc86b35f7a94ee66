#pragma once

#include "apperror.h"
#include "entrycolumns.h"
#include "filestep.h"
#include "storeerrors.h"
#include "storekey.h"
#include "value.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TextPool;
class TypeRegistry;

// One open record store: its append-only file plus the in-memory index of the
// live entries. Every operation completes before it returns; reads are served
// from memory. The store holds an exclusive lock on its lock file while open.
class Store : public QObject {
    Q_OBJECT
public:
    static const QString FileExtension;        // "plum"
    static const QString CompactionExtension;  // "plumc"
    // A whole new content written beside the store file, before it replaces
    // it together with the other stores of a change (StoreManager::replaceAll).
    static const QString StagingExtension;  // "plumnew"

    using Pair = std::pair<StoreKey, Value>;

    // Opens (locks, settles leftover files, replays, repairs a damaged tail;
    // damage that good frames follow is passed over, see replay).
    // Fails with StoreLockedError when another process holds the lock, with
    // StoreFileError when a file cannot be opened, or with the decoding error
    // of an undecodable frame. The lock file names lockOwner as the holder.
    Store(const QString& name, const QString& directory, const TypeRegistry& registry,
          const QString& lockOwner = QString());
    ~Store() override;

    // The content of one store file, read without opening the store for
    // change: no lock is taken and the store file is never written, truncated
    // or renamed, so it is safe while another program holds the store. A
    // damaged or half-written tail ends the replay; an absent file reads as
    // empty. The result is closed: every change fails, every read is served
    // from memory. `name` picks the layout (the time entries' columns). With
    // entriesIn, the columns hold only the records overlapping it; every frame
    // read is checked, so the same files fail as without it. A large store
    // file is read for a span through its span index (spanindex.h), which
    // this writes beside it when it is missing or stale.
    static std::unique_ptr<Store> readFile(const QString& file, const QString& name, const TypeRegistry& registry,
                                           std::optional<MsSpan> entriesIn = std::nullopt);

    const QString& name() const { return m_name; }
    QString filePath() const;
    QString compactionPath() const;
    QString stagingPath() const;
    QString lockPath() const;
    bool isOpen() const { return m_fd >= 0; }

    int length() const { return int(m_index.size()) + (m_columns ? m_columns->size() : 0); }
    bool isEmpty() const { return length() == 0; }
    bool isNotEmpty() const { return length() != 0; }
    bool containsKey(const StoreKey& key) const {
        return m_index.count(key) != 0 || (m_columns && key.isInt() && m_columns->contains(key.toInt()));
    }
    Value get(const StoreKey& key) const;
    QList<StoreKey> keys() const;
    QList<Value> values() const;
    std::vector<Pair> entries() const;
    // Calls f(key, value) for every entry in key order, without copying.
    // Records held in columns are made on the way (see columns()).
    template <class F>
    void forEach(F&& f) const {
        forEachMerged([&](EntryColumns::Row r) { f(StoreKey(m_columns->keyAt(r)), columnValue(r)); }, f);
    }
    // Every entry in key order: onRow(row) for one held in columns (read it
    // through columns(), no record is made), onValue(key, value) for the rest.
    template <class R, class V>
    void forEachMerged(R&& onRow, V&& onValue) const {
        if (!m_columns) {
            for (const auto& [k, e] : m_index) onValue(k, e.value);
            return;
        }
        auto it = m_index.begin();
        m_columns->forEachRow([&](EntryColumns::Row r) {
            const qint64 key = m_columns->keyAt(r);
            for (; it != m_index.end() && it->first.isInt() && it->first.toInt() < key; ++it)
                onValue(it->first, it->second.value);
            onRow(r);
        });
        for (; it != m_index.end(); ++it) onValue(it->first, it->second.value);
    }
    // Calls f(key, value) for the entries not held in columns.
    template <class F>
    void forEachUncolumned(F&& f) const {
        for (const auto& [k, e] : m_index) f(k, e.value);
    }
    // The records this store keeps as columns (its time entries), for readers
    // that need their fields without the record objects; null for a store
    // without a column layout. Reading it makes no record.
    const EntryColumns* columns() const { return m_columns.get(); }
    // The record of a row of columns(), made when nobody holds it.
    std::shared_ptr<StoreRecord> columnRecord(EntryColumns::Row row) const;

    // Puts the value under the next automatic integer key and returns the key.
    qint64 add(const Value& value);
    void put(const StoreKey& key, const Value& value);
    void putAll(const std::vector<Pair>& pairs);
    void remove(const StoreKey& key);
    void removeAll(const QList<StoreKey>& keys);
    // Removes every entry; returns how many there were.
    int clear();
    // Asks the operating system to write buffered data to the device.
    void flush();
    // Each batch from now on is forced to the device before the write
    // returns, and one that cannot be is rolled back like a failed append. A
    // program that removes its own copy of something once it is stored (the
    // running recording's file) needs the entry on the device first: on a
    // power loss the removal may last and an unsynced append not.
    void setSyncEachWrite(bool on) { m_syncEachWrite = on; }
    // Rewrites the file with only the live frames (byte copies).
    void compact();
    void close();

    // Why the last compaction failed; no further compaction runs while the
    // store stays open. The batch that triggered it was written all the same.
    const std::optional<QString>& compactionError() const { return m_compactionError; }

    // The damaged byte ranges [first, second) the last replay passed over
    // (the file still holds them); empty for a sound file.
    const std::vector<std::pair<qint64, qint64>>& skippedDamage() const { return m_skippedDamage; }

    qint64 writeOffset() const { return m_writeOffset; }
    int deadEntries() const { return m_deadEntries; }
    qint64 autoIncrement() const { return m_counter; }

    // Test hooks: called before the batch's bytes reach the file, and before
    // a file is forced to disk (compaction, flush, a synced batch); throwing
    // makes that step fail.
    void setAppendFaultForTesting(std::function<void()> fault) { m_appendFault = std::move(fault); }
    void setSyncFaultForTesting(std::function<void()> fault) { m_syncFault = std::move(fault); }

signals:
    // After each key that a put, delete or clear changes in memory.
    void changed(const StoreKey& key, bool deleted);
    // A compaction after a written batch failed; the file and index are intact.
    void compactionFailed(const QString& message);

private:
    friend class StoreManager;

    struct Entry {
        Value value;
        qint64 offset = -1;
        quint32 length = 0;
    };
    // A new content, written in full and synced to the staging file, with the
    // index it will have. Closes and deletes the file unless adopted.
    struct Staged {
        explicit Staged(QString file) : path(std::move(file)) {}
        Staged(Staged&& other) noexcept;
        Staged& operator=(Staged&&) = delete;
        ~Staged();
        QString path;
        int fd = -1;  // the staging file, open for reading and writing
        qint64 size = 0;
        qint64 counter = -1;
        std::map<StoreKey, Entry> index;
    };
    using KeyChange = std::pair<StoreKey, bool>;  // key, deleted

    // Writes the pairs as the engine would write them into a fresh store (one
    // frame each; of a key given twice, the later value in the later place)
    // to the staging file and syncs it. Nothing else changes.
    Staged stage(const std::vector<Pair>& pairs, const FileFault& fault);
    // After the staging file was renamed over the store file: its descriptor
    // and index become the store's. Returns the keys that changed.
    std::vector<KeyChange> adopt(Staged& staged);
    void notify(const std::vector<KeyChange>& changes);
    // Closes the store and forgets its entries, telling subscribers; for a
    // change whose files are committed but could not all be put in place.
    void abandon();
    struct Change {
        StoreKey key;
        const Value* value;  // null for a deletion
    };

    struct ReadOnly {};
    Store(ReadOnly, const QString& file, const QString& name, const TypeRegistry& registry,
          std::optional<MsSpan> entriesIn);

    void ensureOpen() const;
    void lockAndSettle();
    void openFile();
    // Replays the file from its start up to m_writeOffset. Damaged bytes that
    // good frames follow are passed over (and left in the file); a damaged
    // tail is cut off the file unless the store only reads.
    void replay(const QString& file, bool repair, qint64 from = 0);
    // Takes one frame that passed its checks into the in-memory index.
    void takeCheckedFrame(const char* frameBytes, quint32 length, qint64 offset, TextPool& pool);
    // A read-only replay of the records that may overlap the span, through
    // the file's span index; false (nothing kept) when the index is missing,
    // stale or does not match the file.
    bool replayThroughIndex(const QString& file, MsSpan span);
    void writeSpanIndex(const QString& file) const;
    void writeBatch(const std::vector<Change>& changes);
    void applyFrame(const StoreKey& key, Value* value, qint64 offset, quint32 length);
    // Puts a value into the in-memory index (columns or generic), counting a
    // replaced entry as dead, raising the counter and attaching the record.
    void putInIndex(const StoreKey& key, const Value& value, qint64 offset, quint32 length);
    // Removes a key from the in-memory index; false when it was not there.
    bool removeFromIndex(const StoreKey& key);
    std::optional<Entry> entryOf(const StoreKey& key) const;
    void setPlacement(const StoreKey& key, qint64 offset, quint32 length);
    void detachRecord(const StoreKey& key, const std::shared_ptr<StoreRecord>& record);
    // Empties the in-memory index, detaching its records; returns its keys.
    std::vector<StoreKey> dropIndex();
    Value columnValue(EntryColumns::Row row) const;
    void attach(const StoreKey& key, const Value& value);
    void detach(const StoreKey& key, const Value& old, const Value* replacement);
    void compactionCheck();
    void appendBytes(const char* data, qint64 size);
    // fsync, through the test hook that can make it fail.
    void syncToDevice(int fd, const QString& path);

    QString m_name;
    QString m_directory;
    const TypeRegistry& m_registry;
    std::map<StoreKey, Entry> m_index;
    std::unique_ptr<EntryColumns> m_columns;
    qint64 m_counter = -1;
    int m_deadEntries = 0;
    qint64 m_writeOffset = 0;
    int m_fd = -1;
    int m_lockFd = -1;
    std::optional<QString> m_compactionError;
    std::optional<QString> m_flushError;
    std::function<void()> m_appendFault;
    std::function<void()> m_syncFault;
    bool m_syncEachWrite = false;
    std::vector<std::pair<qint64, qint64>> m_skippedDamage;
    QString m_lockOwner;
};
