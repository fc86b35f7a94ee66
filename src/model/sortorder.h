#pragma once

#include <QList>
#include <algorithm>

// Ordering by the catalogue's optional sort order, an absent order counting
// as 0; equal orders keep their list order. Works on records and on pointers
// to records.
template <class T>
int sortOrderOf(const T& item) {
    if constexpr (requires { item->sortOrder; })
        return item->sortOrder.value_or(0);
    else
        return item.sortOrder.value_or(0);
}

template <class T>
void sortBySortOrder(QList<T>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return sortOrderOf(a) < sortOrderOf(b); });
}

template <class T>
QList<T> sortedBySortOrder(QList<T> items) {
    sortBySortOrder(items);
    return items;
}
