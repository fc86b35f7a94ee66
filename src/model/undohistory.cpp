/*
 * Moves changes between a done and an undone list, writing the matching record through the store's
 * writer on each move. The write comes before the lists change, so an exception leaves both as
 * they were. The helpers below provide the plain writer for stores without further rules.
 */
#include "undohistory.h"

#include "store/apperror.h"
#include "store/store.h"

void UndoHistory::setWriter(const QString& storeName, Writer writer) { m_writers[storeName] = std::move(writer); }

int UndoHistory::push(RecordChange change) {
    change.id = m_nextId++;
    m_done.append(std::move(change));
    // A new change starts from the current state, so the undone ones no longer follow from it.
    m_undone.clear();
    return m_done.last().id;
}

void UndoHistory::write(const RecordChange& change, const std::optional<Value>& record) const {
    const auto it = m_writers.find(change.storeName);
    if (it == m_writers.end()) throw AppError(QStringLiteral("Nothing can write to %1.").arg(change.storeName));
    it->second(change.key, record);
}

std::optional<RecordChange> UndoHistory::undo() {
    if (m_done.isEmpty()) return std::nullopt;
    // This is a copy because removeLast destroys the list's own element.
    const RecordChange change = m_done.last();
    write(change, change.before);  // may throw: the lists are untouched then
    m_done.removeLast();
    m_undone.append(change);
    return change;
}

std::optional<RecordChange> UndoHistory::redo() {
    if (m_undone.isEmpty()) return std::nullopt;
    const RecordChange change = m_undone.last();
    write(change, change.after);
    m_undone.removeLast();
    m_done.append(change);
    return change;
}

std::optional<RecordChange> UndoHistory::undoIfNewest(int id) {
    // A redone change keeps its id, so it can be undone by that id again.
    if (m_done.isEmpty() || m_done.last().id != id) return std::nullopt;
    return undo();
}

// The id counter runs on, so an id from before the clearing matches no later change.
void UndoHistory::clear() {
    m_done.clear();
    m_undone.clear();
}

namespace undo {

std::optional<Value> recordAt(const Store& store, const StoreKey& key) {
    if (!store.containsKey(key)) return std::nullopt;
    return store.get(key);
}

void restoreRecord(Store& store, const StoreKey& key, const std::optional<Value>& record) {
    if (record)
        store.put(key, *record);
    else
        store.remove(key);
}

bool sameRecord(const std::optional<Value>& a, const std::optional<Value>& b) {
    // Two absent records also compare as not the same.
    return a && b && a->isRecord() && b->isRecord() && a->toRecord() == b->toRecord();
}

UndoHistory::Writer storeWriter(Store& store) {
    // The store is captured by reference and has to outlive the writer.
    return [&store](const StoreKey& key, const std::optional<Value>& record) { restoreRecord(store, key, record); };
}

}  // namespace undo
