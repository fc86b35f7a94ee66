// Opens the day calendar over a store directory, for looking at it by hand:
//   time_calendar_check DIR [--at HH:MM] [--record] [--open picker|manual|edit|range|menu|leave|more]
// An empty directory gets a small catalogue and today's entries first.
#include "time/recordingcontroller.h"
#include "time/taskentrydialog.h"
#include "time/timemanagementcalendarpage.h"

#include "model/appointmentmodel.h"
#include "model/recordtypes.h"
#include "model/taskcategory.h"
#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/urlopener.h"
#include "store/storemanager.h"
#include "ui/appcontext.h"
#include "ui/calendar/calendarview.h"
#include "ui/page.h"
#include "ui/screenstack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QMainWindow>
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {
// The system clock moved to a chosen time of day, still ticking.
struct ShiftedClock : Clock {
    // Milliseconds added to the system time; negative when the chosen time is earlier than the
    // real one, and 0 leaves the clock as it is.
    qint64 offsetMs = 0;
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
};

// Reports each address as not opened, so trying out the page never starts a browser.
struct NoUrls : UrlOpener {
    bool open(const QUrl&) override { return false; }
};
// Both calls return no path at once, so no native file window appears.
struct NoFiles : FileDialogs {
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
};

// Fills the store only when it has no tasks, so a second run on the same directory adds no
// duplicates. Existing entries are not looked at. Both boxes must already be open.
void seed(StoreManager& stores, const QDateTime& now) {
    auto tasks = stores.typed<TaskCategory>("taskCategories");
    auto entries = stores.typed<AppointmentModel>("appointmentsBox");
    if (tasks.isNotEmpty()) return;
    struct Spec {
        const char* name;
        quint32 color;
        QStringList subs;
        QStringList acts;
    };
    const QList<Spec> specs{
        {"Research", 0xFF5C6BC0, {"Grant X", "Literature"}, {"Writing", "Reading", "Analysis"}},
        {"Teaching", 0xFF26A69A, {"Lecture prep"}, {"Lecturing", "Grading"}},
        {"Admin", 0xFFFFCA28, {}, {"Email", "Meetings"}},
        {"Development", 0xFFEF5350, {"Backend", "UI"}, {"Coding", "Review", "Testing", "Design", "Docs"}},
    };
    // Kept in the order of the specs so that the entries below can name a task by its index and
    // use the ids the created objects carry.
    QList<std::shared_ptr<TaskCategory>> made;
    for (int i = 0; i < specs.size(); ++i) {
        QList<SubTaskItem> subs;
        for (const QString& s : specs[i].subs) subs.append(SubTaskItem(s));
        QList<ActivityTag> acts;
        for (const QString& a : specs[i].acts) acts.append(ActivityTag(a));
        auto t = std::make_shared<TaskCategory>(QString::fromLatin1(specs[i].name), std::nullopt, specs[i].color, subs,
                                                acts, 0);
        tasks.add(t);
        made.append(t);
    }
    const QDate today = now.date();
    // The last three numbers are indices into the tasks, the task's sub-tasks and its activities,
    // with -1 for no sub-task; the others are not range-checked. The activity numbers count on the
    // task holding one activity ahead of the names listed above: Admin lists two names but is used
    // with index 2, and "Coding", first in its list, is activity 1 in the --record branch.
    auto add = [&](QDate d, QTime from, int minutes, int task, int sub, int act) {
        const auto& t = made[task];
        const QDateTime s(d, from);
        entries.add(std::make_shared<AppointmentModel>(
            s, s.addSecs(minutes * 60), t->id, sub >= 0 ? std::optional<QString>(t->subTasks[sub].id) : std::nullopt,
            t->activities[act].id));
    };
    for (int back = 0; back < 3; ++back) {
        const QDate d = today.addDays(-back);
        add(d, QTime(8, 30), 45, 2, -1, 1);
        add(d, QTime(9, 15), 105, 0, 0, 1);
        add(d, QTime(11, 0), 60, 1, 0, 2);
        add(d, QTime(12, 30), 30, 2, -1, 2);
        // Runs from 13:00 to 15:30 and so overlaps the next entry, 14:00 to 14:40, which gives the
        // calendar two items to show at the same time.
        add(d, QTime(13, 0), 150, 3, 1, 1);
        add(d, QTime(14, 0), 40, 0, 1, 2);
        add(d, QTime(15, 45), 75, 3, 0, 0);
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    theme::apply(app);
    const QStringList args = app.arguments();
    // The directory must come first, since args[1] is used as the store path whatever it contains.
    if (args.size() < 2) {
        qWarning("usage: time_calendar_check DIR [--at HH:MM] [--record] [--open WHAT]");
        return 2;
    }
    ShiftedClock clock;
    if (const int at = int(args.indexOf("--at")); at > 0 && at + 1 < args.size()) {
        const QDateTime now = QDateTime::currentDateTime();
        // The difference is taken once, at start. At 15:00, --at 09:30 gives -5.5 hours, or
        // -19,800,000 ms, and the clock runs on from there.
        clock.offsetMs = now.msecsTo(QDateTime(now.date(), QTime::fromString(args[at + 1], "HH:mm")));
    }
    RecordingController::instance().setClock(&clock);
    NoUrls urls;
    NoFiles files;
    StoreManager stores(args[1]);
    // The order matters: record types are registered, then the boxes are opened, and only then
    // does seed() read and fill them.
    registerRecordTypes(stores.registry());
    stores.openTyped<TaskCategory>("taskCategories");
    stores.openTyped<AppointmentModel>("appointmentsBox");
    seed(stores, clock.now());
    // Comes after setClock(), so the controller already has the shifted clock. It may leave a
    // recording running, which is why --record checks isRecording() first.
    RecordingController::instance().resumeFrom(stores.directory());
    AppContext ctx{stores, clock, urls, files, RecordingController::instance()};

    // Declared after the stores, clock and context, so the window and the pages in it are
    // destroyed before the objects they use.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plum Wick's Time Management App"));
    auto* stack = new ScreenStack(&window);
    // A blank page lies under the calendar, so --open leave has somewhere to go back to.
    stack->push(new Page());
    auto* page = new TimeManagementCalendarPage(ctx);
    stack->push(page);
    window.setCentralWidget(stack);
    window.resize(1280, 770);
    window.show();

    const int openAt = int(args.indexOf("--open"));
    const QString what = openAt > 0 && openAt + 1 < args.size() ? args[openAt + 1] : QString();
    // The delay lets the window appear first, since the menu is placed by the button's position on
    // screen. With the page as context object, the call is dropped if the page is gone. The locals
    // captured by reference live until exec() returns.
    QTimer::singleShot(300, page, [&, page] {
        if (args.contains("--record") && !RecordingController::instance().isRecording()) {
            // Index 3 counts on the seeded catalogue, where the fourth task is Development with
            // "UI" as its second sub-task.
            const auto& tasks = page->workingSet().tasks;
            RecordingController::instance().start(tasks[3]->id, tasks[3]->subTasks[1].id, tasks[3]->activities[1].id,
                                                  "Development \u2022 UI \u2022 Coding", tasks[3]->color);
        }
        if (what.startsWith("window")) {
            // --open windowN: the Nth item of the time window menu.
            const auto actions = page->windowMenu()->actions();
            QList<QAction*> items;
            for (QAction* a : actions)
                if (!a->isSeparator()) items.append(a);
            // mid(6) cuts off the word "window", so "window2" triggers the third item, counting
            // from 0 without separators.
            items.value(what.mid(6).toInt())->trigger();
        }
        if (what == "picker") page->selectTaskAndStart();
        // "more" starts from the same dialog as "manual" and goes on with it in the last branch.
        if (what == "manual" || what == "more") page->manualAddFromButton();
        if (what == "range") page->showCustomTimeRange();
        if (what == "leave") page->requestBack();
        if (what == "menu") {
            QToolButton* b = page->titleAction(TimeManagementCalendarPage::TitleAction::TimeWindow);
            page->windowMenu()->popup(b->mapToGlobal(QPoint(0, b->height())));
        }
        if (what == "edit") {
            const auto& items = page->workingSet().appointments;
            for (const auto& item : items)
                if (item->id && item->start.date() == clock.now().date()) {
                    // Builds the hit that a tap on the item would produce and hands it to the
                    // page, so no mouse position has to be worked out. Only the first item of
                    // today that has an id is used.
                    CalendarHit hit;
                    hit.kind = CalendarHitKind::Item;
                    hit.items = {CalendarItem{item->start, item->end, item->subject, item->color,
                                              item->id, item->notes}};
                    hit.dateTime = item->start;
                    page->handleCalendarTap(hit);
                    break;
                }
        }
        if (what == "more") {
            // The cast gives null when no dialog or one of another type is open, and the step is
            // then skipped.
            if (auto* d = qobject_cast<TaskEntryDialog*>(page->activeDialog())) {
                d->selection().chooseTask(page->workingSet().tasks[3]->id);
                d->redraw();
                // The chooser opens a little later, after the redraw with the new task. The timer
                // belongs to the dialog, so closing the dialog cancels it.
                QTimer::singleShot(200, d, [d] { d->openActivityChooser(); });
            }
        }
    });
    // The value is in milliseconds and must leave time for the steps above: with 1000, the --open
    // action at 300 has about 700 left to be seen. Text that is not a number counts as 0 and ends
    // the program almost at once.
    if (const int q = int(args.indexOf("--quit-after")); q > 0 && q + 1 < args.size())
        QTimer::singleShot(args[q + 1].toInt(), &app, &QApplication::quit);
    return app.exec();
}
