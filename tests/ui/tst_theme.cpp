#include "ui/confirmdialog.h"
#include "ui/theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// The theme drawn for real: what a user reads must stand out from what it
// is drawn on.
class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::apply(*qApp); }

    // The highlighted row of an open drop-down list keeps readable text.
    void highlightedDropDownRowIsReadable() {
        QComboBox combo;
        combo.addItems({QStringLiteral("Teaching"), QStringLiteral("Research"), QStringLiteral("Supervision")});
        combo.resize(240, 40);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QAbstractItemView* view = combo.view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(combo.model()->index(1, 0));
        const QRect row = view->visualRect(combo.model()->index(1, 0));
        const QImage image = view->viewport()->grab(row).toImage();
        // The row's background is its most common colour; the text must show
        // as pixels far from it.
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) most = it.value(), background = it.key();
        int contrasting = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAbs(qGray(p) - qGray(background)) > 100) ++contrasting;
            }
        QVERIFY2(contrasting > 20,
                 qPrintable(QStringLiteral("%1 text pixels on %2").arg(contrasting).arg(QColor(background).name())));
        combo.hidePopup();
    }

    // A question keeps the dialogs' look whatever object name a screen gives
    // it (screens name their questions so that tests can find them).
    void namedQuestionKeepsTheDialogLook() {
        ConfirmDialog question(QStringLiteral("Delete entry?"), QStringLiteral("The entry will be deleted."),
                               QStringLiteral("Delete"));
        question.setObjectName(QStringLiteral("DeleteEntryQuestion"));
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        auto* heading = question.findChild<QLabel*>(QStringLiteral("DialogHeading"));
        QVERIFY(heading);
        QCOMPARE(heading->font().weight(), QFont::DemiBold);
        const QImage button = question.confirmButton()->grab().toImage();
        const QColor middle = button.pixelColor(6, button.height() / 2);
        QVERIFY2(middle.red() > 150 && middle.green() < 100,
                 qPrintable(QStringLiteral("the Delete button is %1").arg(middle.name())));
    }
};

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
