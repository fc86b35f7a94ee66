/*
 * Builds one to-do row as a fixed picture of its item and turns mouse and key input into request
 * signals. The constructor creates the labels, buttons and layout from the item's values; nothing
 * here changes the item or refreshes the widgets, so a changed item needs a new row. The toggle,
 * edit and delete signals carry the row's own copy of the item, and whoever is connected does the
 * work. The two mouse handlers share m_pressed, so a toggle needs a press and a release that both
 * land on the row.
 */
#include "todorow.h"

#include "ui/icons.h"

#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor CheckGreen(0x38, 0x8E, 0x3C);  // green 700
const QColor OpenCircle(0x9E, 0xA7, 0xB3);

// Qt style sheets take the alpha here as 0 to 255, so the fraction is scaled: 0.12 gives 31 and
// 0.45 gives 115.
QString rgba(const QColor& c, double alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(alpha * 255));
}

QToolButton* rowButton(const QIcon& icon, const QString& tip, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("TodoRowButton"));
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    // The button shows only an icon, so a screen reader needs the tip as its name.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The button can be reached with Tab, while a mouse click on it leaves the keyboard focus
    // where it was.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
}  // namespace

TodoRow::TodoRow(const TodoItem& item, QWidget* parent)
    : QFrame(parent),
      m_item(item),
      m_title(new QLabel(item.title)),
      m_badge(new QLabel(todo::priorityLabel(item.priority))),
      m_edit(rowButton(icons::edit(QColor(0x45, 0x5A, 0x64)), tr("Edit"), this)),
      m_delete(rowButton(icons::bin(QColor(0x45, 0x5A, 0x64)), tr("Delete"), this)) {
    setObjectName(QStringLiteral("TodoRow"));
    // Set before the row is first shown, so style sheet rules that select on this property apply
    // from the start.
    setProperty("completed", item.completed);
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(item.title);
    setAccessibleDescription(item.completed ? tr("Completed") : tr("Not completed"));
    // A screen reader names the item with the icon: "Edit Mark reports".
    m_edit->setAccessibleName(tr("Edit %1").arg(item.title));
    m_delete->setAccessibleName(tr("Delete %1").arg(item.title));

    auto* check = new QLabel;
    check->setObjectName(QStringLiteral("TodoCheck"));
    const QIcon checkIcon = item.completed ? icons::checkCircle(CheckGreen) : icons::circle(OpenCircle);
    // The pixmap is made for the pixel ratio at construction: at 2.0 the 28 px icon gets 56 device
    // pixels and stays sharp. Both states use the same box, so titles line up.
    check->setPixmap(checkIcon.pixmap(QSize(28, 28), devicePixelRatioF()));
    check->setFixedSize(32, 32);
    check->setAlignment(Qt::AlignCenter);

    m_title->setObjectName(QStringLiteral("TodoTitle"));
    // Without this QLabel guesses the format, and a title such as "<b>x</b>" would be shown as
    // markup instead of as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    // Only weight and strike-out are set, so the size still comes from the screen.
    QFont titleFont;
    titleFont.setBold(true);
    titleFont.setStrikeOut(item.completed);
    m_title->setFont(titleFont);

    const QColor color = QColor::fromRgba(todo::priorityColor(item.priority));
    m_badge->setObjectName(QStringLiteral("PriorityBadge"));
    m_badge->setTextFormat(Qt::PlainText);
    // The priority's colour; the badge's shape is the theme's.
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-color: %3; }")
                               .arg(color.name(), rgba(color, 0.12), rgba(color, 0.45)));
    auto* details = new QHBoxLayout;
    details->setSpacing(10);
    details->addWidget(m_badge);
    // For an open item m_completed stays null, so callers of completedLabel() must check it.
    if (item.completed) {
        m_completed = new QLabel(tr("Completed!"));
        m_completed->setObjectName(QStringLiteral("CompletedText"));
        details->addWidget(m_completed);
    }
    details->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addLayout(details);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 12, 10);
    row->setSpacing(14);
    row->addWidget(check, 0, Qt::AlignVCenter);
    row->addLayout(texts, 1);
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);

    // The signal passes a reference to m_item, so a directly connected slot that destroys the row
    // must copy the item first.
    connect(m_edit, &QToolButton::clicked, this, [this] { emit editRequested(m_item); });
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deleteRequested(m_item); });
}

void TodoRow::mousePressEvent(QMouseEvent* event) {
    // Set afresh by each press, so pressing another button while the left one is held cancels the
    // click.
    m_pressed = event->button() == Qt::LeftButton;
    if (m_pressed) setFocus(Qt::MouseFocusReason);
    event->accept();
}

void TodoRow::mouseReleaseEvent(QMouseEvent* event) {
    // The row still gets the release when the pointer was dragged off it, and the rect test then
    // drops the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the signal goes out, so a slot that comes back to this row finds no press
    // pending.
    m_pressed = false;
    event->accept();
    if (click) emit toggleRequested(m_item);
}

void TodoRow::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad carries KeypadModifier, so that one is let through. With another
    // modifier, as in Shift+Delete, the key goes to the base class and triggers nothing on the
    // row.
    if (event->modifiers() & ~Qt::KeypadModifier) return QFrame::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Space: emit toggleRequested(m_item); break;
    case Qt::Key_Delete: emit deleteRequested(m_item); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: emit editRequested(m_item); break;
    case Qt::Key_Up: emit focusMoveRequested(this, -1); break;
    case Qt::Key_Down: emit focusMoveRequested(this, 1); break;
    // The base class leaves unknown keys unaccepted, so they travel on to the parent widget.
    default: return QFrame::keyPressEvent(event);
    }
    event->accept();
}

#include "moc_todorow.cpp"
