/*
 * Paints a large button with an icon, a title and up to two lines of description. applyWindowWidth
 * chooses height and fonts, and paintEvent lays out the text with them, so a change of window
 * width has to go through applyWindowWidth. Mouse handling and clicks stay with QPushButton.
 */
#include "vizmenubutton.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QTextLayout>

namespace {
constexpr double CornerRadius = 16;
constexpr int IconSize = 30;
constexpr int SidePadding = 20;
constexpr int IconGap = 16;
}  // namespace

VizMenuButton::VizMenuButton(const QString& title, const QString& description, QWidget* parent)
    : QPushButton(parent), m_title(title), m_description(description) {
    setObjectName(QStringLiteral("VizMenuButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Repaints the button when the pointer enters or leaves; paintEvent needs this for the hover
    // fill.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setToolTip(description);
    // Sets the fonts and height for a wide window until a caller passes another width.
    applyWindowWidth(900);
}

void VizMenuButton::applyWindowWidth(int windowWidth) {
    const bool wide = windowWidth >= 900;
    setFixedHeight(heightFor(windowWidth));
    m_titleFont = font();
    m_titleFont.setPointSize(wide ? 20 : 17);
    m_titleFont.setWeight(QFont::DemiBold);
    m_descriptionFont = font();
    m_descriptionFont.setPointSize(wide ? 14 : 13);
    // The two fonts are plain members, so Qt does not notice their change and a repaint must be
    // asked for.
    update();
}

// Wraps the text into at most maxLines lines, for maxLines of 1 or more. With 2, the first line
// ends where the layout breaks it, and the second takes the whole remainder and is elided if too
// wide.
QStringList VizMenuButton::elidedLines(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line holds the rest of the text, cut to fit.
            const QString rest = text.mid(line.textStart());
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void VizMenuButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so without the inset half of the border would fall
    // outside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = theme::surface;
    if (isDown())
        fill = theme::pressedTint;
    else if (underMouse())
        fill = theme::hoverTint;
    p.setPen(hasFocus() ? QPen(theme::focus, 2.5) : QPen(theme::border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, CornerRadius, CornerRadius);

    const QRect icon(SidePadding, (height() - IconSize) / 2, IconSize, IconSize);
    icons::insights(theme::primary).paint(&p, icon);

    const double textLeft = SidePadding + IconSize + IconGap;
    // Text starts at 20 + 30 + 16 = 66 and leaves 20 free on the right: a button 400 wide has 314
    // for text.
    const double textWidth = width() - textLeft - SidePadding;
    const QFontMetricsF tm(m_titleFont);
    const QFontMetricsF dm(m_descriptionFont);
    const QStringList desc = elidedLines(m_description, m_descriptionFont, textWidth, 2);
    // The block is the title, a gap of 2 and the description lines actually produced, so a
    // one-line description is centred too.
    const double blockHeight = tm.height() + 2 + dm.height() * desc.size();
    double y = (height() - blockHeight) / 2;
    p.setPen(theme::onSurface);
    p.setFont(m_titleFont);
    p.drawText(QRectF(textLeft, y, textWidth, tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(m_title, Qt::ElideRight, textWidth));
    y += tm.height() + 2;
    p.setPen(theme::muted);
    p.setFont(m_descriptionFont);
    for (const QString& line : desc) {
        p.drawText(QRectF(textLeft, y, textWidth, dm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += dm.height();
    }
}

void VizMenuButton::keyPressEvent(QKeyEvent* event) {
    // Return and Enter press a focused button, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Shows the button pressed for a moment before clicked is emitted, so a key press looks
        // like a mouse press.
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

#include "moc_vizmenubutton.cpp"
