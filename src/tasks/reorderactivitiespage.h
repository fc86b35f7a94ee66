#pragma once

#include "model/activitytag.h"
#include "reorderpage.h"

#include <functional>

// "Reorder Activities: {task}": the "Not Classified" activity locked on top,
// the other activities in a new order for the save action (without it).
class ReorderActivitiesPage : public ReorderPage {
    Q_OBJECT
public:
    using SaveAction = std::function<void(const QList<ActivityTag>&)>;
    ReorderActivitiesPage(const QString& taskName, const ActivityTag& notClassified, QList<ActivityTag> others,
                          SaveAction saveAction, QWidget* parent = nullptr);
    const QList<ActivityTag>& activities() const { return m_items; }

protected:
    int rowCount() const override { return int(m_items.size()); }
    Row row(int index) const override { return {m_items[index].id, m_items[index].label, std::nullopt}; }
    void moveItem(int oldIndex, int newIndex) override;
    void callSaveAction() override { m_save(m_items); }

private:
    QList<ActivityTag> m_items;
    SaveAction m_save;
};
