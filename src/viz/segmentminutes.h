/*
 * Sums minutes per key in a vector that keeps first-met order, while a hash maps a key to its
 * place there; add() must update both together.
 */
#pragma once

#include "viztypes.h"

#include <QHash>
#include <utility>
#include <vector>

// Minutes per SegmentKey, iterating in the order the keys were first met.
class SegmentMinutes {
public:
    void add(const SegmentKey& key, double minutes) {
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) {
            m_items[size_t(*it)].second += minutes;
            return;
        }
        // Taken before the append, so the size is the index the new item gets.
        m_index.insert(key, int(m_items.size()));
        m_items.emplace_back(key, minutes);
    }
    const std::vector<std::pair<SegmentKey, double>>& items() const { return m_items; }
    bool isEmpty() const { return m_items.empty(); }

private:
    std::vector<std::pair<SegmentKey, double>> m_items;
    QHash<SegmentKey, int> m_index;
};
