#include "cumulativehoursmodel.h"

#include "hsl.h"
#include "vizdates.h"

#include <algorithm>
#include <cmath>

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
        h *= 16777619u;
    }
    return h;
}
}  // namespace

double dayPosition(const QDate& day) {
    const qint64 ms = localMidnight(day).toMSecsSinceEpoch();
    return double(ms) / MsPerDay;
}

QDate dateAtPosition(double x) { return localDateOf(QDateTime::fromMSecsSinceEpoch(std::llround(x * MsPerDay))); }

QList<QPointF> cumulativeFromDaily(const DailyHours& daily, const QDate& a, const QDate& b) {
    QList<QPointF> out;
    double sum = 0;
    for (QDate d = a; d <= b; d = d.addDays(1)) {
        sum += daily.value(d, 0.0);
        out.append(QPointF(dayPosition(d), sum));
    }
    if (out.isEmpty()) out = {QPointF(dayPosition(a), 0), QPointF(dayPosition(b), 0)};
    return out;
}

int xAxisInterval(const std::optional<DateRange>& range) {
    const qint64 n = range ? localDateOf(range->start).daysTo(localDateOf(range->end)) : 1;
    if (n <= 13) return 1;
    if (n <= 30) return 2;
    if (n <= 61) return 5;
    if (n <= 119) return 7;
    if (n <= 239) return 14;
    return 30;
}

quint32 colorForKey(const QString& key, quint32 base) {
    const int offset = int(stableHash(key) % 360u);
    Hsl hsl = toHsl(base);
    hsl.hue = std::fmod(hsl.hue + offset, 360.0);
    hsl.saturation = std::clamp(hsl.saturation, 0.35, 0.85);
    hsl.lightness = std::clamp(hsl.lightness, 0.35, 0.7);
    return fromHsl(hsl);
}

QString fmtRange(const DateRange& range) {
    return dmy(localDateOf(range.start)) + EnDash + dmy(localDateOf(range.end));
}

double hoursBetween(Instant start, Instant end) {
    const qint64 minutes = start.msecsTo(end) / 60000;
    return minutes > 0 ? double(minutes) / 60.0 : 0.0;
}

CumulativeHoursModel::CumulativeHoursModel(const QDateTime& now) : range(DateRange{startOfMonth(now), now}) {}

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
    selectedSubTaskId.reset();
    rebuildNameMaps();
}

void CumulativeHoursModel::chooseSubTask(const QString& subTaskKey) { selectedSubTaskId = subTaskKey; }

void CumulativeHoursModel::chooseRange(const DateRange& value) { range = value; }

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

void CumulativeHoursModel::loadAndBuild(const TaskList& tasks, const EntryList& entries) {
    m_tasksById.clear();
    for (const auto& t : tasks)
        if (t) m_tasksById.insert(t->id, t);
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
    QSet<QString> taskSet, subSet, activitySet;
    for (const auto& e : entries) {
        if (!e || !inRange(e->startTime)) continue;
        taskSet.insert(e->taskId);
        if (selectedTaskId && e->taskId == *selectedTaskId) {
            const QString subKey = e->subTaskId.value_or(NoSubTaskKey);
            subSet.insert(subKey);
            if (selectedSubTaskId && subKey == *selectedSubTaskId) activitySet.insert(e->activityId);
        }
    }
    auto sorted = [](const QSet<QString>& set, auto label) {
        QList<QString> keys(set.begin(), set.end());
        std::sort(keys.begin(), keys.end(), [&](const QString& x, const QString& y) {
            const QString lx = label(x), ly = label(y);
            return lx != ly ? lx < ly : x < y;
        });
        return keys;
    };
    m_taskIds = sorted(taskSet, [this](const QString& k) { return taskLabel(k); });
    m_subTaskKeys = sorted(subSet, [this](const QString& k) { return subTaskLabel(k); });
    m_activityIds = sorted(activitySet, [this](const QString& k) { return activityLabel(k); });

    if (viewMode >= 2 && (!selectedTaskId || !m_taskIds.contains(*selectedTaskId))) {
        selectedTaskId.reset();
        selectedSubTaskId.reset();
        rebuildNameMaps();
    }
    if (viewMode != 3 || (selectedSubTaskId && !m_subTaskKeys.contains(*selectedSubTaskId))) selectedSubTaskId.reset();

    for (int view = 1; view <= 3; ++view) {
        const QList<QString>& keys = view == 1 ? m_taskIds : view == 2 ? m_subTaskKeys : m_activityIds;
        QHash<QString, bool>& toggles = togglesOf(view);
        for (auto it = toggles.begin(); it != toggles.end();)
            it = keys.contains(it.key()) ? std::next(it) : toggles.erase(it);
        for (const QString& k : keys)
            if (!toggles.contains(k)) toggles.insert(k, true);
    }
    buildSeries(entries);
    loading = false;
}

std::optional<QString> CumulativeHoursModel::seriesKey(const AppointmentModel& e) const {
    switch (viewMode) {
    case 1: return e.taskId;
    case 2:
        if (selectedTaskId && e.taskId == *selectedTaskId) return e.subTaskId.value_or(NoSubTaskKey);
        return std::nullopt;
    case 3:
        if (selectedTaskId && selectedSubTaskId && e.taskId == *selectedTaskId &&
            e.subTaskId.value_or(NoSubTaskKey) == *selectedSubTaskId)
            return e.activityId;
        return std::nullopt;
    default: return std::nullopt;
    }
}

void CumulativeHoursModel::buildSeries(const EntryList& entries) {
    m_singleSpots.clear();
    m_multiSeries.clear();
    if (!range) {
        m_maxY = 1;
        return;
    }
    const LocalTime& zone = LocalTime::system();
    const QDate a = localDateOf(range->start), b = localDateOf(range->end);
    DailyHours overall;
    std::vector<std::pair<QString, DailyHours>> perKey;
    QHash<QString, size_t> index;
    for (const auto& e : entries) {
        if (!e) continue;
        const QDate day = zone.dateOf(e->startTime);
        if (day < a || day > b) continue;
        const double h = hoursBetween(e->startTime, e->endTime);
        if (!(h > 0)) continue;
        overall[day] += h;
        if (viewMode == 0) continue;
        const std::optional<QString> key = seriesKey(*e);
        if (!key) continue;
        auto it = index.constFind(*key);
        if (it == index.constEnd()) {
            it = index.insert(*key, perKey.size());
            perKey.emplace_back(*key, DailyHours());
        }
        perKey[*it].second[day] += h;
    }
    double top = 0;
    if (viewMode == 0) {
        m_singleSpots = cumulativeFromDaily(overall, a, b);
        top = m_singleSpots.isEmpty() ? 0 : m_singleSpots.last().y();
    } else {
        top = 1;
        for (const auto& [key, daily] : perKey) {
            m_multiSeries.emplace_back(key, cumulativeFromDaily(daily, a, b));
            const QList<QPointF>& points = m_multiSeries.back().second;
            if (isOn(key) && !points.isEmpty()) top = std::max(top, points.last().y());
        }
    }
    m_maxY = std::clamp(top, 1.0, 1e12);
}

void CumulativeHoursModel::setToggle(const QString& key, bool on) {
    if (viewMode >= 1 && viewMode <= 3) togglesOf(viewMode).insert(key, on);
}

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
    for (const Line& line : visibleLines()) out.append({line.label, line.points});
    return out;
}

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
    const QString date = QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
    if (viewMode == 0) return date + QStringLiteral("\nTotal: ") + QString::number(y, 'f', 1) + QStringLiteral(" h");
    const QString label = lineLabel.isEmpty() ? QStringLiteral("Series") : lineLabel;
    return label + QLatin1Char('\n') + date + QLatin1Char('\n') + QString::number(y, 'f', 1) + QStringLiteral(" h");
}

QString CumulativeHoursModel::bottomLabel(double x) {
    const QDate d = dateAtPosition(x);
    return QStringLiteral("%1/%2").arg(d.day()).arg(d.month());
}

QString CumulativeHoursModel::leftLabel(double value) {
    const double whole = std::round(value);
    return std::abs(value - whole) <= 0.001 ? QString::number(qint64(whole)) : QString();
}
