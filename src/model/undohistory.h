#pragma once

#include "store/storekey.h"
#include "store/value.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

class Store;

// One change to one stored record, as undo needs it: the store and key it
// lives under, and the record before and after (none: there was none, or it
// was deleted).
struct RecordChange {
    QString storeName;  // as the store names itself (Store::name)
    StoreKey key;
    std::optional<Value> before;
    std::optional<Value> after;
    QString message;  // what the screen said when it was made, e.g. "Meeting deleted."
    int id = 0;       // given by the history
};

// The changes a screen has made, newest last, and those undone since, so
// that each can be undone and redone in turn. It writes nothing itself: each
// store has a writer, the service that keeps that store's rules (a meeting's
// writer also puts its reminders right). Lives in memory only, as long as its
// screen.
class UndoHistory {
public:
    // Puts the record under the key, or removes the key when there is none.
    // Throws (AppError) when the write fails.
    using Writer = std::function<void(const StoreKey& key, const std::optional<Value>& record)>;

    void setWriter(const QString& storeName, Writer writer);

    // Records a change that has been written; nothing can be redone after it.
    // Returns the change's id.
    int push(RecordChange change);

    bool canUndo() const { return !m_done.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    // The change undo (redo) would take back (make again), or null.
    const RecordChange* nextUndo() const { return canUndo() ? &m_done.last() : nullptr; }
    const RecordChange* nextRedo() const { return canRedo() ? &m_undone.last() : nullptr; }
    int undoCount() const { return int(m_done.size()); }
    int redoCount() const { return int(m_undone.size()); }

    // Writes the newest change's record before it back and returns the change;
    // nothing when there is none. A failed write throws, and both lists stay
    // as they were, so the same change can be tried again.
    std::optional<RecordChange> undo();
    // The same for the change undone last: writes its record after again.
    std::optional<RecordChange> redo();
    // Undoes the change with that id only while it is the newest one (a snack
    // bar's button that outlived it does nothing).
    std::optional<RecordChange> undoIfNewest(int id);

    void clear();

private:
    void write(const RecordChange& change, const std::optional<Value>& record) const;

    std::map<QString, Writer> m_writers;
    QList<RecordChange> m_done;
    QList<RecordChange> m_undone;
    int m_nextId = 1;
};

namespace undo {
// The record stored under the key, or none.
std::optional<Value> recordAt(const Store& store, const StoreKey& key);
// The one write of an undo or redo: the record put back under its own key,
// or the key removed.
void restoreRecord(Store& store, const StoreKey& key, const std::optional<Value>& record);
// Whether two reads of a key show the very same stored record object (so no
// write came between them). Maps and other values are never the same.
bool sameRecord(const std::optional<Value>& a, const std::optional<Value>& b);
// A writer that restores straight into the store (the records whose rules
// end at the store itself).
UndoHistory::Writer storeWriter(Store& store);
}  // namespace undo
