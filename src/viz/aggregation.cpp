/*
 * Sums time entries into stacks of labelled, coloured segments per day, week or month, and sums
 * those stacks into a legend. For the stacks, SegmentNumbers gives each selected entry a number,
 * addByDay cuts the entry at local midnights and adds the minutes under that number to a bucket,
 * and segmentsFromMap turns each bucket into sorted segments. Buckets hold bare numbers, so the
 * SegmentNumbers that filled them must also be the one passed to toMap. splitIntoDayMinutes is
 * separate and cuts a single span.
 */
#include "aggregation.h"

#include "hsl.h"
#include "platform/daypieces.h"

#include <QTime>
#include <algorithm>
#include <cmath>

DayMinutes splitIntoDayMinutes(const QDateTime& from, const QDateTime& to) {
    const LocalTime& zone = LocalTime::system();
    DayMinutes out;
    forEachLocalDayPiece(zone, Instant(from).ms, Instant(to).ms, [&](const QDate& day, qint64 start, qint64 end) {
        // Only the first piece can begin in mid-day, so its day start is looked up; later pieces
        // begin at a day boundary already. A span from 22:30 to 01:15 gives 90 minutes under the
        // first midnight and 75 under the next.
        const qint64 dayStart = out.empty() ? zone.dayStart(day) : start;
        const double minutes = pieceMinutes(start, end);
        if (!out.empty() && Instant(out.back().first).ms == dayStart)
            out.back().second += minutes;
        else
            out.emplace_back(Instant(dayStart).toDateTime(), minutes);
    });
    return out;
}

// Works through two maps. m_byIds remembers the answer for the exact ids, including -1 for
// left-out entries, while m_byKey holds the ids cut down to the detail level. At task level, ids
// (3, 5, 7) and (3, 6, 8) are two entries in m_byIds but share the key (3, NoId, NoId) and so one
// segment number.
int SegmentNumbers::ofIds(const EntryRow& e) {
    const Ids ids{e.task, e.subTask, e.activity};
    if (const auto it = m_byIds.find(ids); it != m_byIds.end()) return it->second;
    int n = -1;
    // Selection looks at the entry's activity at every detail level, so it has to come before the
    // activity is dropped from the key.
    if (m_includeNotClassified ||
        m_lookups.activityLabel(m_scan.id(e.task), m_scan.id(e.activity)).trimmed().toLower() !=
            TaskCategory::NotClassified.toLower()) {
        const Ids key{e.task, m_level == VizDetailLevel::task ? EntryScan::NoId : e.subTask,
                      m_level == VizDetailLevel::taskSubtaskActivity ? e.activity : EntryScan::NoId};
        // The new number is the index the key is about to get in m_keys, so each added number must
        // be followed by exactly one push_back.
        const auto [it, added] = m_byKey.try_emplace(key, int(m_keys.size()));
        if (added) {
            SegmentKey k;
            k.taskId = m_scan.id(e.task);
            if (m_level != VizDetailLevel::task && e.subTask != EntryScan::NoId) k.subTaskId = m_scan.id(e.subTask);
            if (m_level == VizDetailLevel::taskSubtaskActivity) k.activityId = m_scan.id(e.activity);
            m_keys.push_back(std::move(k));
        }
        n = it->second;
    }
    m_byIds.emplace(ids, n);
    return n;
}

namespace {
// Adds the minutes of each entry's part inside [from, to) to the bucket its
// local day falls in; bucketOf(day) < 0 or past the end drops the piece.
template <class BucketOf>
void addByDay(const EntryScan& entries, SegmentNumbers& numbers, qint64 from, qint64 to,
              std::vector<NumberedMinutes>& buckets, BucketOf&& bucketOf) {
    LocalDayPieces pieces(LocalTime::system());
    // Entries come about in start order: the last day's bucket is kept.
    QDate lastDay;
    qint64 lastBucket = -1;
    forEachSelected(entries, numbers, from, to, [&](int segment, qint64 s, qint64 end) {
        pieces.forEach(s, end, [&](const QDate& day, qint64 a, qint64 b) {
            // lastDay starts as a null date, which differs from any real day, so the first piece
            // always asks bucketOf.
            if (day != lastDay) {
                lastDay = day;
                lastBucket = bucketOf(day);
            }
            const qint64 i = lastBucket;
            if (i >= 0 && i < qint64(buckets.size())) buckets[size_t(i)].add(segment, pieceMinutes(a, b));
        });
    });
}
}  // namespace

QList<DayStack> buildDailyStacks(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                                 const Lookups& lookups, const QDateTime& rangeStart, const QDateTime& rangeEnd) {
    // Days are addressed by their offset from the first day, so each piece
    // finds its map directly.
    const LocalTime& zone = LocalTime::system();
    SegmentNumbers numbers(entries, level, includeNotClassified, lookups);
    const qint64 end = Instant(rangeEnd).ms;
    const QDate first = zone.dateOf(Instant(rangeStart));
    QList<QDate> days;
    // Steps by calendar date rather than by 24 hours, so days with a clock change still count
    // once. The end is exclusive: midnight on 1 March to midnight on 4 March gives three days, at
    // offsets 0 to 2. Days without entries keep their place as empty stacks.
    for (QDate d = first; zone.dayStart(d) < end; d = d.addDays(1)) days.append(d);
    std::vector<NumberedMinutes> maps(size_t(days.size()));
    addByDay(entries, numbers, Instant(rangeStart).ms, end, maps, [&](const QDate& day) { return first.daysTo(day); });

    QList<DayStack> out;
    out.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        DayStack stack;
        stack.day = localMidnight(days[i]);
        stack.segments = segmentsFromMap(level, lookups, maps[size_t(i)].toMap(numbers));
        for (const Segment& s : stack.segments) stack.totalMinutes += s.minutes;
        out.append(std::move(stack));
    }
    return out;
}

namespace {
// Index of the period holding date d, counted from the period starting on first.
qint64 periodIndex(const QDate& first, const QDate& d, VizPeriod period) {
    if (period == VizPeriod::week) {
        // The sign is tested before dividing because integer division truncates toward zero: -3 /
        // 7 is 0 and would put an earlier day into the first week. Days 0 to 6 give 0, day 7 gives
        // 1.
        const qint64 days = first.daysTo(d);
        return days >= 0 ? days / 7 : -1;
    }
    // From November 2023 to February 2024 this is 12 + (2 - 11) = 3.
    return qint64(d.year() - first.year()) * 12 + (d.month() - first.month());
}
}  // namespace

QList<PeriodStack> buildPeriodStacks(const EntryScan& entries, VizDetailLevel level, bool includeNotClassified,
                                     const Lookups& lookups, VizPeriod period, const QDateTime& rangeStart,
                                     const QDateTime& rangeEnd) {
    const QDateTime firstStart = periodStartOf(rangeStart, period);
    // The range end is exclusive, so the last period is that of the day before it. A range ending
    // at midnight on 1 March ends with February and gets no empty March stack.
    const QDateTime lastStart = periodStartOf(localMidnight(localDateOf(rangeEnd).addDays(-1)), period);
    QList<QDateTime> starts;
    for (QDateTime p = firstStart; !(lastStart < p); p = addPeriod(p, period)) starts.append(p);
    // Indexes count from the start of the first period, not from rangeStart; otherwise a range
    // starting on a Wednesday would have its weeks turn over on Wednesdays.
    const QDate first = localDateOf(firstStart);
    std::vector<NumberedMinutes> maps(size_t(starts.size()));
    SegmentNumbers numbers(entries, level, includeNotClassified, lookups);
    // Entries are still clipped to the range itself, so a first or last period that is only partly
    // inside it counts just the minutes within.
    addByDay(entries, numbers, Instant(rangeStart).ms, Instant(rangeEnd).ms, maps,
             [&](const QDate& day) { return periodIndex(first, day, period); });

    QList<PeriodStack> out;
    out.reserve(starts.size());
    for (qsizetype i = 0; i < starts.size(); ++i) {
        PeriodStack stack;
        stack.periodStart = starts[i];
        stack.period = period;
        stack.segments = segmentsFromMap(level, lookups, maps[size_t(i)].toMap(numbers));
        for (const Segment& s : stack.segments) stack.totalMinutes += s.minutes;
        out.append(std::move(stack));
    }
    return out;
}

QList<Segment> segmentsFromMap(VizDetailLevel level, const Lookups& lookups, const SegmentMinutes& map) {
    static const QString bullet = QStringLiteral(" \u2022 ");
    QList<Segment> out;
    out.reserve(qsizetype(map.items().size()));
    for (const auto& [key, minutes] : map.items()) {
        if (minutes <= 0) continue;
        const TaskCategory* task = lookups.task(key.taskId);
        Segment seg;
        seg.label = task ? task->name : QStringLiteral("Unknown task");
        seg.color = task ? task->color : UnknownTaskColor;
        seg.minutes = minutes;
        if (level != VizDetailLevel::task) {
            const auto name = lookups.subTaskName(key.taskId, key.subTaskId);
            if (name && !name->trimmed().isEmpty()) {
                seg.label += bullet + *name;
                // The seed is made of ids, not names, so renaming a sub-task leaves its shade
                // alone.
                seg.color = variantColor(seg.color, key.taskId + QLatin1Char('|') + *key.subTaskId);
            }
        }
        if (level == VizDetailLevel::taskSubtaskActivity) {
            const QString act = lookups.activityLabel(key.taskId, key.activityId);
            if (!act.trimmed().isEmpty() && act != TaskCategory::NotClassified) {
                seg.label += bullet + act;
                // Shades the colour already varied for the sub-task, so the steps build on each
                // other. An activity reading "Not Classified" skips this and keeps the label and
                // colour reached so far.
                seg.color = variantColor(seg.color, key.taskId + QLatin1Char('|') +
                                                        key.subTaskId.value_or(QStringLiteral("null")) +
                                                        QLatin1Char('|') + key.activityId.value_or(QString()));
            }
        }
        out.append(std::move(seg));
    }
    std::stable_sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) { return a.minutes > b.minutes; });
    return out;
}

namespace {
// SplitMix64: small, fast and fully specified, so a seed gives the same
// numbers with every compiler and standard library.
class SplitMix64 {
public:
    explicit SplitMix64(quint64 seed) : m_state(seed) {}
    // The state only moves on by a constant, and the mixing is done on the copy z. A zero seed, as
    // an empty text gives, therefore still yields varied numbers.
    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1) from the top 53 bits.
    double nextReal() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    quint64 m_state;
};
}  // namespace

quint32 variantColor(quint32 base, const QString& seed) {
    Hsl hsl = toHsl(base);
    quint64 hash = 0;  // unsigned arithmetic wraps exactly like the signed 64-bit rule
    // For "ab" this gives 97 * 31 + 98 = 3105.
    for (const QChar c : seed) hash = hash * 31u + c.unicode();
    SplitMix64 gen(hash);
    // The order of the two draws is part of the result: swapping them would change the shades.
    const double r1 = gen.nextReal();
    const double r2 = gen.nextReal();
    // Lightness moves by up to 0.18 either way, so 0.5 lands between 0.32 and 0.68. Saturation is
    // scaled by 0.85 to 1.15. The clamps keep shades away from black, white and grey; a base with
    // no saturation comes out at 0.35.
    hsl.lightness = std::clamp(hsl.lightness + (r1 * 0.36 - 0.18), 0.2, 0.85);
    hsl.saturation = std::clamp(hsl.saturation * (r2 * 0.3 + 0.85), 0.35, 0.95);
    return fromHsl(hsl);
}

namespace {
// Groups by label text, so segments of different tasks that read the same share one legend row.
// The index stores positions in acc, which hold only while acc is appended to; sorting makes them
// stale, so it comes after the last lookup.
template <class Stack>
QList<LegendItem> legendOf(const QList<Stack>& stacks) {
    struct Acc {
        QString label;
        quint32 color;
        double minutes;
    };
    std::vector<Acc> acc;
    QHash<QString, size_t> index;
    for (const Stack& stack : stacks) {
        for (const Segment& s : stack.segments) {
            auto it = index.constFind(s.label);
            if (it == index.constEnd()) {
                index.insert(s.label, acc.size());
                acc.push_back({s.label, s.color, s.minutes});
            } else {
                acc[*it].minutes += s.minutes;
            }
        }
    }
    std::stable_sort(acc.begin(), acc.end(), [](const Acc& a, const Acc& b) { return a.minutes > b.minutes; });
    QList<LegendItem> out;
    for (size_t i = 0; i < acc.size() && i < 14; ++i) out.append(LegendItem{acc[i].label, acc[i].color});
    return out;
}
}  // namespace

QList<LegendItem> legendFrom(const QList<DayStack>& stacks) { return legendOf(stacks); }
QList<LegendItem> legendFrom(const QList<PeriodStack>& stacks) { return legendOf(stacks); }
