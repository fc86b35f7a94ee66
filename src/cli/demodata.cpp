/*
 * Makes a catalogue of tasks and a run of time entries from a seeded generator, and writes both
 * into empty stores. Each draw advances the one generator state, so adding, dropping or reordering
 * a draw changes what comes after it. Ids come from a separate counter. The catalogue is made
 * first, because the entries carry the ids of its tasks, sub-tasks and activities.
 */
#include "demodata.h"

#include "model/storenames.h"
#include "store/apperror.h"
#include "store/storemanager.h"

#include <algorithm>

namespace {
struct TaskPlan {
    const char* name;
    quint32 color;
    std::vector<const char*> subTasks;
    std::vector<const char*> activities;
    std::vector<const char*> pinned;
};

const std::vector<TaskPlan>& plans() {
    static const std::vector<TaskPlan> p = {
        {"Teaching",
         0xFF1E88E5u,
         {"Lectures", "Tutorials", "Marking", "Course design", "Office hours"},
         {"Preparation", "Delivery", "Assessment", "Student emails", "Admin"},
         {"Preparation", "Delivery"}},
        {"Research",
         0xFF43A047u,
         {"Grant proposal", "Paper: candle wicks", "Lab experiments", "Conference talk"},
         {"Reading", "Writing", "Experiments", "Data analysis", "Meetings", "Travel", "Reviewing"},
         {"Writing", "Data analysis"}},
        {"Supervision",
         0xFFFB8C00u,
         {"PhD: A. Rivera", "PhD: M. Chen", "MSc projects"},
         {"Meetings", "Feedback on drafts", "Reading drafts", "Admin"},
         {"Meetings"}},
        {"Media",
         0xFF8E24AAu,
         {"Podcast", "Blog", "Press"},
         {"Interviews", "Writing", "Recording", "Social media"},
         {}},
    };
    return p;
}

const char* const notes[] = {
    "Follow up by email", "Moved from the morning", "Room change",        "Draft 2 sent",
    "Good discussion",    "Needs another pass",     "Called in remotely", "Slides updated",
};
}  // namespace

DemoData::DemoData(quint32 seed)
    : m_state(0x9E3779B97F4A7C15ULL ^ (quint64(seed) * 0xD1B54A32D192ED03ULL)),
      // A fixed instant of the seed stands in for the clock, so ids repeat.
      m_idMicros(1735689600000000LL + qint64(seed) * 1000) {}

quint32 DemoData::next() {
    // splitmix64: the same numbers on every platform and compiler.
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return quint32((z ^ (z >> 31)) >> 32);
}

// The remainder is taken over the number of values, both ends counted: uniform(9, 15) is 9 plus a
// remainder of 0 to 6. hi must not be below lo.
int DemoData::uniform(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }

bool DemoData::chance(int percent) { return uniform(1, 100) <= percent; }

QString DemoData::nextId() {
    // Counted up before use and wrapped at a million, so seed 1 starts with "1735689600001000_1"
    // and an object gives a million ids before one repeats.
    m_idCounter = (m_idCounter + 1) % 1000000;
    return QStringLiteral("%1_%2").arg(m_idMicros).arg(m_idCounter);
}

std::vector<std::shared_ptr<TaskCategory>> DemoData::catalogue() {
    std::vector<std::shared_ptr<TaskCategory>> tasks;
    int order = 0;
    for (const TaskPlan& plan : plans()) {
        QList<SubTaskItem> subTasks;
        for (const char* s : plan.subTasks) subTasks.append(SubTaskItem(QString::fromUtf8(s), nextId()));
        // Index 0 holds the unclassified activity; entries() counts on that when it draws an
        // activity from index 1 up.
        QList<ActivityTag> activities{ActivityTag(TaskCategory::NotClassified, nextId(), true)};
        for (const char* a : plan.activities) {
            const bool pinned =
                std::any_of(plan.pinned.begin(), plan.pinned.end(), [&](const char* p) { return qstrcmp(p, a) == 0; });
            activities.append(ActivityTag(QString::fromUtf8(a), nextId(), pinned));
        }
        const QString taskId = nextId();
        tasks.push_back(std::make_shared<TaskCategory>(QString::fromUtf8(plan.name), taskId, plan.color, subTasks,
                                                       activities, order++));
    }
    return tasks;
}

std::vector<std::shared_ptr<AppointmentModel>> DemoData::entries(
    const std::vector<std::shared_ptr<TaskCategory>>& tasks, const QDate& lastDay, int days) {
    std::vector<std::shared_ptr<AppointmentModel>> out;
    if (tasks.empty() || days <= 0) return out;
    out.reserve(size_t(days) * 4);

    auto pickTask = [&](const QDate& day, bool weekend) -> const TaskCategory& {
        // Less teaching in the summer and at weekends, more research.
        const bool summer = day.month() == 7 || day.month() == 8;
        // Weights go by position in the catalogue, so they must follow the order of plans().
        const int weights[] = {weekend ? 0 : (summer ? 8 : 35), 35, weekend ? 5 : 20, 10};
        int total = 0;
        for (size_t i = 0; i < tasks.size() && i < 4; ++i) total += weights[i];
        int roll = uniform(1, total);
        for (size_t i = 0; i < tasks.size() && i < 4; ++i) {
            // Walks the weights until the roll is used up. On a working day outside summer a roll
            // of 50 leaves 15 after Teaching's 35 and -20 after Research's 35, so Research is
            // picked. A weight of 0 can't be picked, as the roll is at least 1 when it gets there.
            roll -= weights[i];
            if (roll <= 0) return *tasks[i];
        }
        return *tasks.back();
    };
    auto add = [&](const QDateTime& start, const QDateTime& end, const TaskCategory& task) {
        std::optional<QString> subTask;
        if (!task.subTasks.isEmpty() && chance(45))
            subTask = task.subTasks[uniform(0, int(task.subTasks.size()) - 1)].id;
        // The default stays for a task with no other activity, and in about 15 of 100 draws for
        // the rest.
        QString activity = task.defaultActivityId();
        if (task.activities.size() > 1 && !chance(15))
            activity = task.activities[uniform(1, int(task.activities.size()) - 1)].id;
        std::optional<QString> note;
        if (chance(8)) note = QString::fromUtf8(notes[uniform(0, int(std::size(notes)) - 1)]);
        out.push_back(std::make_shared<AppointmentModel>(start, end, task.id, subTask, activity, note));
    };
    // A recorded span has seconds and milliseconds; a hand-made one does not.
    auto jitter = [&](QDateTime t) { return chance(50) ? t.addMSecs(uniform(0, 59999)) : t; };

    // Counts down to 0 so that days come out oldest first: 3 days ending on the 10th give the 8th,
    // 9th and 10th.
    for (int d = days - 1; d >= 0; --d) {
        const QDate day = lastDay.addDays(-d);
        const bool weekend = day.dayOfWeek() >= 6;
        if (weekend) {
            if (!chance(25)) continue;
            QDateTime t(day, QTime(uniform(9, 15), 15 * uniform(0, 3)));
            for (int n = uniform(1, 2); n > 0; --n) {
                const QDateTime end = t.addSecs(60 * 15 * uniform(2, 8));
                add(jitter(t), jitter(end), pickTask(day, true));
                // The gap of at least 15 minutes exceeds the jitter of under a minute, so weekend
                // entries don't overlap.
                t = end.addSecs(60 * 15 * uniform(1, 4));
            }
            continue;
        }
        QDateTime t(day, QTime(8, 0).addSecs(60 * 15 * uniform(0, 6)));
        const QDateTime dayEnd(day, QTime(17, 0).addSecs(60 * 15 * uniform(0, 6)));
        bool lunched = false;
        while (t < dayEnd) {
            // Before jitter, work may overrun the day's end by half an hour at most: with an end
            // at 17:30, a block of 150 minutes from 17:00 is cut at 18:00.
            const QDateTime end = std::min(t.addSecs(60 * 15 * uniform(2, 10)), dayEnd.addSecs(1800));
            add(jitter(t), jitter(end), pickTask(day, false));
            t = end.addSecs(60 * 5 * uniform(0, 6));
            // Lunch falls after the first block that brings the time to 12:00 or later, and adds
            // 30 to 60 minutes once a day.
            if (!lunched && t.time().hour() >= 12) {
                t = t.addSecs(60 * 15 * uniform(2, 4));
                lunched = true;
            }
        }
        if (chance(3)) {  // a late session that runs past midnight
            // Starts between 23:00 and 23:30, after the day's last block, and ends between 00:00
            // and 01:30, before the next day's first. That keeps the list in start order.
            const QDateTime start(day, QTime(23, 0).addSecs(60 * 5 * uniform(0, 6)));
            add(start, start.addSecs(60 * 15 * uniform(4, 8)), *tasks[std::min<size_t>(1, tasks.size() - 1)]);
        }
    }
    return out;
}

DemoData::Written DemoData::writeTo(StoreManager& manager, const QDate& lastDay, int days) {
    auto tasks = manager.openTyped<TaskCategory>(storenames::TaskCategories);
    auto entries = manager.openTyped<AppointmentModel>(storenames::AppointmentsBox);
    // Checked before the first write, so a refusal leaves the records as they were.
    if (tasks.isNotEmpty() || entries.isNotEmpty())
        throw AppError(QStringLiteral("The stores in %1 already hold %2 tasks and %3 time entries; demo data is only "
                                      "written into empty stores.")
                           .arg(manager.directory())
                           .arg(tasks.length())
                           .arg(entries.length()));

    Written written;
    const auto catalogue = this->catalogue();
    for (const auto& task : catalogue) tasks.add(task);
    written.tasks = int(catalogue.size());

    // Batches of a thousand frames: one append each instead of one per entry.
    const auto made = this->entries(catalogue, lastDay, days);
    std::vector<Store::Pair> batch;
    // putAll is given its keys, so they are counted here, from one past the store's own counter.
    qint64 key = entries.raw().autoIncrement() + 1;
    for (const auto& entry : made) {
        batch.emplace_back(StoreKey(key++), Value(entry));
        if (batch.size() == 1000) {
            entries.raw().putAll(batch);
            batch.clear();
        }
    }
    // Writes the rest: 2500 entries make two full batches and one of 500, while 2000 leave nothing
    // to write.
    if (!batch.empty()) entries.raw().putAll(batch);
    written.entries = int(made.size());
    return written;
}
