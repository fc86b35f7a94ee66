#pragma once

#include "model/appointmentmodel.h"
#include "model/taskcategory.h"

#include <QDate>
#include <memory>
#include <vector>

class StoreManager;

// Realistic demo data for an academic: the catalogue (Teaching, Research,
// Supervision, Media with sub-tasks and activities) and time entries over a
// span of days. Everything, ids included, follows from the seed and the last
// day, so two runs with the same arguments write the same records.
class DemoData {
public:
    explicit DemoData(quint32 seed = 1);

    // The four tasks, in their display order.
    std::vector<std::shared_ptr<TaskCategory>> catalogue();
    // Entries for the given number of days ending with lastDay: several on
    // each working day, a few on weekends, some crossing midnight, some with a
    // sub-task or a note. In start order.
    std::vector<std::shared_ptr<AppointmentModel>> entries(const std::vector<std::shared_ptr<TaskCategory>>& tasks,
                                                           const QDate& lastDay, int days);

    struct Written {
        int tasks = 0;
        int entries = 0;
    };
    // Opens "taskCategories" and "appointmentsBox" (the four record types must
    // be registered) and writes the catalogue and the entries. Fails with an
    // AppError when either store already holds records, rather than mix data.
    Written writeTo(StoreManager& manager, const QDate& lastDay, int days);

private:
    QString nextId();
    quint32 next();
    int uniform(int lo, int hi);  // inclusive
    bool chance(int percent);

    quint64 m_state;
    qint64 m_idMicros;
    int m_idCounter = 0;
};
