#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws one row of a reorder list: an optional colour dot, the text and a
// drag handle at the end.
class ReorderRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int ColorRole = Qt::UserRole + 1;

    explicit ReorderRowDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QIcon m_handle;
};
