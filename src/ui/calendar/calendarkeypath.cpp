/*
 * Builds the ordered list of stops that keyboard movement can visit and answers moves along it.
 * For each day, in date order, the constructor adds the tiles and the slots no tile covers, sorted
 * by start. position() places any stop on this list, even one taken from an earlier list, and
 * step() and nextItem() move on from there. stopAt() looks a stop up by time, and relocate() uses
 * it when an item cannot be found again. The moves and lookups return nullopt when there is
 * nowhere to go.
 */
#include "calendarkeypath.h"

#include "calendarlayoutcache.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kStopEpsilon = 1e-9;
// A tile of no length still takes the slot it starts in.
constexpr double kStopLeastSpan = 1e-6;

// Touching ends do not count as overlap: a tile from 9 to 10 covers the 9 to 10 slot but not the
// 10 to 11 one.
bool covers(const TilePlacement& t, double from, double to) {
    return t.startHour < to - kStopEpsilon && std::max(t.endHour, t.startHour + kStopLeastSpan) > from + kStopEpsilon;
}

// Start hours are left out on purpose: items compare by index and slots by their minute, within
// one date.
bool samePlace(const CalendarStop& a, const CalendarStop& b) {
    if (a.date != b.date || a.isSlot() != b.isSlot()) return false;
    return a.isSlot() ? a.slotMinute == b.slotMinute : a.itemIndex == b.itemIndex;
}

bool before(const CalendarStop& a, QDate date, double hour) {
    return a.date < date || (a.date == date && a.startHour < hour - kStopEpsilon);
}
}  // namespace

CalendarKeyPath::CalendarKeyPath(const CalendarLayoutCache& cache, const QList<QDate>& dates, double startHour,
                                 double endHour, int slotMinutes)
    : m_cache(cache) {
    QList<QDate> days = dates;
    std::sort(days.begin(), days.end());
    for (const QDate& day : std::as_const(days)) {
        const QList<TilePlacement> tiles = cache.tilesFor(day);
        QList<CalendarStop> dayStops;
        for (const TilePlacement& t : tiles) {
            CalendarStop s;
            s.date = day;
            s.startHour = t.startHour;
            s.endHour = t.endHour;
            s.itemIndex = t.itemIndex < 0 ? CalendarStop::LiveItem : t.itemIndex;
            dayStops.append(s);
        }
        if (slotMinutes > 0) {
            // Slots are counted from midnight, not from startHour: with 30-minute slots and a
            // start of 8.25, minute 495 rounds down to 480. The epsilon keeps a product just under
            // a whole minute from losing that minute.
            const int first = int(std::floor(startHour * 60.0 + kStopEpsilon)) / slotMinutes * slotMinutes;
            for (int minute = first; minute < endHour * 60.0 - kStopEpsilon; minute += slotMinutes) {
                // The first and last slots are cut to the visible hours, so the slot at minute 480
                // runs from 8.25 to 8.5 in that example, while slotMinute stays 480.
                const double from = std::max(minute / 60.0, startHour);
                const double to = std::min((minute + slotMinutes) / 60.0, endHour);
                if (to - from < kStopEpsilon) continue;
                if (std::any_of(tiles.cbegin(), tiles.cend(),
                                [&](const TilePlacement& t) { return covers(t, from, to); }))
                    continue;
                CalendarStop s;
                s.date = day;
                s.startHour = from;
                s.endHour = to;
                s.slotMinute = minute;
                dayStops.append(s);
            }
        }
        // Tiles come in the order they are laid side by side; a stable sort
        // by start keeps it among those that start together.
        std::stable_sort(dayStops.begin(), dayStops.end(), [](const CalendarStop& a, const CalendarStop& b) {
            return a.startHour < b.startHour - kStopEpsilon;
        });
        m_stops.append(dayStops);
    }
}

bool CalendarKeyPath::hasItems() const {
    return std::any_of(m_stops.cbegin(), m_stops.cend(), [](const CalendarStop& s) { return s.isItem(); });
}

// Returns the index of the same stop with exact set, or else the index where it would be inserted,
// which may be one past the end.
int CalendarKeyPath::position(const CalendarStop& from, bool* exact) const {
    for (int i = 0; i < m_stops.size(); ++i) {
        if (samePlace(m_stops[i], from)) {
            *exact = true;
            return i;
        }
    }
    *exact = false;
    int i = 0;
    while (i < m_stops.size() && before(m_stops[i], from.date, from.startHour + kStopEpsilon)) ++i;
    return i;
}

std::optional<CalendarStop> CalendarKeyPath::nextItem(const std::optional<CalendarStop>& from, bool forward) const {
    int i = 0;
    if (!from) {
        // With an empty list this gives 0 or -1, and the loop below ends at once.
        i = forward ? 0 : int(m_stops.size()) - 1;
    } else {
        bool exact = false;
        const int at = position(*from, &exact);
        i = forward ? (exact ? at + 1 : at) : at - 1;
    }
    for (; i >= 0 && i < m_stops.size(); i += forward ? 1 : -1)
        if (m_stops[i].isItem()) return m_stops[i];
    return std::nullopt;
}

std::optional<CalendarStop> CalendarKeyPath::step(const CalendarStop& from, bool forward) const {
    bool exact = false;
    const int at = position(from, &exact);
    // If the stop is gone, position() already gives the one after it, so forward adds nothing.
    // With stops at 8, 9 and 11, a lost stop at 10 has index 2: forward gives 11 and backward
    // gives 9.
    const int i = forward ? (exact ? at + 1 : at) : at - 1;
    if (i < 0 || i >= m_stops.size()) return std::nullopt;
    return m_stops[i];
}

std::optional<CalendarStop> CalendarKeyPath::stopAt(QDate date, double hour) const {
    std::optional<CalendarStop> last;
    for (const CalendarStop& s : m_stops) {
        if (s.date != date) continue;
        // The first stop ending after the hour wins, so with stops 9 to 10 and 10 to 11, hour 10
        // gives the second. Past the last end the day's last stop is returned, and a date without
        // stops gives nullopt.
        if (s.endHour > hour + kStopEpsilon) return s;
        last = s;
    }
    return last;
}

std::optional<CalendarStop> CalendarKeyPath::relocate(const CalendarStop& old,
                                                      const std::optional<CalendarItem>& oldItem) const {
    if (old.isItem() && oldItem) {
        auto matches = [&](const CalendarStop& s) {
            if (!s.isItem()) return false;
            // The live item matches only itself, and it must be settled here because it has no
            // index for the items() lookup below.
            if (old.itemIndex == CalendarStop::LiveItem || s.itemIndex == CalendarStop::LiveItem)
                return old.itemIndex == s.itemIndex;
            const CalendarItem& now = m_cache.items().at(s.itemIndex);
            // An id still finds the item after its time or subject was edited; without one, every
            // field must be equal.
            return oldItem->id ? now.id == oldItem->id : now == *oldItem;
        };
        std::optional<CalendarStop> found;
        for (const CalendarStop& s : m_stops) {
            if (!matches(s)) continue;
            // An item may have a stop on more than one day, so the old day is preferred and the
            // first other day is kept as a fallback.
            if (s.date == old.date) return s;
            if (!found) found = s;
        }
        if (found) return found;
    }
    // Slots, and items that are gone, fall back to whatever now lies at the old time.
    return stopAt(old.date, old.startHour);
}
