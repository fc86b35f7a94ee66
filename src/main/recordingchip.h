#pragma once

#include "ui/chip.h"

#include <functional>

class RecordingController;

// The running recording as a small chip in its task's colour, "Research •
// 1:12:09", hidden while nothing records, so a recording is never forgotten
// outside the day calendar. Clicking it emits clicked(): open the calendar.
class RecordingChip : public Chip {
    Q_OBJECT
public:
    // taskName gives the catalogue's name of a task id (empty when gone).
    RecordingChip(RecordingController& recorder, std::function<QString(const QString&)> taskName,
                  QWidget* parent = nullptr);
    ~RecordingChip() override;

    // "Research • 1:12:09", the elapsed time as the calendar's banner shows it.
    static QString chipText(const QString& taskName, qint64 elapsedMs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    RecordingController& m_recorder;
    std::function<QString(const QString&)> m_taskName;
    int m_listenerId = 0;
    QString m_taskId;
    QString m_shownName;
    QString m_shownLabel;
    quint32 m_shownColor = 0;
};
