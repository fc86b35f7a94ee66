/*
 * Drives the colour picker dialog as a user would, with clicks and keys, and checks the colour it
 * reports. A colour put in with some transparency must come out opaque, through the constructor,
 * the setter and the mouse alike. The last test pins the sizes and the rounded text readouts.
 */
#include "tasks/colorpickerdialog.h"
#include "tasks/hueslider.h"
#include "tasks/saturationvaluearea.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestColorPickerDialog : public QObject {
    Q_OBJECT
private slots:
    void aTransparentColourComesBackOpaque() {
        ColorPickerDialog d(QColor(0x21, 0x96, 0xF3, 0x30));
        QCOMPARE(d.windowTitle(), QStringLiteral("Pick a color"));
        QCOMPARE(d.selectedColor(), QColor(0x21, 0x96, 0xF3));
        QSignalSpy selected(&d, &ColorPickerDialog::colorSelected);
        d.open();
        QCOMPARE(d.selectButton()->text(), QStringLiteral("Select"));
        d.selectButton()->click();
        QCOMPARE(selected.size(), 1);
        // Signal arguments arrive as QVariant, so the colour has to be unpacked.
        const QColor c = selected.first().first().value<QColor>();
        QCOMPARE(c.alpha(), 255);
        QCOMPARE(c.rgb(), QColor(0x21, 0x96, 0xF3).rgb());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void pickerChangesStayOpaque() {
        ColorPickerDialog d(Qt::white);
        d.setPickerColor(QColor(200, 10, 10, 1));
        QCOMPARE(d.selectedColor(), QColor(200, 10, 10));
        d.show();
        // A click in the area and on the hue track pick opaque colours too.
        QTest::mouseClick(d.area(), Qt::LeftButton, {}, QPoint(d.area()->width() - 1, 0));
        QCOMPARE(d.selectedColor().alpha(), 255);
        QTest::mouseClick(d.hueSlider(), Qt::LeftButton, {}, QPoint(d.hueSlider()->width() / 2, 10));
        QCOMPARE(d.selectedColor().alpha(), 255);
        // Halfway along the track is a hue near 180, and the band leaves 30 degrees either side.
        QVERIFY(d.selectedColor().hsvHue() > 150 && d.selectedColor().hsvHue() < 210);
    }

    void dismissingReturnsNothing() {
        ColorPickerDialog d(Qt::red);
        QSignalSpy selected(&d, &ColorPickerDialog::colorSelected);
        d.open();
        // The change before Escape shows that an edited colour is dropped too, not just the
        // initial one.
        d.setPickerColor(Qt::green);
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(selected.size(), 0);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void layoutAndReadouts() {
        ColorPickerDialog d(QColor(0x21, 0x96, 0xF3));
        QCOMPARE(d.area()->size(), QSize(300, 240));
        QCOMPARE(d.rgbText(), QStringLiteral("33, 150, 243"));
        // With maximum 243 and minimum 33, saturation is 210/243 = 86% and value 243/255 = 95%.
        QCOMPARE(d.hsvText(), QStringLiteral("207°, 86%, 95%"));
        // Lightness is the mean of 243 and 33, 138/255 = 54%, and saturation here is 210/234 =
        // 90%.
        QCOMPARE(d.hslText(), QStringLiteral("207°, 90%, 54%"));
    }
};

QTEST_MAIN(TestColorPickerDialog)
#include "tst_colorpickerdialog.moc"
