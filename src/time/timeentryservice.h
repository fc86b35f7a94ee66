#pragma once

#include "displayitem.h"
#include "model/recordlists.h"
#include "recordingtypes.h"

#include "store/apperror.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class AppointmentModel;
class Clock;
class StoreManager;
class TaskCategory;

// Local days first..last, both included.
struct DaySpan {
    QDate first;
    QDate last;
};

// The day calendar's working set: the catalogue and entries it shows, and the
// fields from which the next entry is made.
struct TimeEntryWorkingSet {
    TaskList tasks;  // all tasks, by sort order
    // The days whose entries are loaded (every entry when unset).
    std::optional<DaySpan> days;
    DisplayItems appointments;  // one item per loaded entry, by key (+ the live one)
    std::optional<QDateTime> entryStart;
    std::optional<QDateTime> entryEnd;
    std::optional<QString> taskId;
    std::optional<QString> subTaskId;
    std::optional<QString> activityId;
};

// The day calendar's link to the stores: loads, repairs, labels and saves
// time entries. "taskCategories" and "appointmentsBox" must be open. No
// operation catches store errors; after a failed write the working set keeps
// its previous lists.
namespace timeentry {

inline const QString LabelSeparator = QStringLiteral(" \u2022 ");
inline const QString UnknownTask = QStringLiteral("Unknown Task");

// Repairs broken sort orders, then replaces tasks and appointments: the
// entries that overlap ws.days, or all of them when it is unset.
void loadTasksAndAppointments(StoreManager& stores, TimeEntryWorkingSet& ws);
// The same for the local days first..last, which become ws.days.
void loadDays(StoreManager& stores, TimeEntryWorkingSet& ws, const QDate& first, const QDate& last);

// The task's sort order, or fallback when it has none.
int taskOrder(const TaskCategory& task, int fallback);
std::shared_ptr<TaskCategory> findTaskById(const TaskList& tasks, const QString& id);
std::optional<QString> findSubTaskName(const TaskCategory& task, const std::optional<QString>& subTaskId);
std::optional<QString> findActivityLabel(const TaskCategory& task, const QString& activityId);

// The activity an entry is made with: the chosen one, or when none is chosen
// (absent or empty), the task's default activity.
std::optional<QString> activityOrTaskDefault(const std::optional<QString>& activityId, const TaskCategory* task);

// "Task • Sub-task • Activity" of a stored entry; "Unknown Task" when its
// task is gone, and no "Not Classified" part.
QString entryLabel(const TaskList& tasks, const AppointmentModel& entry);
// The label of a selection whose task is in tasks (the running recording's).
QString buildDisplayLabel(const TaskList& tasks, const QString& taskId, const std::optional<QString>& subTaskId,
                          const std::optional<QString>& activityId);
// The calendar block of the entry stored under key.
DisplayItemPtr displayItemFor(const TaskList& tasks, qint64 key, const AppointmentModel& entry);

// A new, unsaved entry from entryStart/entryEnd (now when unset) and the ids.
std::shared_ptr<AppointmentModel> createAppointmentModelFromState(const TimeEntryWorkingSet& ws, const Clock& clock);

// Saves a stopped recording's span as a time entry in "appointmentsBox".
// Throws AppError when the store cannot take it.
void saveStoppedRecording(StoreManager& stores, const Clock& clock, const StoppedRecording& stopped);

// Each change updates the one item of the entry it changed and reloads
// nothing, so once the entry is written nothing after it can fail.
void saveAppointmentAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const Clock& clock);
void saveManualAppointmentAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const Clock& clock);
// Rewrite or delete the entry whose key is written in id. Both stop without
// a change (and return false) when id is not a decimal integer; the update
// also when no entry is stored under it.
bool updateAppointmentByIdAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const QString& id,
                                     const QDateTime& start, const QDateTime& end, const QString& taskId,
                                     const std::optional<QString>& subTaskId, const std::optional<QString>& activityId);
bool deleteAppointmentByIdAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const QString& id);

// What a running recording moved to start at `start` would overlap: of the
// stored entries (items with an id) that reach past `start` and begin before
// `now`, the one that ends last, as "overlaps Teaching • Lecture until
// 10:15 AM". Nothing when none does. Overlaps are allowed, only said.
std::optional<QString> overlapNotice(const DisplayItems& items, const QDateTime& start, const QDateTime& now);

}  // namespace timeentry
