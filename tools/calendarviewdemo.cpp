// Shows the calendar view with sample items, for looking at it by hand.
//   calendar_view_demo [--week] [--now 2026-12-16T10:40] [--hours 7 19]
//                      [--slot 30 60] [--scroll 8]
#include "ui/calendar/calendarview.h"

#include "platform/clock.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
// The end is worked out from the start, so 8:00 with 90 minutes ends at 9:30. The last two fields,
// an optional and a string, stay empty for every sample item.
CalendarItem item(const QDateTime& start, int minutes, const QString& subject, QRgb color) {
    return CalendarItem{start, start.addSecs(minutes * 60), subject, color, std::nullopt, QString()};
}
}  // namespace

// Options are read first, because the clock, the controller and the sample dates all derive from
// them. The view is then built on the controller and the data source, and a timer keeps the clock
// and the live item moving until the window closes.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QDateTime now(QDate(2026, 12, 16), QTime(10, 40));
    bool week = false;
    double startHour = 7.0, endHour = 19.0, scroll = -1.0;
    int slotMinutes = 30;
    double slotHeight = 48.0;
    // An option counts only when all its values follow it. A lone "--hours 7" at the end matches
    // no branch and is skipped without a message, as is any unknown word. Each ++i steps over a
    // value so that it isn't read as an option.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--week")
            week = true;
        else if (args[i] == "--now" && i + 1 < args.size())
            now = QDateTime::fromString(args[++i], Qt::ISODate);
        else if (args[i] == "--hours" && i + 2 < args.size()) {
            // Hours may be fractions, such as 7.5 for 7:30. Text that isn't a number becomes 0.
            startHour = args[++i].toDouble();
            endHour = args[++i].toDouble();
        } else if (args[i] == "--slot" && i + 2 < args.size()) {
            slotMinutes = args[++i].toInt();
            slotHeight = args[++i].toDouble();
        } else if (args[i] == "--scroll" && i + 1 < args.size())
            scroll = args[++i].toDouble();
    }
    ManualClock clock(now);
    CalendarController controller(clock);
    controller.setViewKind(week ? CalendarViewKind::Week : CalendarViewKind::Day);
    controller.setVisibleHours(startHour, endHour);
    controller.setSlotMinutes(slotMinutes);
    controller.setSlotHeight(slotHeight);
    controller.setDisplayDate(now);

    const QDate d = now.date();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. The default date is a Wednesday (3), so
    // two days are taken off and the result is 14 December.
    const QDate monday = d.addDays(1 - d.dayOfWeek());
    auto at = [](QDate day, int h, int m) { return QDateTime(day, QTime(h, m)); };
    // The times are picked to collide: from 9:00 to 9:30 three items run at once, and the 14:00
    // call lies inside the 13:15 to 15:45 block. "Release night" starts the day before and crosses
    // midnight, ending at 2:00.
    CalendarItems items{
        item(at(d, 8, 0), 90, "Client Work • Design review • “Homepage”", 0xFF3F51B5),
        item(at(d, 8, 30), 60, "Email", 0xFFFFC107),
        item(at(d, 9, 0), 45, "Standup", 0xFF4CAF50),
        item(at(d, 10, 0), 25, "Admin • Invoices", 0xFFE0E0E0),
        item(at(d, 12, 0), 60, "Lunch", 0xFF80CBC4),
        item(at(d, 13, 15), 150, "Deep work • Calendar component", 0xFF7E57C2),
        item(at(d, 14, 0), 30, "Call with Sam", 0xFFFF7043),
        item(at(d.addDays(-1), 22, 0), 240, "Release night", 0xFF455A64),
        item(at(monday, 9, 0), 120, "Planning", 0xFF26A69A),
        item(at(monday.addDays(1), 11, 0), 90, "Research • Reading", 0xFFAB47BC),
        item(at(monday.addDays(3), 7, 30), 60, "Gym", 0xFFEF5350),
        item(at(monday.addDays(3), 15, 0), 120, "Writing", 0xFF42A5F5),
        item(at(monday.addDays(4), 16, 0), 60, "Review", 0xFFFFEB3B),
        item(at(monday.addDays(5), 10, 0), 180, "Garden", 0xFF8BC34A),
    };
    CalendarDataSource source;
    source.setItems(items);
    // The live item: started 25 minutes ago, ending five seconds ahead of now.
    CalendarItem live = item(now.addSecs(-25 * 60), 25, "Plum Wick • Coding", 0xFFF06292);
    // Replaces the end that item() set, which was exactly now.
    live.end = now.addSecs(5);
    source.setLiveItem(live);

    CalendarView view(&controller, &source);
    view.setWindowTitle("Calendar view");
    view.resize(1280, 800);
    QObject::connect(&view, &CalendarView::tapped, [](const CalendarHit& hit) {
        std::printf("tap kind=%d at %s items=%d\n", int(hit.kind), qPrintable(hit.dateTime.toString(Qt::ISODate)),
                    int(hit.items.size()));
        // Output to a pipe or file is buffered, so without the flush a tap would not show up there
        // at once.
        std::fflush(stdout);
    });
    QObject::connect(&view, &CalendarView::longPressed, [](const CalendarHit& hit) {
        std::printf("long press kind=%d at %s items=%d\n", int(hit.kind),
                    qPrintable(hit.dateTime.toString(Qt::ISODate)), int(hit.items.size()));
        std::fflush(stdout);
    });
    QTimer tick;
    // The lambda holds references to clock, live and source. They are declared before the timer,
    // so they outlive it.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The step equals the timer interval, so the demo clock runs at about real speed from the
        // chosen time. It must move before the end is computed, or the live item would trail by
        // one tick.
        clock.advanceMs(500);
        live.end = clock.now().addSecs(5);
        source.setLiveItem(live);
    });
    tick.start(500);
    view.show();
    // The default of -1 means no scrolling was asked for, while 0 is a real value and still
    // scrolls.
    if (scroll >= 0) view.scrollToTime(scroll);
    return app.exec();
}
