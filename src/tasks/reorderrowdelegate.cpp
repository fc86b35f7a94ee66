/*
 * Paints a row from the left: an optional dot, the text, then the drag handle at the right edge.
 * The text gets whatever width the other two leave.
 */
#include "reorderrowdelegate.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QPainter>

ReorderRowDelegate::ReorderRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_handle(icons::dragHandle(theme::emptyText)) {}

QSize ReorderRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Fixed height that ReorderPage::rebuild() relies on when it sizes the list.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 52);
}

void ReorderRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    QColor background = Qt::white;
    // Selection is tested first, so a selected row keeps its colour under the mouse.
    if (option.state & QStyle::State_Selected)
        background = QColor(0xE3, 0xF0, 0xFD);
    else if (option.state & QStyle::State_MouseOver)
        background = theme::rowHover;
    p->fillRect(r, background);
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(theme::primary, 2));
        p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    p->setPen(QColor(0xE6, 0xEB, 0xF1));
    p->drawLine(r.left() + 16, r.bottom(), r.right() - 16, r.bottom());

    int x = r.left() + 20;
    // A row without ColorRole data yields an invalid colour; the dot is skipped and the text
    // starts at its place.
    const QColor dot = index.data(ColorRole).value<QColor>();
    if (dot.isValid()) {
        p->setPen(Qt::NoPen);
        p->setBrush(dot);
        p->drawEllipse(QPointF(x + 9, r.center().y() + 0.5), 9, 9);
        x += 18 + 16;
    }
    const QRect handle(r.right() - 20 - 24, r.center().y() - 12, 24, 24);
    m_handle.paint(p, handle);

    QFont font = option.font;
    font.setPointSizeF(font.pointSizeF() + 0.5);
    p->setFont(font);
    p->setPen(option.palette.color(QPalette::Text));
    // In a row 400 pixels wide starting at 0, with a dot, x is 54 and the handle starts at 355,
    // leaving 285 for the text.
    const QRect textRect(x, r.top(), handle.left() - 16 - x, r.height());
    p->drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeft,
        option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width()));
    p->restore();
}

#include "moc_reorderrowdelegate.cpp"
