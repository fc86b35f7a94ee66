/*
 * Draws a rounded, shadowed box for a running recording and reports clicks on it. One call sets
 * label, colour and elapsed text; the text and icon colour is derived from the background colour.
 * The child labels show the contents, while the box itself is painted by hand beneath them.
 */
#include "recordingbanner.h"

#include "ui/icons.h"

#include "ui/calendar/calendartile.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RecordingBanner::RecordingBanner(QWidget* parent)
    : QWidget(parent), m_icon(new QLabel(this)), m_label(new QLabel(this)), m_elapsed(new QLabel(this)) {
    setObjectName(QStringLiteral("RecordingBanner"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 10, 12, 10);
    layout->setSpacing(10);
    m_icon->setFixedSize(22, 22);
    m_label->setObjectName(QStringLiteral("RecordingLabel"));
    m_elapsed->setObjectName(QStringLiteral("RecordingElapsed"));
    // This maximum is also the width at which setRecording() shortens the label.
    m_label->setMaximumWidth(360);
    m_elapsed->setAlignment(Qt::AlignCenter);
    m_elapsed->setMinimumWidth(64);
    layout->addWidget(m_icon);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_elapsed);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    setCursor(Qt::PointingHandCursor);
}

void RecordingBanner::setRecording(const QString& label, const QColor& color, const QString& elapsed) {
    const QColor text = bestTextColor(color);
    // Icon and style sheets are rebuilt only when a colour changes, so an update of the elapsed
    // time alone sets just the texts.
    if (color != m_color || text != m_textColor) {
        m_color = color;
        m_textColor = text;
        m_icon->setPixmap(icons::timer(text).pixmap(22, 22));
        QColor chip = text;
        // The elapsed time sits on a faint tint of the text colour: white text gives white at
        // about 18% opacity.
        chip.setAlphaF(0.18);
        // The task's own colour is no theme colour; the rest of the look is
        // the theme's (#RecordingBanner).
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(text.name()));
        m_elapsed->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, %5);")
                                     .arg(text.name())
                                     .arg(chip.red())
                                     .arg(chip.green())
                                     .arg(chip.blue())
                                     .arg(chip.alphaF()));
        update();
    }
    // The text is cut here with an ellipsis, and the tooltip carries the full label.
    const QString elided = m_label->fontMetrics().elidedText(label, Qt::ElideRight, m_label->maximumWidth());
    m_label->setText(elided);
    m_label->setToolTip(label);
    m_elapsed->setText(elapsed);
    adjustSize();
}

// Read from the tooltip because the label's own text may be shortened.
QString RecordingBanner::labelText() const { return m_label->toolTip(); }
QString RecordingBanner::elapsedText() const { return m_elapsed->text(); }

void RecordingBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the smoothed edge inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, m_color);
}

void RecordingBanner::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the banner before release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}

#include "moc_recordingbanner.cpp"
