#pragma once

#include "store/storerecord.h"

#include <QString>
#include <optional>

// One activity of a task; stored inside its task's record.
class ActivityTag : public StoreRecord {
public:
    static constexpr int TypeId = 11;
    explicit ActivityTag(QString label, const std::optional<QString>& id = std::nullopt, bool isPinnedQuick = false,
                         std::optional<int> sortOrder = std::nullopt);
    QString typeName() const override { return QStringLiteral("ActivityTag"); }

    // Whether this is a "Not Classified" label (trimmed, any letter case).
    bool isNotClassifiedLabel() const;

    QString id;
    QString label;
    bool isPinnedQuick = false;
    std::optional<int> sortOrder;
};
