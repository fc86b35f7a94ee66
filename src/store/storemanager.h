#pragma once

#include "filestep.h"
#include "store.h"
#include "typedstore.h"
#include "typeregistry.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The record store of one directory: the registered record types and every
// store opened by name. Stores stay open until the manager is destroyed.
//
// Changes of several stores at once (replaceAll) are all-or-nothing across
// them: each new file is written in full beside its store, everything is
// synced, a commit marker is written, and only then are the new files renamed
// over the stores. Before a store opens, the folder is settled: a marker left
// by a crash means "finish the renames", staging files without one mean
// "delete them". So a half-done change is never read.
class StoreManager {
public:
    // Prepares the directory (trailing separator removed, created with its
    // parents when missing).
    explicit StoreManager(const QString& directory);
    ~StoreManager();
    StoreManager(const StoreManager&) = delete;
    StoreManager& operator=(const StoreManager&) = delete;

    static const QString CommitMarkerName;  // "plumwick.commit"

    const QString& directory() const { return m_directory; }
    TypeRegistry& registry() { return m_registry; }
    const TypeRegistry& registry() const { return m_registry; }

    // The program named as the holder in the lock files of the stores opened
    // from now on (so another program can say who holds them). Default: the
    // running program's file name.
    void setLockOwner(const QString& owner) { m_lockOwner = owner; }

    // Forces each write of every store, open now or later, to the device
    // (Store::setSyncEachWrite). The app does; bulk tools need not.
    void setSyncEachWrite(bool on);

    // Opens the store (or returns the open one); the name is not case-sensitive.
    Store& open(const QString& name);
    // Opens a store whose values must all be records of type T.
    template <class T>
    TypedStore<T> openTyped(const QString& name) {
        Store& s = open(name);
        auto check = [&](const StoreKey& k, const Value& v) {
            if (!v.isRecord() || !dynamic_cast<const T*>(v.toRecord().get()))
                throw AppError(QStringLiteral("Store \"%1\" holds %2 under key %3 where a record of its type belongs.")
                                   .arg(s.name(), recordfield::withArticle(v.kindName()), k.toString()));
        };
        s.forEachUncolumned(check);
        // Columns hold records of one type: one of them answers for all.
        if (const EntryColumns* c = s.columns(); c && c->size() > 0) {
            EntryColumns::Row first = 0;
            while (!c->isLive(first)) ++first;
            check(StoreKey(c->keyAt(first)), s.get(StoreKey(c->keyAt(first))));
        }
        return TypedStore<T>(&s);
    }
    // The open store of that name; a store that is not open is an error.
    Store& store(const QString& name) const;
    template <class T>
    TypedStore<T> typed(const QString& name) const {
        return TypedStore<T>(&store(name));
    }
    bool isOpen(const QString& name) const;
    void closeAll();

    // The whole new content of one store: its pairs in the order the engine
    // would write them (a key given twice keeps the later value).
    struct Content {
        QString storeName;
        std::vector<Store::Pair> pairs;
    };
    // Replaces the content of every store named, all or nothing: opens them
    // (holding their locks throughout), commits the new files and swaps them
    // in under the open stores, whose indexes then hold exactly what was
    // written; subscribers are told of every key after all stores changed.
    // Any failure before the commit leaves every store, on disk and in memory,
    // exactly as it was. A failure after it (the renames) is retried once;
    // should that fail too, the stores of the change are closed and the next
    // open finishes the change.
    void replaceAll(const std::vector<Content>& contents);

    // Test hook: called before every write, fsync, rename and removal of
    // replaceAll and of the folder's settling; throwing makes that step fail.
    void setFileFaultForTesting(FileFault fault) { m_fault = std::move(fault); }

    // The stores a commit marker in the directory names, in its order;
    // nothing when there is none or it is incomplete (the change it began was
    // never committed).
    static std::optional<QStringList> readCommitMarker(const QString& directory);

private:
    // Settles what an interrupted change left, before the store opening is
    // read: the stores its marker names, or just the opening one's staging file.
    void settleFolder(const QString& opening);
    void step(FileStep step, const QString& path) const {
        if (m_fault) m_fault(step, path);
    }
    QString markerPath() const;
    QString storePath(const QString& name, const QString& extension) const;
    void writeMarker(const QStringList& names);
    void discardMarker();

    QString m_directory;
    QString m_lockOwner;
    bool m_syncEachWrite = false;
    TypeRegistry m_registry;
    std::map<QString, std::unique_ptr<Store>> m_stores;
    // Stores closed by a change that could not be put in place: kept so that
    // references to them stay valid (they refuse every operation).
    std::vector<std::unique_ptr<Store>> m_abandoned;
    FileFault m_fault;
};
