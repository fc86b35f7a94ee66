#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {
// WCAG relative luminance and contrast ratio.
double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QWidget* shownToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) return w;
    return nullptr;
}
}  // namespace

// A tooltip as the theme draws it: its text must be readable on its
// background (at least 4.5:1).
class TestToolTip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::apply(*qApp); }

    void toolTipTextIsReadable() {
        QLabel owner(QStringLiteral("Start recording"));
        owner.resize(200, 40);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), QStringLiteral("Research • Grant X • Writing"), &owner);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = shownToolTip()) != nullptr);

        const QImage image = tip->grab().toImage();
        // The background is the most common colour; the text's own colour is
        // the one furthest from it (the cores of the glyphs).
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
        QRgb background = 0;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) most = it.value(), background = it.key();
        QRgb text = background;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (contrast(it.key(), background) > contrast(text, background)) text = it.key();

        const double ratio = contrast(text, background);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("text %1 on %2: %3:1")
                                              .arg(QColor(text).name(), QColor(background).name())
                                              .arg(ratio, 0, 'f', 2)));
        QToolTip::hideText();
    }
};

QTEST_MAIN(TestToolTip)
#include "tst_tooltip.moc"
