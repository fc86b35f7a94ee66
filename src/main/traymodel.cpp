#include "traymodel.h"
#include "appidentity.h"

#include "model/appointmentmodel.h"
#include "model/entryscan.h"
#include "model/storenames.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "store/storemanager.h"
#include "time/recordingcontroller.h"
#include "time/timeentryservice.h"
#include "time/timeformat.h"

#include <QHash>

#include <algorithm>

namespace {
const QString TrayTitle = QString::fromLatin1(appidentity::Title);
}  // namespace

TrayModel::TrayModel(RecordingController& recorder, StoreManager& stores, const Clock& clock)
    : m_recorder(recorder), m_stores(stores), m_clock(clock) {}

bool TrayModel::isRecording() const { return m_recorder.isRecording(); }

TrayModel::CloseAction TrayModel::closeAction(bool trayShown) const {
    if (!m_recorder.isRecording()) return CloseAction::Close;
    if (!trayShown) return CloseAction::AskLeave;
    return m_keepInTray ? CloseAction::HideToTray : CloseAction::AskKeepInTray;
}

QString TrayModel::toolTip() const {
    const auto& active = m_recorder.activeRecording();
    if (!active) return TrayTitle + QStringLiteral("\nNot recording");
    return TrayTitle + QStringLiteral("\nRecording %1 for %2")
                           .arg(active->displayLabel, timefmt::formatElapsedTime(m_recorder.elapsedMs()));
}

namespace {
// Calls f(end, task id, sub-task id, activity id) for every time entry in key
// order, reading the store's columns without making records.
template <class F>
void forEachEntryIds(const Store& store, F&& f) {
    const EntryColumns* c = store.columns();
    store.forEachMerged(
        [&](EntryColumns::Row r) {
            f(c->end(r), c->text(c->taskAt(r)),
              c->hasSubTask(r) ? std::optional<QString>(c->text(c->subTaskAt(r))) : std::nullopt,
              c->text(c->activityAt(r)));
        },
        [&](const StoreKey&, const Value& value) {
            const auto* entry =
                value.isRecord() ? dynamic_cast<const AppointmentModel*>(value.toRecord().get()) : nullptr;
            if (entry) f(entry->endTime, entry->taskId, entry->subTaskId, entry->activityId);
        });
}
}  // namespace

std::optional<TrayModel::Selection> TrayModel::lastUsed() const {
    if (!m_stores.isOpen(storenames::TaskCategories) || !m_stores.isOpen(storenames::AppointmentsBox))
        return std::nullopt;
    const TaskList tasks = m_stores.typed<TaskCategory>(storenames::TaskCategories).values();
    auto findTask = [&tasks](const QString& id) -> const TaskCategory* {
        for (const auto& t : tasks)
            if (t->id == id) return t.get();
        return nullptr;
    };
    struct Latest {
        Instant end;
        QString taskId;
        std::optional<QString> subTaskId;
        QString activityId;
    };
    std::optional<Latest> latest;
    const TaskCategory* latestTask = nullptr;
    // Entries come in key order, so among equal ends the one added last wins.
    // The entries are read in place: this runs at start-up and on every tray
    // refresh, over every entry ever recorded.
    forEachEntryIds(
        m_stores.open(storenames::AppointmentsBox),
        [&](Instant end, const QString& taskId, const std::optional<QString>& subTaskId, const QString& activityId) {
            if (latest && end < latest->end) return;
            const auto* task = findTask(taskId);
            if (!task) return;
            latest = Latest{end, taskId, subTaskId, activityId};
            latestTask = task;
        });
    if (!latest) return std::nullopt;

    const TaskCategory& task = *latestTask;
    Selection s;
    s.taskId = task.id;
    if (latest->subTaskId && task.findSubTask(*latest->subTaskId)) s.subTaskId = latest->subTaskId;
    s.activityId = task.findActivity(latest->activityId) ? latest->activityId : task.defaultActivityId();
    s.label = timeentry::buildDisplayLabel(tasks, s.taskId, s.subTaskId, s.activityId);
    s.color = task.color;
    return s;
}

namespace {
// The ids an entry names, as stored (strings shared among equal entries, so
// copying them costs a reference count).
struct RawSelection {
    QString task;
    std::optional<QString> sub;
    QString activity;
    bool operator==(const RawSelection&) const = default;
};
size_t qHash(const RawSelection& r, size_t seed = 0) {
    return qHashMulti(seed, r.task, r.sub.value_or(QString()), r.sub.has_value(), r.activity);
}

// The ids an entry names, as a scan numbers them.
struct NumberedIds {
    quint32 task;
    quint32 sub;
    quint32 activity;
    bool operator==(const NumberedIds&) const = default;
};
size_t qHash(const NumberedIds& n, size_t seed = 0) { return qHashMulti(seed, n.task, n.sub, n.activity); }

// When a selection was last used: its latest entry's end and, among equal
// ends, the entry added last.
struct LastUse {
    Instant end;
    qint64 order = 0;
    bool operator>(const LastUse& o) const { return end != o.end ? end > o.end : order > o.order; }
};
}  // namespace

QList<TrayModel::Selection> TrayModel::recentlyUsed(int count) const {
    if (count < 1 || !m_stores.isOpen(storenames::TaskCategories) || !m_stores.isOpen(storenames::AppointmentsBox))
        return {};
    // One pass over the entries in place, keeping the latest use of each set
    // of ids by the scan's numbers (no text is hashed per entry: this runs at
    // start-up over every entry ever recorded); the catalogue is asked only
    // once per set, afterwards.
    const EntryScan scan(m_stores.open(storenames::AppointmentsBox));
    QHash<NumberedIds, LastUse> numbered;
    qint64 order = 0;
    scan.forEach([&](const EntryRow& e) {
        ++order;
        LastUse& use = numbered[NumberedIds{e.task, e.subTask, e.activity}];
        const LastUse now{Instant(e.endMs, e.endUtc), order};
        if (now > use) use = now;
    });
    QHash<RawSelection, LastUse> uses;
    for (auto it = numbered.cbegin(); it != numbered.cend(); ++it) {
        const NumberedIds& n = it.key();
        uses.insert(RawSelection{scan.id(n.task),
                                 n.sub == EntryScan::NoId ? std::nullopt : std::optional<QString>(scan.id(n.sub)),
                                 scan.id(n.activity)},
                    it.value());
    }

    // The ids as the catalogue stands now: a task that is gone drops out, a
    // sub-task or activity that is gone counts as the task without it, so
    // several sets of ids may become one selection.
    const TaskList tasks = m_stores.typed<TaskCategory>(storenames::TaskCategories).values();
    QHash<QString, const TaskCategory*> taskById;
    for (const auto& t : tasks) taskById.insert(t->id, t.get());
    QHash<RawSelection, LastUse> selections;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        const TaskCategory* task = taskById.value(it.key().task);
        if (!task) continue;
        RawSelection s{task->id, std::nullopt, task->defaultActivityId()};
        if (it.key().sub && task->findSubTask(*it.key().sub)) s.sub = it.key().sub;
        if (task->findActivity(it.key().activity)) s.activity = it.key().activity;
        LastUse& use = selections[s];
        if (it.value() > use) use = it.value();
    }

    QList<std::pair<RawSelection, LastUse>> ranked;
    for (auto it = selections.cbegin(); it != selections.cend(); ++it) ranked.append({it.key(), it.value()});
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<Selection> out;
    for (const auto& [ids, use] : ranked) {
        if (out.size() >= count) break;
        Selection s;
        s.taskId = ids.task;
        s.subTaskId = ids.sub;
        s.activityId = ids.activity;
        s.label = timeentry::buildDisplayLabel(tasks, s.taskId, s.subTaskId, s.activityId);
        s.color = taskById.value(ids.task)->color;
        out.append(s);
    }
    return out;
}

bool TrayModel::startLastUsed() {
    if (m_recorder.isRecording()) return false;
    const std::optional<Selection> s = lastUsed();
    return s && start(*s);
}

bool TrayModel::start(const Selection& s) {
    if (m_recorder.isRecording()) return false;
    m_recorder.start(s.taskId, s.subTaskId, s.activityId, s.label, s.color);
    return true;
}

std::optional<StoppedRecording> TrayModel::stop() {
    if (!m_recorder.isRecording()) return std::nullopt;
    const ActiveRecording running = *m_recorder.activeRecording();
    const StoppedRecording stopped = m_recorder.stop();
    try {
        timeentry::saveStoppedRecording(m_stores, m_clock, stopped);
    } catch (...) {
        // The span is not lost: it keeps running, so stopping again saves it.
        m_recorder.resume(running);
        throw;
    }
    // Only now that the entry is stored may the kept recording go; otherwise the
    // next start would resume the span and book it a second time.
    m_recorder.discardStopped();
    return stopped;
}
