#pragma once

#include "model/activitytag.h"

#include <QDialog>
#include <QList>
#include <optional>

class Chip;

// The "More…" sheet: every activity of a task as a choice chip, rising from
// the bottom of the window. Choosing one closes it with that activity;
// closing it otherwise chooses nothing.
class ActivityChooser : public QDialog {
    Q_OBJECT
public:
    ActivityChooser(const QList<ActivityTag>& activities, const std::optional<QString>& selectedId,
                    QWidget* parent = nullptr);

    QList<Chip*> chips() const { return m_chips; }
    std::optional<QString> chosenId() const { return m_chosen; }

signals:
    void activityChosen(const QString& activityId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<Chip*> m_chips;
    QWidget* m_flowHost = nullptr;
    std::optional<QString> m_chosen;
};
