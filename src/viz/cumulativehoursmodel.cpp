/*
 * Turns time entries into running totals of hours per day and derives the lines, title, footer,
 * CSV data and tooltips from them. viewMode selects the total (0), tasks (1), sub-tasks of the
 * selected task (2) or activities of the selected sub-task (3). loadAndBuild indexes the tasks,
 * collects the keys in range, drops selections and toggles that no longer fit, and calls
 * buildSeries, which fills m_singleSpots for view 0 and m_multiSeries for the others. The choose
 * methods leave those series alone, so a new choice needs another build.
 */
#include "cumulativehoursmodel.h"

#include "hsl.h"
#include "vizdates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

// Shares one key space with real sub-task ids, so no sub-task may have this text as its id.
const QString CumulativeHoursModel::NoSubTaskKey = QStringLiteral("__NO_SUBTASK__");

namespace {
constexpr double MsPerDay = 86400000.0;
const QString EnDash = QStringLiteral(" \u2013 ");

QString dmy(const QDate& d) {
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

// FNV-1a over the UTF-16 code units: fixed arithmetic, so every compiler and
// run gives the same value (unlike qHash, which is seeded per process).
quint32 stableHash(const QString& text) {
    quint32 h = 2166136261u;
    for (const QChar c : text) {
        h ^= c.unicode();
        // The unsigned product wraps modulo 2^32, and the hash relies on that.
        h *= 16777619u;
    }
    return h;
}
}  // namespace

// Counts days from the UTC epoch, so a local midnight need not be a whole number: one hour ahead
// of UTC it lies 1/24 below one. Go back to a date through dateAtPosition, not by cutting off the
// fraction.
double dayPosition(const QDate& day) {
    const qint64 ms = localMidnight(day).toMSecsSinceEpoch();
    return double(ms) / MsPerDay;
}

// Rounds to the nearest millisecond; truncating a value a hair below midnight would give the day
// before.
QDate dateAtPosition(double x) { return localDateOf(QDateTime::fromMSecsSinceEpoch(std::llround(x * MsPerDay))); }

// Gives each day a point, even one without time, so index i is the day a + i, which dayHasTime
// relies on. Days of 2, 0 and 3 hours become 2, 2 and 5.
QList<QPointF> cumulativeFromDaily(const DailyHours& daily, const QDate& a, const QDate& b) {
    QList<QPointF> out;
    double sum = 0;
    for (QDate d = a; d <= b; d = d.addDays(1)) {
        sum += daily.value(d, 0.0);
        out.append(QPointF(dayPosition(d), sum));
    }
    // Reached when b lies before a: two points at zero, so the result has a first and a last
    // point.
    if (out.isEmpty()) out = {QPointF(dayPosition(a), 0), QPointF(dayPosition(b), 0)};
    return out;
}

int xAxisInterval(const std::optional<DateRange>& range) {
    // daysTo counts the steps between days, so a range of 14 calendar days gives n = 13 and still
    // gets a label every day. No range counts as one step.
    const qint64 n = range ? localDateOf(range->start).daysTo(localDateOf(range->end)) : 1;
    if (n <= 13) return 1;
    if (n <= 30) return 2;
    if (n <= 61) return 5;
    if (n <= 119) return 7;
    if (n <= 239) return 14;
    return 30;
}

// The hash turns the hue of the base colour, so a key keeps its colour from run to run: base hue
// 200 and offset 300 give 500, which wraps to 140. Two keys can still land on the same hue.
quint32 colorForKey(const QString& key, quint32 base) {
    const int offset = int(stableHash(key) % 360u);
    Hsl hsl = toHsl(base);
    hsl.hue = std::fmod(hsl.hue + offset, 360.0);
    // A grey base has no saturation, and turning its hue would change nothing; the lower bound
    // gives the lines visible colour.
    hsl.saturation = std::clamp(hsl.saturation, 0.35, 0.85);
    hsl.lightness = std::clamp(hsl.lightness, 0.35, 0.7);
    return fromHsl(hsl);
}

QString fmtRange(const DateRange& range) {
    return dmy(localDateOf(range.start)) + EnDash + dmy(localDateOf(range.end));
}

double hoursBetween(Instant start, Instant end) {
    // Whole minutes only: 90 seconds count as 1 minute, and an end before the start gives 0.
    const qint64 minutes = start.msecsTo(end) / 60000;
    return minutes > 0 ? double(minutes) / 60.0 : 0.0;
}

CumulativeHoursModel::CumulativeHoursModel(const QDateTime& now) : range(DateRange{startOfMonth(now), now}) {}

// Keeps just the selection the view can use: going from view 3 to view 2 keeps the task and drops
// the sub-task, while views 0 and 1 drop both.
void CumulativeHoursModel::chooseView(int view) {
    viewMode = view;
    if (view <= 1) {
        selectedTaskId.reset();
        selectedSubTaskId.reset();
    } else if (view == 2) {
        selectedSubTaskId.reset();
    }
}

void CumulativeHoursModel::chooseTask(const QString& taskId) {
    selectedTaskId = taskId;
    // The old sub-task belonged to the previous task, and the name maps hold one task's names at a
    // time, so both have to change with it.
    selectedSubTaskId.reset();
    rebuildNameMaps();
}

void CumulativeHoursModel::chooseSubTask(const QString& subTaskKey) { selectedSubTaskId = subTaskKey; }

void CumulativeHoursModel::chooseRange(const DateRange& value) { range = value; }

// Each beginLoad has to be followed by loadAndBuild or failLoad, which clear the loading flag. The
// previous series stay in place meanwhile.
void CumulativeHoursModel::beginLoad() {
    loading = true;
    errorText.clear();
}

void CumulativeHoursModel::failLoad(const QString& reason) {
    errorText = QStringLiteral("Failed to build cumulative chart: ") + reason;
    loading = false;
}

void CumulativeHoursModel::rebuildNameMaps() {
    m_subTaskNames.clear();
    m_activityLabels.clear();
    if (!selectedTaskId) return;
    const auto it = m_tasksById.constFind(*selectedTaskId);
    if (it == m_tasksById.constEnd()) return;
    for (const SubTaskItem& s : (*it)->subTasks) m_subTaskNames.insert(s.id, s.name);
    for (const ActivityTag& a : (*it)->activities) m_activityLabels.insert(a.id, a.label);
}

void CumulativeHoursModel::loadAndBuild(const TaskList& tasks, const EntryScan& entries) {
    m_tasksById.clear();
    for (const auto& t : tasks)
        if (t) m_tasksById.insert(t->id, t);
    // Reads the task index filled just above and must run before the keys are sorted, because they
    // are sorted by label.
    rebuildNameMaps();

    // The range's days are worked out once; each entry then costs one lookup.
    const LocalTime& zone = LocalTime::system();
    const QDate first = range ? localDateOf(range->start) : QDate();
    const QDate last = range ? localDateOf(range->end) : QDate();
    const auto inRange = [&](Instant t) {
        if (!range) return false;
        const QDate d = zone.dateOf(t);
        return first <= d && d <= last;
    };
    // Which ids occur, by their numbers in the scan; the texts are collected after.
    const size_t ids = entries.idCount();
    std::vector<char> taskSeen(ids), subSeen(ids), activitySeen(ids);
    // NoId marks a missing sub-task and is no index into subSeen, so it needs a flag of its own.
    bool noSubSeen = false;
    const auto subKeyOf = [&](quint32 sub) { return sub == EntryScan::NoId ? NoSubTaskKey : entries.id(sub); };
    if (range) {
        // The upper bound is the start of the day after the last, so a range ending at 16:00 still
        // takes in that whole day.
        entries.forEachOverlapping(zone.dayStart(first), zone.dayStart(last.addDays(1)), [&](const EntryRow& e) {
            // The scan goes by overlap and may report an entry begun at 23:30 on the day before
            // the range. Time belongs to the day an entry starts, so it is left out.
            if (!inRange(Instant(e.startMs))) return;
            taskSeen[e.task] = 1;
            if (selectedTaskId && entries.id(e.task) == *selectedTaskId) {
                if (e.subTask == EntryScan::NoId)
                    noSubSeen = true;
                else
                    subSeen[e.subTask] = 1;
                if (selectedSubTaskId && subKeyOf(e.subTask) == *selectedSubTaskId) activitySeen[e.activity] = 1;
            }
        });
    }
    QSet<QString> taskSet, subSet, activitySet;
    for (quint32 i = 0; i < ids; ++i) {
        if (taskSeen[i]) taskSet.insert(entries.id(i));
        if (subSeen[i]) subSet.insert(entries.id(i));
        if (activitySeen[i]) activitySet.insert(entries.id(i));
    }
    if (noSubSeen) subSet.insert(NoSubTaskKey);
    auto sorted = [](const QSet<QString>& set, auto label) {
        QList<QString> keys(set.begin(), set.end());
        std::sort(keys.begin(), keys.end(), [&](const QString& x, const QString& y) {
            const QString lx = label(x), ly = label(y);
            // Equal labels fall back to the key; otherwise two tasks of the same name could change
            // places, as the order of a QSet is not fixed.
            return lx != ly ? lx < ly : x < y;
        });
        return keys;
    };
    m_taskIds = sorted(taskSet, [this](const QString& k) { return taskLabel(k); });
    m_subTaskKeys = sorted(subSet, [this](const QString& k) { return subTaskLabel(k); });
    m_activityIds = sorted(activitySet, [this](const QString& k) { return activityLabel(k); });

    // A selected task without an entry in the range is dropped. The sub-task and activity lists
    // are already empty then, since they are filled only from that task's entries.
    if (viewMode >= 2 && (!selectedTaskId || !m_taskIds.contains(*selectedTaskId))) {
        selectedTaskId.reset();
        selectedSubTaskId.reset();
        rebuildNameMaps();
    }
    if (viewMode != 3 || (selectedSubTaskId && !m_subTaskKeys.contains(*selectedSubTaskId))) selectedSubTaskId.reset();

    // Keys still present keep their switch, new ones start on and missing ones are forgotten, so a
    // series switched off that leaves the range and later returns is on again.
    for (int view = 1; view <= 3; ++view) {
        const QList<QString>& keys = view == 1 ? m_taskIds : view == 2 ? m_subTaskKeys : m_activityIds;
        QHash<QString, bool>& toggles = togglesOf(view);
        for (auto it = toggles.begin(); it != toggles.end();)
            it = keys.contains(it.key()) ? std::next(it) : toggles.erase(it);
        for (const QString& k : keys)
            if (!toggles.contains(k)) toggles.insert(k, true);
    }
    // Comes after the toggles are settled, because the top of the axis counts only the lines that
    // are on.
    buildSeries(entries);
    loading = false;
}

// No value means the entry belongs to no line of this view. An entry without a sub-task goes under
// NoSubTaskKey, so it can be charted and selected like any other.
std::optional<QString> CumulativeHoursModel::seriesKey(const QString& taskId, const std::optional<QString>& subTaskId,
                                                       const QString& activityId) const {
    switch (viewMode) {
    case 1: return taskId;
    case 2:
        if (selectedTaskId && taskId == *selectedTaskId) return subTaskId.value_or(NoSubTaskKey);
        return std::nullopt;
    case 3:
        if (selectedTaskId && selectedSubTaskId && taskId == *selectedTaskId &&
            subTaskId.value_or(NoSubTaskKey) == *selectedSubTaskId)
            return activityId;
        return std::nullopt;
    default: return std::nullopt;
    }
}

void CumulativeHoursModel::buildSeries(const EntryScan& entries) {
    m_singleSpots.clear();
    m_multiSeries.clear();
    if (!range) {
        // Leaves the y axis some height although there is nothing to draw.
        m_maxY = 1;
        return;
    }
    const LocalTime& zone = LocalTime::system();
    const QDate a = localDateOf(range->start), b = localDateOf(range->end);
    DailyHours overall;
    std::vector<std::pair<QString, DailyHours>> perKey;
    QHash<QString, size_t> index;
    // Each distinct (task, sub-task, activity) finds its series once: -1 for none.
    std::map<std::tuple<quint32, quint32, quint32>, qint64> seriesOf;
    entries.forEachOverlapping(zone.dayStart(a), zone.dayStart(b.addDays(1)), [&](const EntryRow& e) {
        // The whole duration goes to the starting day: an entry from 23:00 to 01:00 adds 2 hours
        // to the first day and none to the second.
        const QDate day = zone.dateOf(e.startMs);
        if (day < a || day > b) return;
        const double h = hoursBetween(Instant(e.startMs), Instant(e.endMs));
        if (!(h > 0)) return;
        overall[day] += h;
        if (viewMode == 0) return;
        // A known triple is left as it is, so the id texts are fetched only for its first entry.
        // Several triples can share a series, as in view 1 all those of one task do.
        const auto [found, added] = seriesOf.try_emplace({e.task, e.subTask, e.activity}, -1);
        if (added) {
            const std::optional<QString> key =
                seriesKey(entries.id(e.task),
                          e.subTask == EntryScan::NoId ? std::nullopt : std::optional<QString>(entries.id(e.subTask)),
                          entries.id(e.activity));
            if (key) {
                auto it = index.constFind(*key);
                if (it == index.constEnd()) {
                    // Stores a position and not a pointer, because perKey may move its elements as
                    // it grows.
                    it = index.insert(*key, perKey.size());
                    perKey.emplace_back(*key, DailyHours());
                }
                found->second = qint64(*it);
            }
        }
        if (found->second >= 0) perKey[size_t(found->second)].second[day] += h;
    });
    double top = 0;
    if (viewMode == 0) {
        m_singleSpots = cumulativeFromDaily(overall, a, b);
        // A running total never falls, so the last point is also the highest.
        top = m_singleSpots.isEmpty() ? 0 : m_singleSpots.last().y();
    } else {
        top = 1;
        for (const auto& [key, daily] : perKey) {
            m_multiSeries.emplace_back(key, cumulativeFromDaily(daily, a, b));
            const QList<QPointF>& points = m_multiSeries.back().second;
            if (isOn(key) && !points.isEmpty()) top = std::max(top, points.last().y());
        }
    }
    // At least 1, so a range with little or no time still gets a usable axis.
    m_maxY = std::clamp(top, 1.0, 1e12);
}

// Only records the switch: visibleLines and footer follow it at once, m_maxY at the next build.
void CumulativeHoursModel::setToggle(const QString& key, bool on) {
    if (viewMode >= 1 && viewMode <= 3) togglesOf(viewMode).insert(key, on);
}

// Any view other than 1 or 2 lands on the activity table, so setToggle and isOn check the view
// first.
QHash<QString, bool>& CumulativeHoursModel::togglesOf(int view) {
    return view == 1 ? m_taskEnabled : view == 2 ? m_subTaskEnabled : m_activityEnabled;
}

const QHash<QString, bool>& CumulativeHoursModel::togglesOf(int view) const {
    return view == 1 ? m_taskEnabled : view == 2 ? m_subTaskEnabled : m_activityEnabled;
}

bool CumulativeHoursModel::isOn(const QString& key) const {
    if (viewMode < 1 || viewMode > 3) return true;
    return togglesOf(viewMode).value(key, true);
}

const QList<QString>& CumulativeHoursModel::currentKeys() const {
    // Static, so the reference returned for view 0 stays valid after the call.
    static const QList<QString> none;
    switch (viewMode) {
    case 1: return m_taskIds;
    case 2: return m_subTaskKeys;
    case 3: return m_activityIds;
    default: return none;
    }
}

QString CumulativeHoursModel::taskLabel(const QString& key) const {
    const auto it = m_tasksById.constFind(key);
    return it != m_tasksById.constEnd() ? (*it)->name : key;
}

QString CumulativeHoursModel::subTaskLabel(const QString& key) const {
    if (key == NoSubTaskKey) return QStringLiteral("(No sub-task)");
    return m_subTaskNames.value(key, key);
}

QString CumulativeHoursModel::activityLabel(const QString& key) const { return m_activityLabels.value(key, key); }

QString CumulativeHoursModel::labelFor(const QString& key) const {
    switch (viewMode) {
    case 1: return taskLabel(key);
    case 2: return subTaskLabel(key);
    case 3: return activityLabel(key);
    default: return key;
    }
}

QList<CumulativeHoursModel::Line> CumulativeHoursModel::visibleLines() const {
    QList<Line> out;
    if (viewMode == 0) return out;
    // Views 2 and 3 vary the colour of the selected task, so their lines start from the task's own
    // hue; without a known task the primary colour serves.
    quint32 base = PrimaryColor;
    if (selectedTaskId) {
        const auto it = m_tasksById.constFind(*selectedTaskId);
        if (it != m_tasksById.constEnd()) base = (*it)->color;
    }
    for (const auto& [key, points] : m_multiSeries) {
        if (!isOn(key) || points.isEmpty()) continue;
        quint32 color;
        if (viewMode == 1) {
            const auto it = m_tasksById.constFind(key);
            // A task that has entries but is not in the loaded list still gets a line, with its id
            // as the label.
            color = it != m_tasksById.constEnd() ? quint32((*it)->color) : UnknownTaskLineColor;
        } else {
            color = colorForKey(key, base);
        }
        out.append(Line{key, labelFor(key), color, points});
    }
    std::stable_sort(out.begin(), out.end(), [](const Line& x, const Line& y) { return x.label < y.label; });
    return out;
}

bool CumulativeHoursModel::hasData() const {
    // The single line has points even when no time was recorded, so its final total decides. In
    // the other views a series exists only once an entry has added hours to it; lines switched off
    // count too.
    if (viewMode == 0) return !m_singleSpots.isEmpty() && m_singleSpots.last().y() > 0;
    return !m_multiSeries.empty();
}

std::pair<double, double> CumulativeHoursModel::xRange() const {
    if (viewMode == 0 && !m_singleSpots.isEmpty()) return {m_singleSpots.first().x(), m_singleSpots.last().x()};
    if (!range) return {0, 1};
    return {dayPosition(localDateOf(range->start)), dayPosition(localDateOf(range->end))};
}

QString CumulativeHoursModel::title() const {
    const QString r = range ? QStringLiteral(" (") + fmtRange(*range) + QLatin1Char(')') : QString();
    const QString prefix = QStringLiteral("Cumulative hours") + EnDash;
    const QString task = selectedTaskId ? taskLabel(*selectedTaskId) : QStringLiteral("select a task");
    switch (viewMode) {
    case 1: return prefix + QStringLiteral("tasks") + r;
    case 2: return prefix + QStringLiteral("subtasks in ") + task + r;
    case 3:
        return prefix + QStringLiteral("activities in ") + task + QStringLiteral(" / ") +
               (selectedSubTaskId ? subTaskLabel(*selectedSubTaskId) : QStringLiteral("select a sub-task")) + r;
    default: return prefix + QStringLiteral("overall") + r;
    }
}

QString CumulativeHoursModel::footer() const {
    if (viewMode == 0) {
        const double total = m_singleSpots.isEmpty() ? 0 : m_singleSpots.last().y();
        return QStringLiteral("Total: ") + QString::number(total, 'f', 1) + QStringLiteral(" h");
    }
    double sum = 0;
    // The last point of a line is its total for the range.
    for (const auto& [key, points] : m_multiSeries)
        if (isOn(key) && !points.isEmpty()) sum += points.last().y();
    return QStringLiteral("Sum of visible lines: ") + QString::number(sum, 'f', 1) + QStringLiteral(" h");
}

QList<CumulativeCsvLine> CumulativeHoursModel::csvLines() const {
    QList<CumulativeCsvLine> out;
    if (viewMode == 0) {
        if (hasData()) out.append({QStringLiteral("Total"), m_singleSpots});
        return out;
    }
    // Lines switched off are left out, and the rest come in label order.
    for (const Line& line : visibleLines()) out.append({line.label, line.points});
    return out;
}

// The points are running totals, so a day has time where a line rises: with 2, 2, 5 index 1 gives
// false and index 2 true. Index 0 is compared with 0, and only visible lines count.
bool CumulativeHoursModel::dayHasTime(int index) const {
    for (const CumulativeCsvLine& line : csvLines()) {
        if (index < 0 || index >= line.points.size()) continue;
        const double before = index == 0 ? 0.0 : line.points[index - 1].y();
        if (line.points[index].y() > before) return true;
    }
    return false;
}

QString CumulativeHoursModel::tooltip(double x, double y, const QString& lineLabel) const {
    const QDate d = dateAtPosition(x);
    // Without leading zeros, 5/3/2026, unlike the dates fmtRange writes.
    const QString date = QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
    if (viewMode == 0) return date + QStringLiteral("\nTotal: ") + QString::number(y, 'f', 1) + QStringLiteral(" h");
    const QString label = lineLabel.isEmpty() ? QStringLiteral("Series") : lineLabel;
    return label + QLatin1Char('\n') + date + QLatin1Char('\n') + QString::number(y, 'f', 1) + QStringLiteral(" h");
}

QString CumulativeHoursModel::bottomLabel(double x) {
    const QDate d = dateAtPosition(x);
    return QStringLiteral("%1/%2").arg(d.day()).arg(d.month());
}

// Labels whole hours only: 2.5 gives an empty text, while 2.9995 is within the tolerance for
// rounding errors and gives "3".
QString CumulativeHoursModel::leftLabel(double value) {
    const double whole = std::round(value);
    return std::abs(value - whole) <= 0.001 ? QString::number(qint64(whole)) : QString();
}
