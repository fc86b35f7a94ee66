/*
 * Moves time entries between the appointments store and the working set that a calendar draws
 * from. A load repairs and sorts the tasks, then turns the entries of the loaded days into display
 * items; an add, update or delete writes the store first and then touches the one matching item.
 * Both routes build items through makeEntryItem, so a reloaded entry and a freshly edited one look
 * alike. An entry that falls outside the loaded days is still stored, but gets no item.
 */
#include "timeentryservice.h"

#include "timeformat.h"

#include "model/appointmentmodel.h"
#include "model/entryreference.h"
#include "model/ids.h"
#include "model/sortorder.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "model/taskorderrepair.h"
#include "platform/clock.h"
#include "platform/localtime.h"
#include "store/storemanager.h"

#include <algorithm>
#include <limits>

namespace timeentry {
namespace {

// An id that isBlank rejects gives way to the task's default activity, or to an empty string when
// the task was not found. A chosen id is stored without its surrounding spaces.
QString trimmedActivityOrDefault(const std::optional<QString>& activityId, const TaskCategory* task) {
    if (!isBlank(activityId)) return activityId->trimmed();
    return task ? task->defaultActivityId() : QString();
}

// [start, end) of the loaded days; everything when none are set.
std::pair<qint64, qint64> loadedDayRange(const TimeEntryWorkingSet& ws) {
    // The widest bounds let isInLoadedDays use one comparison whether or not days are set.
    if (!ws.days) return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    const LocalTime& zone = LocalTime::system();
    // The end is the start of the day after last, asked of the time zone rather than reckoned as
    // 24 hours, so a day of 23 or 25 hours at a clock change is covered in full.
    return {zone.dayStart(ws.days->first), zone.dayStart(ws.days->last.addDays(1))};
}

// Whether the entry belongs in the loaded days (as EntryColumns::overlapping
// decides: a span with no length stands for its start).
bool isInLoadedDays(const TimeEntryWorkingSet& ws, Instant start, Instant end) {
    const auto [from, to] = loadedDayRange(ws);
    // An entry with start and end both at 1000 counts as 1000 to 1001: it belongs to a range that
    // begins at 1000, not to one that ends there.
    return start.ms < to && std::max(end.ms, start.ms + 1) > from;
}

// Puts the item of the entry under key in place of its old one (or removes
// it, when entry is null or outside the loaded days); a new one goes last.
void replaceEntryItem(TimeEntryWorkingSet& ws, qint64 key, const AppointmentModel* entry) {
    // The live item has no id, and an empty optional equals no key, so this search cannot hit it.
    qsizetype at = -1;
    for (qsizetype i = 0; i < ws.appointments.size(); ++i)
        if (ws.appointments[i]->id == key) {
            at = i;
            break;
        }
    // An edit can move an entry out of the loaded days; its item then goes, though the entry stays
    // stored.
    if (!entry || !isInLoadedDays(ws, entry->startTime, entry->endTime)) {
        if (at >= 0) ws.appointments.removeAt(at);
        return;
    }
    // Built before the list is touched, so a failure here leaves the old item in place.
    DisplayItemPtr item = displayItemFor(ws.tasks, key, *entry);
    if (at >= 0)
        ws.appointments[at] = std::move(item);
    else
        ws.appointments.append(std::move(item));
}

// The store hands out the key, so the item can be made only after add. If add throws, the list is
// not touched.
void addEntryAndShow(StoreManager& stores, TimeEntryWorkingSet& ws, const Clock& clock) {
    const auto entry = createAppointmentModelFromState(ws, clock);
    const qint64 key = stores.typed<AppointmentModel>(storenames::AppointmentsBox).add(entry);
    replaceEntryItem(ws, key, entry.get());
}

// Declared early because makeEntryItem needs it; the definition follows the label helpers it is
// built on.
QString entryLabelOf(const TaskList& tasks, const QString& taskId, const std::optional<QString>& subTaskId,
                     const QString& activityId);

// An entry whose task is gone still gets an item, with the default colour and the UnknownTask
// label. The raw ids travel in notes, from which the edit dialog fills its fields.
DisplayItemPtr makeEntryItem(const TaskList& tasks, qint64 key, Instant start, Instant end, const QString& taskId,
                             const std::optional<QString>& subTaskId, const QString& activityId) {
    auto item = std::make_shared<DisplayItem>();
    const auto task = findTaskById(tasks, taskId);
    item->start = start;
    item->end = end;
    item->subject = entryLabelOf(tasks, taskId, subTaskId, activityId);
    item->color = task ? task->color : TaskCategory::DefaultColor;
    item->id = key;
    item->notes = encodeIdsToNotes(taskId, subTaskId, activityId);
    return item;
}

// The items of the entries in the loaded days, by key, read from the
// columns without making the records.
DisplayItems loadEntryItems(StoreManager& stores, const TaskList& tasks, const TimeEntryWorkingSet& ws) {
    const Store& store = stores.store(storenames::AppointmentsBox);
    const auto [from, to] = loadedDayRange(ws);
    DisplayItems items;
    // Entries come from two places: the columns, when the store has them, and the records that are
    // not in columns, visited further down.
    if (const EntryColumns* c = store.columns()) {
        std::vector<EntryColumns::Row> rows;
        if (ws.days) {
            rows = c->overlapping(from, to);
            std::sort(rows.begin(), rows.end());  // rows run in key order
        } else {
            rows.reserve(size_t(c->size()));
            c->forEachRow([&rows](EntryColumns::Row r) { rows.push_back(r); });
        }
        items.reserve(qsizetype(rows.size()));
        for (EntryColumns::Row r : rows) {
            const std::optional<QString> sub =
                c->hasSubTask(r) ? std::optional<QString>(c->text(c->subTaskAt(r))) : std::nullopt;
            items.append(makeEntryItem(tasks, c->keyAt(r), c->start(r), c->end(r), c->text(c->taskAt(r)), sub,
                                       c->text(c->activityAt(r))));
        }
    }
    // Set once a record from outside the columns has been appended behind the column items, which
    // can break the key order.
    bool generic = false;
    store.forEachUncolumned([&](const StoreKey& key, const Value& v) {
        const auto entry = v.toRecordOf<AppointmentModel>();
        // Records of another type and keys that are not integers are passed over, since an item
        // needs an integer id.
        if (!entry || !key.isInt() || !isInLoadedDays(ws, entry->startTime, entry->endTime)) return;
        items.append(displayItemFor(tasks, key.toInt(), *entry));
        generic = true;
    });
    // Column keys 1 and 4 followed by a loose record 3 become 1, 3, 4. Dereferencing the ids is
    // valid because makeEntryItem sets one on each item.
    if (generic && store.columns())
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return *a->id < *b->id; });
    return items;
}

// The whole text must be a base 10 number: an empty text or "0x10" gives nothing. "-5" does parse,
// and is left to isStorableKey.
std::optional<qint64> parseId(const QString& id) {
    bool ok = false;
    const qint64 key = id.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return key;
}

// Store keys are unsigned 32-bit; anything else cannot be stored.
bool isStorableKey(qint64 key) { return key >= 0 && key <= 0xFFFFFFFFLL; }

}  // namespace

void loadTasksAndAppointments(StoreManager& stores, TimeEntryWorkingSet& ws) {
    // The repair has to come before the tasks are read, because the sort below relies on the
    // orders it writes.
    repairTaskSortOrders(stores.typed<TaskCategory>(storenames::TaskCategories));
    TaskList tasks = sortedBySortOrder(stores.typed<TaskCategory>(storenames::TaskCategories).values());
    DisplayItems items = loadEntryItems(stores, tasks, ws);
    // Both lists are complete before either is replaced, so an exception further up leaves the old
    // pair, which still match each other.
    ws.tasks = std::move(tasks);
    ws.appointments = std::move(items);
}

void loadDays(StoreManager& stores, TimeEntryWorkingSet& ws, const QDate& first, const QDate& last) {
    const std::optional<DaySpan> before = ws.days;
    // Set before the load, because loadedDayRange takes the days from the working set.
    ws.days = DaySpan{first, last};
    try {
        loadTasksAndAppointments(stores, ws);
    } catch (...) {
        ws.days = before;  // the lists are still those of the old days
        throw;
    }
}

int taskOrder(const TaskCategory& task, int fallback) { return task.sortOrder.value_or(fallback); }

std::shared_ptr<TaskCategory> findTaskById(const TaskList& tasks, const QString& id) {
    for (const auto& t : tasks)
        if (t->id == id) return t;
    return nullptr;
}

// No id and an id the task does not know give the same empty result, which joinLabel drops from
// the label.
std::optional<QString> findSubTaskName(const TaskCategory& task, const std::optional<QString>& subTaskId) {
    if (!subTaskId) return std::nullopt;
    if (const SubTaskItem* s = task.findSubTask(*subTaskId)) return s->name;
    return std::nullopt;
}

std::optional<QString> findActivityLabel(const TaskCategory& task, const QString& activityId) {
    if (const ActivityTag* a = task.findActivity(activityId)) return a->label;
    return std::nullopt;
}

namespace {
// Blank parts are left out, so separators never stand side by side: "Teaching", no sub-task and
// "Lecture" give "Teaching • Lecture".
QString joinLabel(const TaskCategory& task, const std::optional<QString>& subTaskName,
                  const std::optional<QString>& activityLabel) {
    QStringList parts{task.name};
    if (subTaskName && !subTaskName->trimmed().isEmpty()) parts << *subTaskName;
    if (activityLabel && !activityLabel->trimmed().isEmpty() && *activityLabel != TaskCategory::NotClassified)
        parts << *activityLabel;
    return parts.join(LabelSeparator);
}
}  // namespace

// Unlike trimmedActivityOrDefault, this replaces only an absent or empty id; one made of spaces is
// kept. Without a task the id is returned as it came, absent or not.
std::optional<QString> activityOrTaskDefault(const std::optional<QString>& activityId, const TaskCategory* task) {
    if (task && (!activityId || activityId->isEmpty())) return task->defaultActivityId();
    return activityId;
}

namespace {
QString entryLabelOf(const TaskList& tasks, const QString& taskId, const std::optional<QString>& subTaskId,
                     const QString& activityId) {
    const auto task = findTaskById(tasks, taskId);
    if (!task) return UnknownTask;
    return joinLabel(*task, findSubTaskName(*task, subTaskId), findActivityLabel(*task, activityId));
}
}  // namespace

QString entryLabel(const TaskList& tasks, const AppointmentModel& entry) {
    return entryLabelOf(tasks, entry.taskId, entry.subTaskId, entry.activityId);
}

QString buildDisplayLabel(const TaskList& tasks, const QString& taskId, const std::optional<QString>& subTaskId,
                          const std::optional<QString>& activityId) {
    const auto task = findTaskById(tasks, taskId);
    if (!task) return UnknownTask;
    // An absent activity and an unknown one both become NotClassified, which joinLabel leaves out,
    // so the label then ends with the sub-task or the task.
    const std::optional<QString> activity =
        activityId ? findActivityLabel(*task, *activityId).value_or(TaskCategory::NotClassified)
                   : TaskCategory::NotClassified;
    return joinLabel(*task, findSubTaskName(*task, subTaskId), activity);
}

DisplayItemPtr displayItemFor(const TaskList& tasks, qint64 key, const AppointmentModel& entry) {
    return makeEntryItem(tasks, key, entry.startTime, entry.endTime, entry.taskId, entry.subTaskId, entry.activityId);
}

// Callers set entryStart first: an unset start is passed on as a null QDateTime, while an unset
// end becomes the clock's present time.
std::shared_ptr<AppointmentModel> createAppointmentModelFromState(const TimeEntryWorkingSet& ws, const Clock& clock) {
    const QDateTime start = ws.entryStart.value_or(QDateTime());
    const QDateTime end = ws.entryEnd ? *ws.entryEnd : clock.now();
    const QString taskId = ws.taskId.value_or(QString());
    const auto task = findTaskById(ws.tasks, taskId);
    return std::make_shared<AppointmentModel>(start, end, taskId, ws.subTaskId,
                                              trimmedActivityOrDefault(ws.activityId, task.get()));
}

void saveAppointmentAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const Clock& clock) {
    addEntryAndShow(stores, ws, clock);
}

void saveManualAppointmentAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const Clock& clock) {
    addEntryAndShow(stores, ws, clock);
}

bool updateAppointmentByIdAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const QString& id,
                                     const QDateTime& start, const QDateTime& end, const QString& taskId,
                                     const std::optional<QString>& subTaskId,
                                     const std::optional<QString>& activityId) {
    const std::optional<qint64> key = parseId(id);
    // Checked before the store is asked, because a parsed number may be negative or wider than 32
    // bits.
    if (!key || !isStorableKey(*key)) return false;
    const TypedStore<AppointmentModel> store = stores.typed<AppointmentModel>(storenames::AppointmentsBox);
    if (!store.raw().containsKey(*key)) return false;
    const auto stored = store.get(*key);
    if (!stored) return false;
    // A copy: a failed write must leave the stored object as the file has it.
    const auto entry = std::make_shared<AppointmentModel>(*stored);
    const auto task = findTaskById(ws.tasks, taskId);
    entry->startTime = Instant(start);
    entry->endTime = Instant(end);
    entry->taskId = taskId;
    entry->subTaskId = subTaskId;
    entry->activityId = trimmedActivityOrDefault(activityId, task.get());
    // Written before the item is replaced: if put throws, the calendar still shows what is stored.
    store.put(*key, entry);
    replaceEntryItem(ws, *key, entry.get());
    return true;
}

// Does not check that an entry exists. A key the store cannot hold, such as -1, skips the store
// and only drops an item that carries it.
bool deleteAppointmentByIdAndRefresh(StoreManager& stores, TimeEntryWorkingSet& ws, const QString& id) {
    const std::optional<qint64> key = parseId(id);
    if (!key) return false;
    if (isStorableKey(*key)) stores.typed<AppointmentModel>(storenames::AppointmentsBox).remove(*key);
    replaceEntryItem(ws, *key, nullptr);
    return true;
}

// Works on a temporary working set, so no screen's list changes here. The tasks are loaded only to
// find the default activity by id, which needs no sorting.
void saveStoppedRecording(StoreManager& stores, const Clock& clock, const StoppedRecording& stopped) {
    TimeEntryWorkingSet ws;
    ws.tasks = stores.typed<TaskCategory>(storenames::TaskCategories).values();
    ws.entryStart = stopped.startTime;
    ws.entryEnd = stopped.endTime;
    ws.taskId = stopped.taskId;
    ws.subTaskId = stopped.subTaskId;
    ws.activityId = stopped.activityId;
    stores.typed<AppointmentModel>(storenames::AppointmentsBox).add(createAppointmentModelFromState(ws, clock));
}

std::optional<QString> overlapNotice(const DisplayItems& items, const QDateTime& start, const QDateTime& now) {
    const Instant from(start);
    const Instant until(now);
    DisplayItemPtr latest;
    for (const DisplayItemPtr& d : items) {
        // The comparisons are strict, so entries that merely touch do not count. With start 10:00
        // and now 11:00, 9:00 to 10:00 is skipped, while 9:30 to 10:15 and 10:10 to 10:40 overlap,
        // and the notice names the second.
        if (!d->id || !(d->end > from) || !(d->start < until)) continue;
        if (!latest || d->end > latest->end) latest = d;
    }
    if (!latest) return std::nullopt;
    // One arg call fills both places in a single pass, so a "%2" inside a task's name is not taken
    // for a placeholder.
    return QStringLiteral("overlaps %1 until %2")
        .arg(latest->subject, timefmt::formatButtonTime(latest->end.toDateTime()));
}

}  // namespace timeentry
