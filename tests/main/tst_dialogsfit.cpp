// The app's dialogs on an 800x600 screen (set by the test's run), at their
// size and at 1.5 times it, where the screen is 533x400 for them.
#include "meetings/meetingdialog.h"
#include "model/taskcategory.h"
#include "tasks/colorpickerdialog.h"
#include "time/taskentrydialog.h"
#include "time/timerangedialog.h"
#include "todo/tododialogs.h"
#include "ui/confirmdialog.h"
#include "ui/keybindings.h"
#include "ui/keyboardsheet.h"
#include "ui/theme.h"
#include "ui/timepickerdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

using MakeDialog = std::function<QDialog*()>;
// Lets a factory function travel through QVariant, which addColumn and QFETCH use for the test's
// data. It has to stand at global scope.
Q_DECLARE_METATYPE(MakeDialog)

namespace {
// A task with more activities than fit on a small screen.
TaskList crowdedTasks() {
    // The ids run from a1 to a40 in step with the names, so no two activities share one.
    QList<ActivityTag> activities;
    for (int i = 1; i <= 40; ++i)
        activities.append(ActivityTag(QStringLiteral("Activity number %1").arg(i), QStringLiteral("a%1").arg(i)));
    return {std::make_shared<TaskCategory>("Research", QStringLiteral("task-r"), 0xFF5C6BC0u,
                                           QList<SubTaskItem>{SubTaskItem("Grant X", QStringLiteral("r-g"))},
                                           activities, 0)};
}
}  // namespace

// The data rows hold functions that make a dialog, not dialogs, so a widget exists only while its
// own row runs and no row sees another's window.
class TestDialogsFit : public QObject {
    Q_OBJECT
private slots:
    // Applied before a dialog is built, since fonts and style decide the sizes measured below.
    void initTestCase() { theme::apply(*qApp); }

    // Each dialog is no larger than the free area of the screen, and every
    // button outside its scrolling body is inside the dialog and shown.
    void dialogKeepsItsButtonsOnScreen_data() {
        QTest::addColumn<MakeDialog>("make");
        const QDateTime two(QDate(2026, 3, 10), QTime(14, 0));
        // The time and mode are captured by value because the functions run after this one has
        // returned. The rows are named by the number of the mode, such as "entry 0".
        for (auto mode : {TaskEntryDialog::Mode::Picker, TaskEntryDialog::Mode::Manual, TaskEntryDialog::Mode::Edit})
            QTest::addRow("entry %d", int(mode)) << MakeDialog([mode, two] {
                auto* d = new TaskEntryDialog(mode, crowdedTasks());
                d->selection().start = two;
                d->selection().end = two.addSecs(1800);
                d->selection().chooseTask(QStringLiteral("task-r"));
                // The selection was changed directly on the dialog's data, so the dialog is
                // redrawn to show the chosen task and its many activities before it is measured.
                d->redraw();
                return d;
            });
        QTest::newRow("add meeting") << MakeDialog([two] {
            MeetingForm form = MeetingForm::forNew(two);
            // Thirty lines of notes, to press the dialog towards growing taller than the screen.
            form.notes = QStringLiteral("A line of notes.\n").repeated(30);
            return new MeetingDialog(MeetingDialog::Mode::Add, form);
        });
        QTest::newRow("edit meeting") << MakeDialog([two] {
            return new MeetingDialog(
                MeetingDialog::Mode::Edit,
                MeetingForm::forEdit(two.toMSecsSinceEpoch(), two.addSecs(3600).toMSecsSinceEpoch()));
        });
        QTest::newRow("to-do") << MakeDialog([] {
            return new TodoTaskDialog(TodoTaskDialog::Mode::Edit, QStringLiteral("Mark reports"),
                                      QStringLiteral("urgent"));
        });
        QTest::newRow("colour") << MakeDialog([] { return new ColorPickerDialog(QColor(0x5C6BC0)); });
        QTest::newRow("time range") << MakeDialog([] { return new TimeRangeDialog(6, 21); });
        QTest::newRow("time") << MakeDialog([] { return new TimePickerDialog(QStringLiteral("Start"), QTime(9, 0)); });
        QTest::newRow("question") << MakeDialog([] {
            // Forty lines of text: a dialog that grew with its message would push its buttons off
            // the screen.
            return new ConfirmDialog(QStringLiteral("Import RAW data"),
                                     QStringLiteral("Every record is replaced by the file's.\n").repeated(40),
                                     QStringLiteral("Import"));
        });
        QTest::newRow("keyboard sheet") << MakeDialog([] {
            QList<KeyBinding> keys;
            for (int i = 0; i < 30; ++i) keys.append({QStringLiteral("Ctrl+%1").arg(i), QStringLiteral("Something")});
            return new KeyboardSheet(QStringLiteral("Time Management Calendar"), keys, true);
        });
    }
    void dialogKeepsItsButtonsOnScreen() {
        QFETCH(MakeDialog, make);
        // Owns the dialog, so it is deleted also when a failing check returns from the test early.
        std::unique_ptr<QDialog> d(make());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        const QRect available = d->screen()->availableGeometry();
        // On failure the message gives both sizes, dialog first, in the form "900x500 on 800x600".
        QVERIFY2(d->width() <= available.width() && d->height() <= available.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(d->width())
                                .arg(d->height())
                                .arg(available.width())
                                .arg(available.height())));
        int outside = 0;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            // isHidden reads the button's own state, while isVisible below also depends on its
            // parents.
            if (b->isHidden()) continue;
            bool scrolled = false;
            // Walks up from the button to the dialog. One scroll area on the way is enough to
            // leave the button out, since it can be scrolled into view and may rightly lie outside
            // the visible part.
            for (QWidget* p = b->parentWidget(); p && p != d.get(); p = p->parentWidget())
                if (qobject_cast<QScrollArea*>(p)) scrolled = true;
            if (scrolled) continue;
            ++outside;
            // The button's position is relative to its own parent, so it is mapped to the dialog
            // before the two rectangles are compared.
            const QRect inDialog(b->mapTo(d.get(), QPoint(0, 0)), b->size());
            QVERIFY2(d->rect().contains(inDialog), qPrintable(b->text()));
            // A layout short of room can squeeze a button that is still inside the dialog; below
            // its minimum hint the label may be cut off.
            QVERIFY2(b->isVisible() && b->height() >= b->minimumSizeHint().height(), qPrintable(b->text()));
        }
        // Without this, a dialog whose buttons all sat in the scrolling body, or that had none,
        // would pass with nothing checked.
        QVERIFY(outside > 0);
    }
};

QTEST_MAIN(TestDialogsFit)
#include "tst_dialogsfit.moc"
