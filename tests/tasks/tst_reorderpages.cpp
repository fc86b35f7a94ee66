/*
 * Exercises the reorder screens for sub-tasks, tasks and activities. Rows are moved by call, by
 * keyboard and through the list's own model, and the page's order must agree with what the list
 * shows. Saving hands the new order to a callback given at construction. The save tests put the
 * page on a stack above a plain one, so that leaving it shows as a depth of 1.
 */
#include "store/apperror.h"
#include "tasks/reorderactivitiespage.h"
#include "tasks/reordersubtaskspage.h"
#include "tasks/reordertaskspage.h"
#include "ui/screenstack.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace {
QList<SubTaskItem> subTasks(const QStringList& names) {
    QList<SubTaskItem> out;
    for (const QString& n : names) out << SubTaskItem(n, n);  // the name doubles as the id
    return out;
}
QStringList names(const QList<SubTaskItem>& items) {
    QStringList out;
    for (const SubTaskItem& s : items) out << s.name;
    return out;
}
}  // namespace

class TestReorderPages : public QObject {
    Q_OBJECT
private slots:
    // newIndex names the gap to drop into, counted before the row is taken out. With three rows, 3
    // is the gap after the last one, and moving row 0 to gap 1 puts it back where it was.
    void movesFollowTheRule_data() {
        QTest::addColumn<int>("oldIndex");
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first to end") << 0 << 3 << QStringList{"2", "3", "1"};
        QTest::newRow("last to top") << 2 << 0 << QStringList{"3", "1", "2"};
        QTest::newRow("onto itself") << 1 << 1 << QStringList{"1", "2", "3"};
        QTest::newRow("just below itself") << 0 << 1 << QStringList{"1", "2", "3"};
    }
    void movesFollowTheRule() {
        QFETCH(int, oldIndex);
        QFETCH(int, newIndex);
        QFETCH(QStringList, expected);
        const QList<SubTaskItem> given = subTasks({"1", "2", "3"});
        ReorderSubTasksPage page(QStringLiteral("Teaching"), given, [](const QList<SubTaskItem>&) {});
        page.moveRow(oldIndex, newIndex);
        QCOMPARE(page.rowIds(), expected);
        QCOMPARE(names(page.subTasks()), expected);
        // The list shows the same order, and the caller's list is untouched.
        QStringList shown;
        // The widget is read apart from rowIds(), as the two could drift apart.
        for (int i = 0; i < page.list()->count(); ++i) shown << page.list()->item(i)->text();
        QCOMPARE(shown, expected);
        QCOMPARE(names(given), (QStringList{"1", "2", "3"}));
    }

    void altArrowsMoveTheSelectedRow() {
        ReorderSubTasksPage page(QStringLiteral("T"), subTasks({"1", "2", "3"}), [](const QList<SubTaskItem>&) {});
        page.show();
        page.list()->setCurrentRow(0);
        QTest::keyClick(page.list(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(page.rowIds(), (QStringList{"2", "1", "3"}));
        // The selection has to travel with the row, or the next key press would move a different
        // one.
        QCOMPARE(page.list()->currentRow(), 1);
        QTest::keyClick(page.list(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(page.list(), Qt::Key_Down, Qt::AltModifier);  // already last
        QCOMPARE(page.rowIds(), (QStringList{"2", "3", "1"}));
        QTest::keyClick(page.list(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(page.rowIds(), (QStringList{"2", "1", "3"}));
    }

    void aDragReportedByTheListIsFollowed() {
        ReorderSubTasksPage page(QStringLiteral("T"), subTasks({"1", "2", "3"}), [](const QList<SubTaskItem>&) {});
        // What an internal drop does: the list's model moves the row itself.
        QVERIFY(page.list()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
        QCOMPARE(page.rowIds(), (QStringList{"2", "3", "1"}));
        // Retried, since the list's text may settle only after control returns to the event loop.
        QTRY_COMPARE(page.list()->item(2)->text(), QStringLiteral("1"));
    }

    void savingTwiceCallsTheSaveActionOnce() {
        int calls = 0;
        QList<SubTaskItem> saved;
        auto* page =
            new ReorderSubTasksPage(QStringLiteral("T"), subTasks({"1", "2"}), [&](const QList<SubTaskItem>& l) {
                ++calls;
                saved = l;
            });
        ScreenStack stack;
        stack.push(new Page(QString()));
        stack.push(page);
        page->moveRow(1, 0);
        QToolButton* icon = page->saveIconButton();
        QToolButton* text = page->saveTextButton();
        QCOMPARE(icon->toolTip(), QStringLiteral("Save (Ctrl+S)"));
        QCOMPARE(text->text(), QStringLiteral("Save"));
        page->save();
        // The page is used again after the first save, so closing must not destroy it on the spot;
        // the depth is therefore awaited at the end.
        page->save();
        text->click();
        QCOMPARE(calls, 1);
        QCOMPARE(names(saved), (QStringList{"2", "1"}));
        QTRY_COMPARE(stack.depth(), 1);
    }

    void aFailedSaveKeepsTheScreenDisabled() {
        int calls = 0;
        auto* page = new ReorderTasksPage({std::make_shared<TaskCategory>(QStringLiteral("A"))},
                                          [&](const QList<ReorderTasksPage::TaskPtr>&) {
                                              ++calls;
                                              // The page has to catch this itself: an exception
                                              // leaving the click would end the test.
                                              throw AppError(QStringLiteral("disk full"));
                                          });
        ScreenStack stack;
        stack.push(new Page(QString()));
        stack.push(page);
        page->saveIconButton()->click();
        // The button is disabled by now, and click() on a disabled button does nothing, so the
        // callback count stays at 1.
        page->saveTextButton()->click();
        QCOMPARE(calls, 1);
        QVERIFY(page->isSaving());
        QVERIFY(!page->saveIconButton()->isEnabled());
        QVERIFY(!page->saveTextButton()->isEnabled());
        QCOMPARE(stack.top(), page);
        // Back must still work after the failure, or the user would be stuck on a screen that can
        // no longer save.
        page->backButton()->click();
        QTRY_COMPARE(stack.depth(), 1);
    }

    void theActivityScreenLocksTheDefault() {
        const ActivityTag nc(QStringLiteral("Not Classified"), QStringLiteral("nc"), true, 0);
        ReorderActivitiesPage page(QStringLiteral("Media"), nc, {}, [](const QList<ActivityTag>&) {});
        QCOMPARE(page.title(), QStringLiteral("Reorder Activities: Media"));
        // The default activity is shown as a label and is not a row, so with no other activities
        // there is nothing to move.
        QCOMPARE(page.rowIds(), QStringList());
        QStringList texts;
        for (QLabel* l : page.findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Not Classified"));
        QVERIFY(texts.contains("Locked (always first)"));
    }
};

QTEST_MAIN(TestReorderPages)
#include "tst_reorderpages.moc"
