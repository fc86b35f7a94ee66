#pragma once

#include <QList>

// The move rule of the reorder lists. A list reports a drag as (old index,
// new index) where the new index counts positions before the row was taken
// out, so a move downwards lands one place earlier once the row is removed.
namespace reorder {

inline int targetIndex(int oldIndex, int newIndex) { return oldIndex < newIndex ? newIndex - 1 : newIndex; }

// Applies a reported move to the list; out-of-range reports change nothing.
template <class T>
bool moveItem(QList<T>& list, int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= list.size() || newIndex < 0 || newIndex > list.size()) return false;
    const int target = targetIndex(oldIndex, newIndex);
    if (target == oldIndex) return false;
    T item = list.takeAt(oldIndex);
    list.insert(target, std::move(item));
    return true;
}

}  // namespace reorder
