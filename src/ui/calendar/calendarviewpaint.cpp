// CalendarView's drawing: body, tiles, current time, ruler and header.
#include "calendarview.h"

#include "platform/applocale.h"
#include "platform/clock.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QColor kBackground(0xFF, 0xFF, 0xFF);
const QColor kBorder(0xE0, 0xE3, 0xE8);
const QColor kHourLine(0xE6, 0xE8, 0xEC);
const QColor kSlotLine(0xF2, 0xF3, 0xF6);
const QColor kNonWorkingDay(0xF8, 0xF9, 0xFB);
const QColor kTodayTint(0xF5, 0xF9, 0xFF);
const QColor kAccent(0x1A, 0x73, 0xE8);
const QColor kNowLine(0xE5, 0x39, 0x35);
const QColor kText(0x20, 0x21, 0x24);
const QColor kMutedText(0x5F, 0x63, 0x68);
// The least distance in pixels between two ruler labels, used by labelStepMinutes().
constexpr double kMinLabelSpacing = 28.0;

QLocale labelLocale() { return appLocale(); }

// Converts a date pattern in the common Unicode style ("h:mm a", "EE", "d")
// to Qt's: "a" is the AM/PM marker and E the weekday name; the rest (h, mm,
// d, MMMM, yyyy, quoted text) reads the same in both.
QString toQtPattern(const QString& pattern) {
    QString out;
    bool quoted = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        // Quotes are copied and only switch the state, so letters inside them stay as they are; a
        // doubled quote switches twice and changes nothing.
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        // Equal letters are taken as one run, so that "EE" becomes a single "ddd": "EEEE d, h:mm
        // a" turns into "dddd d, h:mm AP".
        int run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        if (!quoted && c == u'a')
            out += QStringLiteral("AP");
        else if (!quoted && c == u'E')
            out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        else
            out += QString(run, c);
        i += run;
    }
    return out;
}

QFont pixelFont(const QFont& base, int px, QFont::Weight weight) {
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    return f;
}

// Minutes between ruler labels: a multiple of the slot that leaves room for
// the text, from a set of round steps.
int labelStepMinutes(int slotMinutes, double pixelsPerHour) {
    // With 15-minute slots at 60 px per hour, 15 gives only 15 px, 20 is not a multiple of the
    // slot, and 30 gives 30 px, which is enough. slotMinutes must be above 0, as it is a divisor.
    static const int steps[] = {1, 2, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720};
    for (int step : steps) {
        if (step % slotMinutes != 0 && step >= slotMinutes) continue;
        if (step < slotMinutes) continue;
        if (pixelsPerHour * step / 60.0 >= kMinLabelSpacing) return step;
    }
    // Used when no step reaches the spacing, however close the labels then get.
    return 720;
}
}  // namespace

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The whole viewport is redrawn whatever region the event names, so each part below may paint
    // over the one before it.
    p.fillRect(viewport()->rect(), kBackground);
    const TimelineGeometry g = geometry();

    // The clip keeps scrolled tiles and the ring out of the header. The ruler comes after them to
    // cover what reaches into its strip, and the header follows once the clip is lifted.
    p.save();
    p.setClipRect(QRectF(0, g.headerHeight, g.viewportWidth, viewport()->height() - g.headerHeight));
    paintBody(p, g);  // draws the now-line under the tiles' labels
    paintKeyStop(p, g);
    paintRuler(p, g);
    p.restore();
    paintHeader(p, g);

    // Comes after paintHeader(), whose background fill would erase it; it covers the header's own
    // border line while the view has the focus.
    if (hasFocus() && g.headerHeight > 0.0) p.fillRect(QRectF(0, g.headerHeight - 2.0, g.viewportWidth, 2.0), kAccent);
}

void CalendarView::paintBody(QPainter& p, const TimelineGeometry& g) {
    const double cw = g.columnWidth();
    const double bodyTop = g.viewportYForHour(g.startHour);
    const double bodyBottom = g.viewportYForHour(g.endHour);
    const QDate today = m_controller->clock().now().date();
    const bool week = g.dates.size() > 1;

    for (int c = 0; c < g.dates.size(); ++c) {
        const QRectF column(g.columnLeft(c), bodyTop, cw, bodyBottom - bodyTop);
        // Today's tint wins over the non-working shade, so a Saturday that is today gets the tint;
        // a single day gets neither.
        if (week && g.dates[c] == today)
            p.fillRect(column, kTodayTint);
        else if (week && m_nonWorkingDays.contains(g.dates[c].dayOfWeek()))
            p.fillRect(column, kNonWorkingDay);
    }

    // Slot lines: full hours a shade darker than the slots between them.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (double hour : g.slotLineHours()) {
        // A line at 10:20 has no exact value as a fraction of an hour, so full hours are
        // recognised with a small tolerance.
        const bool fullHour = std::abs(hour - std::round(hour)) < 1e-6;
        // Whole pixels with antialiasing off keep the 1 px lines from blurring over two rows.
        const double y = std::round(g.viewportYForHour(hour));
        p.setPen(QPen(fullHour ? kHourLine : kSlotLine, 1.0));
        p.drawLine(QPointF(g.rulerWidth, y), QPointF(g.viewportWidth, y));
    }
    p.setPen(QPen(kBorder, 1.0));
    // Starts at 1 because these lines only separate neighbouring days; the ruler draws the border
    // on its own side.
    for (int c = 1; c < g.dates.size(); ++c) {
        const double x = std::round(g.columnLeft(c));
        p.drawLine(QPointF(x, bodyTop), QPointF(x, bodyBottom));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drawn before the tiles, so an item at the current time covers the line.
    paintNowLine(p, g);

    // Tiles, each clipped to its day and the visible hours.
    const double minHeight = minimumTileHeight();
    // A cell can reach above the header or below the viewport; intersecting it with this gives the
    // builder the part really in sight, which may be empty.
    const QRectF visibleBody(g.rulerWidth, g.headerHeight, g.viewportWidth - g.rulerWidth,
                             viewport()->height() - g.headerHeight);
    for (int c = 0; c < g.dates.size(); ++c) {
        // The extra minHeight at the bottom lets a short item at the end of the visible hours keep
        // its minimum height: with 20 px, one starting 5 px before the end may reach 15 px past
        // it.
        const QRectF dayRect(g.columnLeft(c) + 1.0, bodyTop, cw - 4.0, bodyBottom - bodyTop + minHeight);
        const QList<TilePlacement> tiles = m_cache.tilesFor(g.dates[c]);
        for (const TilePlacement& t : tiles) {
            const QRectF cell = g.tileRect(c, t, minHeight).adjusted(1.0, 0.0, 0.0, 0.0).intersected(dayRect);
            if (cell.isEmpty()) continue;
            CalendarTileInfo info;
            // The live item is marked by a negative index; m_cache.item() below resolves either
            // kind from the placement.
            info.live = t.itemIndex < 0;
            info.continuesBefore = t.continuesBefore;
            info.continuesAfter = t.continuesAfter;
            // Tested against the clipped cell, so the cut-off part of a tile does not react to the
            // mouse.
            info.hovered = cell.contains(m_hoverPos);
            info.visibleRect = cell.intersected(visibleBody);
            // Saved and restored around each tile, so pens, fonts or clips set by a custom builder
            // do not leak into the next one. The clip is intersected, not replaced, to keep tiles
            // out of the header.
            p.save();
            p.setClipRect(cell, Qt::IntersectClip);
            const CalendarItem& item = m_cache.item(t);
            if (m_tileBuilder)
                m_tileBuilder(p, cell, item, info);
            else
                paintDefaultCalendarTile(p, cell, item, info);
            p.restore();
        }
    }
}

void CalendarView::paintNowLine(QPainter& p, const TimelineGeometry& g) {
    const QDateTime now = m_controller->clock().now();
    const int column = int(g.dates.indexOf(now.date()));
    if (column < 0) return;
    // At the whole minute: the line moves once a minute, whenever the view
    // happens to repaint.
    const double hour = (now.time().hour() * 60 + now.time().minute()) / 60.0;
    // Outside the visible hours there is no line at all, rather than one pinned to the edge.
    if (hour < g.startHour || hour > g.endHour) return;
    const double y = g.viewportYForHour(hour);
    const double x = g.columnLeft(column);
    p.setPen(QPen(kNowLine, 2.0));
    p.drawLine(QPointF(x, y), QPointF(x + g.columnWidth(), y));
    p.setPen(Qt::NoPen);
    p.setBrush(kNowLine);
    // The dot reaches 3.5 px left of the column's edge, as its centre is 1 px inside and its
    // radius 4.5.
    p.drawEllipse(QPointF(x + 1.0, y), 4.5, 4.5);
    // Without this reset, later rounded rectangles and ellipses would be filled in red.
    p.setBrush(Qt::NoBrush);
}

void CalendarView::paintRuler(QPainter& p, const TimelineGeometry& g) {
    // A width of zero turns the ruler off.
    if (g.rulerWidth <= 0.0) return;
    const QRectF ruler(0, g.headerHeight, g.rulerWidth, viewport()->height() - g.headerHeight);
    p.fillRect(ruler, kBackground);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kBorder, 1.0));
    p.drawLine(QPointF(g.rulerWidth - 1, ruler.top()), QPointF(g.rulerWidth - 1, ruler.bottom()));
    p.setRenderHint(QPainter::Antialiasing, true);

    const QFont font = m_timeLabelFont ? *m_timeLabelFont : pixelFont(this->font(), 12, QFont::Medium);
    p.setFont(font);
    const double lineHeight = QFontMetricsF(font).height();
    const int step = labelStepMinutes(g.slotMinutes, g.pixelsPerHour());
    const QLocale locale = labelLocale();
    // Labels sit only on slot lines whose minutes since midnight are a multiple of the step: with
    // a step of 120, a view starting at 9:00 (540) has its first label at 10:00 (600).
    for (double hour : g.slotLineHours()) {
        const int minute = int(std::lround(hour * 60.0));
        if (minute % step != 0) continue;
        const double y = g.viewportYForHour(hour);
        // The closing line of a full day is minute 1440, which QTime cannot hold, so it is
        // labelled as midnight.
        const QTime time = minute >= 24 * 60 ? QTime(0, 0) : QTime(minute / 60, minute % 60);
        p.setPen(minute % 60 == 0 ? kMutedText : kMutedText.lighter(135));
        // Centred on its line, so a label level with the header's lower edge loses its upper half
        // to the clip; the text ends 12 px before the ruler's right edge.
        p.drawText(QRectF(0, y - lineHeight / 2.0, g.rulerWidth - 12.0, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                   locale.toString(time, toQtPattern(m_timeFormat)));
    }
}

void CalendarView::paintHeader(QPainter& p, const TimelineGeometry& g) {
    if (g.headerHeight <= 0.0) return;
    const QRectF header(0, 0, g.viewportWidth, g.headerHeight);
    p.fillRect(header, kBackground);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kBorder, 1.0));
    p.drawLine(QPointF(0, g.headerHeight - 1), QPointF(g.viewportWidth, g.headerHeight - 1));
    p.setRenderHint(QPainter::Antialiasing, true);

    const QDate today = m_controller->clock().now().date();
    const QLocale locale = labelLocale();
    const double cw = g.columnWidth();
    const bool week = g.dates.size() > 1;

    // One day gets its name above a long date on the left; several days get a centred name and
    // number per column. With no dates, neither layout draws anything.
    if (!week && !g.dates.isEmpty()) {
        const QDate date = g.dates.first();
        const double left = g.rulerWidth + 16.0;
        const QFont nameFont = pixelFont(font(), 13, QFont::DemiBold);
        const QFont dateFont = pixelFont(font(), 22, QFont::Bold);
        const QString name =
            locale.toString(date, m_dayNameFormat.isEmpty() ? QStringLiteral("dddd") : toQtPattern(m_dayNameFormat));
        const QString text = locale.toString(
            date, m_dayNumberFormat.isEmpty() ? QStringLiteral("d MMMM yyyy") : toQtPattern(m_dayNumberFormat));
        const double nameH = QFontMetricsF(nameFont).height();
        const double dateH = QFontMetricsF(dateFont).height();
        // Centres the two text rows and the 2 px between them: an 80 px header with rows of 16 and
        // 26 px starts at 18 and ends at 62, leaving 18 on both sides.
        const double top = (g.headerHeight - nameH - dateH - 2.0) / 2.0;
        p.setFont(nameFont);
        p.setPen(date == today ? kAccent : kMutedText);
        p.drawText(QRectF(left, top, g.viewportWidth - left, nameH), Qt::AlignLeft | Qt::AlignVCenter, name.toUpper());
        p.setFont(dateFont);
        p.setPen(kText);
        const QRectF dateRect(left, top + nameH + 2.0, g.viewportWidth - left, dateH);
        p.drawText(dateRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        if (date == today) {
            const QFont chipFont = pixelFont(font(), 11, QFont::DemiBold);
            const QFontMetricsF chipMetrics(chipFont);
            const QString chip = QStringLiteral("Today");
            // Measured in the date's font, not the chip's, so that the chip starts 12 px after the
            // end of the date.
            const double textW = QFontMetricsF(dateFont).horizontalAdvance(text);
            // The chip is 20 px high around the date's middle line, with 8 px of padding on each
            // side of its text.
            const QRectF chipRect(left + textW + 12.0, dateRect.center().y() - 10.0,
                                  chipMetrics.horizontalAdvance(chip) + 16.0, 20.0);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawRoundedRect(chipRect, 10.0, 10.0);
            p.setBrush(Qt::NoBrush);
            p.setFont(chipFont);
            p.setPen(Qt::white);
            p.drawText(chipRect, Qt::AlignCenter, chip);
        }
        return;
    }

    const QFont nameFont = pixelFont(font(), 12, QFont::DemiBold);
    const QFont numberFont = pixelFont(font(), 20, QFont::Bold);
    const double nameH = QFontMetricsF(nameFont).height();
    const double circle = 36.0;
    const double top = (g.headerHeight - nameH - circle - 2.0) / 2.0;
    for (int c = 0; c < g.dates.size(); ++c) {
        const QDate date = g.dates[c];
        const double x = g.columnLeft(c);
        const bool isToday = date == today;
        // Non-working days get paler text; today's colours take precedence over that below.
        const bool off = m_nonWorkingDays.contains(date.dayOfWeek());
        p.setFont(nameFont);
        p.setPen(isToday ? kAccent : (off ? kMutedText.lighter(130) : kMutedText));
        const QString name =
            locale.toString(date, m_dayNameFormat.isEmpty() ? QStringLiteral("ddd") : toQtPattern(m_dayNameFormat));
        p.drawText(QRectF(x, top, cw, nameH), Qt::AlignCenter, name.toUpper());
        // A fixed square centred in the column, so numbers line up with or without the circle: a
        // 100 px column at x = 90 puts it from 122 to 158.
        const QRectF numberRect(x + (cw - circle) / 2.0, top + nameH + 2.0, circle, circle);
        if (isToday) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(numberRect);
            // The brush is cleared at once, so that it does not fill shapes drawn later.
            p.setBrush(Qt::NoBrush);
        }
        p.setFont(numberFont);
        p.setPen(isToday ? QColor(Qt::white) : (off ? kMutedText : kText));
        const QString number =
            locale.toString(date, m_dayNumberFormat.isEmpty() ? QStringLiteral("d") : toQtPattern(m_dayNumberFormat));
        p.drawText(numberRect, Qt::AlignCenter, number);
        if (c > 0) {
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(kBorder, 1.0));
            // Rounded just as in paintBody(), so this 12 px tick meets the line between the days
            // below it without a step.
            const double lx = std::round(x);
            p.drawLine(QPointF(lx, g.headerHeight - 12.0), QPointF(lx, g.headerHeight));
            p.setRenderHint(QPainter::Antialiasing, true);
        }
    }
}
