// Manual check, not a test: opens the task settings screen in a screen stack
// over a seeded store folder, and optionally one of its dialogs or screens,
// so it can be looked at (e.g. under the screenshot tool).
//
//   taskscheck [--dir DIR] [--show WHAT]
//   WHAT: list expanded add-task rename-task add-subtask rename-subtask
//         add-activity rename-activity delete-task delete-subtask
//         delete-activity reorder-tasks reorder-subtasks reorder-activities
//         color pin-limit failed
#include "model/recordtypes.h"
#include "model/storenames.h"
#include "platform/clock.h"
#include "platform/filedialogs.h"
#include "platform/urlopener.h"
#include "store/storemanager.h"
#include "tasks/colorpickerdialog.h"
#include "tasks/renametaskdialog.h"
#include "tasks/reorderactivitiespage.h"
#include "tasks/reordersubtaskspage.h"
#include "tasks/reordertaskspage.h"
#include "tasks/taskcatalogeditor.h"
#include "tasks/tasksettingspage.h"
#include "time/recordingcontroller.h"
#include "ui/appcontext.h"
#include "ui/screenstack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

namespace {
class NoUrls : public UrlOpener {
public:
    bool open(const QUrl&) override { return false; }
};
class NoFiles : public FileDialogs {
public:
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const QString&, const QString&) override { return std::nullopt; }
};

// Fills an empty task store in two passes: all tasks are added first, then fetched again in
// display order to receive colors, sub-tasks, activities and pins. The second pass pairs tasks[i]
// with demo[i], so it relies on the display order matching the order of adding.
void seed(StoreManager& stores) {
    TaskCatalogEditor e(stores.openTyped<TaskCategory>(storenames::TaskCategories));
    // A folder that already holds tasks is left as it is, so repeated runs with the same --dir
    // don't add the demo tasks again.
    if (e.store().isNotEmpty()) return;
    struct Demo { const char* name; quint32 color; QStringList subs; QStringList acts; int pinned; };
    const QList<Demo> demo{
        {"Teaching", 0xFF2196F3, {"PSY6805", "PSY4010 Lab", "Guest lecture"}, {"Lecturing", "Marking", "Student comms", "Preparation"}, 2},
        {"Research", 0xFF43A047, {"Grant: Sleep & memory", "Paper revisions"}, {"Writing", "Data analysis", "Reading"}, 1},
        {"Supervision", 0xFFFB8C00, {}, {"PhD meetings"}, 0},
        {"Media", 0xFF8E24AA, {"Podcast"}, {}, 0},
    };
    for (const Demo& d : demo) e.addTask(QString::fromUtf8(d.name));
    const auto tasks = e.arrangeForDisplay();
    for (int i = 0; i < demo.size(); ++i) {
        e.setTaskColor(tasks[i], demo[i].color);
        for (const QString& s : demo[i].subs) e.addSubTask(tasks[i], s);
        for (const QString& a : demo[i].acts) e.addActivity(tasks[i], a);
        // Pins go to positions 1 up to the count, so position 0 is never touched: a count of 2
        // toggles positions 1 and 2, and a count of 0 toggles none. Since the call is a toggle,
        // each position may be visited only once.
        for (int p = 1; p <= demo[i].pinned; ++p) e.togglePin(tasks[i], p);
    }
}
}  // namespace

// The store is prepared before the page is built, and the requested dialog is opened from a timer
// once the event loop runs. Everything the timer's lambda refers to is local to main and lives
// until exec() returns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    theme::apply(app);
    QCommandLineParser parser;
    parser.addOption({"dir", "Store folder (a temporary one when absent).", "dir"});
    parser.addOption({"show", "What to open after loading.", "what", "list"});
    parser.process(app);

    QTemporaryDir temp;
    const QString dir = parser.isSet("dir") ? parser.value("dir") : temp.path();
    StoreManager stores(dir);
    registerRecordTypes(stores.registry());
    const QString what = parser.value("show");
    // Declared outside the branch so that the second manager lives until main ends and doesn't
    // release the store before the page tries to load.
    std::unique_ptr<StoreManager> blocker;
    // Another manager on the same folder opens the task store first, to get in the way of the
    // page's own load. Seeding is skipped here because it would open that store through the main
    // manager.
    if (what == "failed") {
        blocker = std::make_unique<StoreManager>(dir);
        registerRecordTypes(blocker->registry());
        blocker->open(storenames::TaskCategories);
    } else {
        seed(stores);
    }
    SystemClock clock;
    NoUrls urls;
    NoFiles files;
    RecordingController recorder(&clock);
    AppContext ctx{stores, clock, urls, files, recorder};

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plum Wick's Time Management App"));
    auto* stack = new ScreenStack;
    // An empty page goes underneath, so the settings page is the second screen on the stack and
    // not its root.
    stack->push(new Page(QString()));
    auto* page = new TaskSettingsPage(ctx);
    stack->push(page);
    window.setCentralWidget(stack);
    window.resize(1280, 800);
    window.show();

    // The delay gives the page time to load. Passing page as the context object cancels the call
    // if the page is destroyed first.
    QTimer::singleShot(300, page, [&, page] {
        // When loading failed there are no tasks to work on, so the screen stays as it is.
        if (!page->isLoaded()) return;
        const auto tasks = page->editor().arrangeForDisplay();
        // first() needs at least one task, which seeding provides for a new folder. The dialogs
        // below are given this key and not the task itself.
        const StoreKey first = tasks.first()->key();
        // "expanded" has no branch of its own below, because this line already does its work. An
        // unknown word ends up the same way.
        if (what != "list" && what != "reorder-tasks") page->setExpanded(tasks.first()->id, true);
        if (what == "add-task") page->openAddTaskDialog();
        else if (what == "rename-task") page->openRenameTaskDialog(first);
        else if (what == "add-subtask") page->openAddSubTaskDialog(first);
        else if (what == "rename-subtask") page->openRenameSubTaskDialog(first, 0);
        else if (what == "add-activity") page->openAddActivityDialog(first);
        else if (what == "rename-activity") page->openRenameActivityDialog(first, 1);
        else if (what == "delete-task") page->openDeleteTaskDialog(first);
        else if (what == "delete-subtask") page->openDeleteSubTaskDialog(first, 0);
        else if (what == "delete-activity") page->openDeleteActivityDialog(first, 2);
        else if (what == "reorder-tasks") page->openReorderTasks();
        else if (what == "reorder-subtasks") page->openReorderSubTasks(first);
        else if (what == "reorder-activities") page->openReorderActivities(first);
        else if (what == "color") page->openTaskColorPicker(first);
        else if (what == "rename-color") page->openRenameTaskDialog(first)->openColorPicker();
        else if (what == "pin-limit") {
            // Seeding pins only two of Teaching's four activities, so three more are added to have
            // enough to go past the limit.
            for (const char* a : {"Office hours", "Exams", "Moodle"}) page->editor().addActivity(tasks.first(), QString::fromLatin1(a));
            // Pin every unpinned one: the seventh chip is refused with a snack bar.
            for (int i = 1; i < tasks.first()->activities.size(); ++i)
                if (!tasks.first()->activities[i].isPinnedQuick) page->togglePin(first, i);
        }
    });
    return app.exec();
}
