#pragma once

#include "store/storerecord.h"

#include <QString>
#include <optional>

// One sub-task of a task; stored inside its task's record.
class SubTaskItem : public StoreRecord {
public:
    static constexpr int TypeId = 10;
    // A blank id is replaced by a new one; a given id is trimmed.
    explicit SubTaskItem(QString name, const std::optional<QString>& id = std::nullopt,
                         std::optional<int> sortOrder = std::nullopt);
    QString typeName() const override { return QStringLiteral("SubTaskItem"); }

    QString id;
    QString name;
    std::optional<int> sortOrder;
};
