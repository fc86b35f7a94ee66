/*
 * Runs a list screen whose order is held twice: in the QListWidget on screen and in the subclass's
 * own list, reached through rowCount(), row() and moveItem(). A drag changes the widget first and
 * onRowsMoved() repeats it on the held list; a keyboard move goes through moveRow(), which changes
 * the held list and refills the widget. When the two disagree after a drop, the held list wins.
 * Saving passes control to the subclass once and closes the page if that returns normally.
 */
#include "reorderpage.h"

#include "reorderrowdelegate.h"
#include "ui/icons.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {}  // namespace

// Leaves the list empty, since the row functions are pure virtual and belong to a subclass that is
// not constructed yet.
ReorderPage::ReorderPage(const QString& title, QWidget* parent)
    : Page(title, parent), m_list(new QListWidget), m_header(new QVBoxLayout), m_empty(new QLabel) {
    setObjectName(QStringLiteral("ReorderPage"));
    m_saveIcon =
        addTitleAction(icons::save(Qt::white), tr("Save"), [this] { save(); }, {QKeySequence(QKeySequence::Save)});
    declareKeys(tr("Up / Down"), tr("Move between the rows"));
    declareKeys(tr("Alt+Up / Alt+Down"), tr("Move the row up / down"));
    m_saveText = addTitleAction(QIcon(), tr("Save"), [this] { save(); });
    m_saveText->setObjectName(QStringLiteral("SaveText"));
    m_saveText->setText(tr("Save"));
    m_saveText->setToolButtonStyle(Qt::ToolButtonTextOnly);

    content()->setObjectName(QStringLiteral("ReorderBody"));
    content()->setAttribute(Qt::WA_StyledBackground, true);

    auto* hint = new QLabel(tr("Drag a row by its handle, or select it and press Alt+Up / Alt+Down."));
    hint->setObjectName(QStringLiteral("ReorderHint"));
    hint->setWordWrap(true);

    auto* card = m_card = new QFrame;
    card->setObjectName(QStringLiteral("ReorderCard"));
    card->setMaximumWidth(760);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 6, 1, 6);
    cardLayout->setSpacing(0);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(0);
    cardLayout->addLayout(m_header);
    m_empty->setObjectName(QStringLiteral("EmptyText"));
    m_empty->setText(tr("Nothing to reorder."));
    m_empty->hide();
    cardLayout->addWidget(m_empty);
    cardLayout->addWidget(m_list, 1);

    m_list->setItemDelegate(new ReorderRowDelegate(m_list));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setDragDropOverwriteMode(false);
    m_list->setMouseTracking(true);
    m_list->setUniformItemSizes(true);
    m_list->setAccessibleName(tr("Rows to reorder"));
    // The filter sees key presses before the list does, which is how Alt+Up and Alt+Down are kept
    // from its normal arrow handling.
    m_list->installEventFilter(this);
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) { onRowsMoved(start, row); });

    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    column->addWidget(hint);
    column->addWidget(card, 1);
    column->addStretch(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(24, 16, 24, 24);
    auto* holder = new QWidget;
    holder->setMaximumWidth(760);
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The large stretch factor gives the holder nearly all the width until it reaches its 760
    // pixel maximum; the two side stretches then share the rest and centre it.
    row->addWidget(holder, 100);
    row->addStretch(1);
    contentLayout()->addLayout(row);
}

void ReorderPage::rebuild() {
    // While this is set, onRowsMoved() ignores the widget's signals, so refilling cannot alter the
    // held list.
    m_rebuilding = true;
    const int current = m_list->currentRow();
    m_list->clear();
    for (int i = 0; i < rowCount(); ++i) {
        const Row r = row(i);
        auto* item = new QListWidgetItem(r.text, m_list);
        item->setData(ReorderRowDelegate::IdRole, r.id);
        if (r.color) item->setData(ReorderRowDelegate::ColorRole, *r.color);
        // Without ItemIsDropEnabled a row is no drop target itself, so a dragged row lands between
        // rows and not on one.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        item->setToolTip(r.text);
    }
    // The card hugs its rows; a long list scrolls inside it.
    const int fit = qMax(1, rowCount()) * 52 + 2;
    // The 52 is the row height from ReorderRowDelegate::sizeHint(), so both must change together.
    // Three rows fix the list at 158 pixels; ten rows allow 522 but let it shrink to 210, four
    // rows, and scroll.
    m_list->setMaximumHeight(fit);
    m_list->setMinimumHeight(qMin(fit, 4 * 52 + 2));
    const int header = m_header->sizeHint().height() + (rowCount() == 0 ? m_empty->sizeHint().height() : 0);
    // Of the 14 extra pixels, 12 are the card layout's top and bottom margins.
    m_card->setMaximumHeight(header + (rowCount() == 0 ? 0 : fit) + 14);
    m_empty->setVisible(rowCount() == 0);
    m_list->setVisible(rowCount() > 0);
    // Restores the selection by position, not by id; moveRow() sets it again to follow the moved
    // row.
    if (current >= 0 && current < m_list->count()) m_list->setCurrentRow(current);
    m_rebuilding = false;
}

QStringList ReorderPage::rowIds() const {
    QStringList ids;
    for (int i = 0; i < rowCount(); ++i) ids << row(i).id;
    return ids;
}

void ReorderPage::moveRow(int oldIndex, int newIndex) {
    // newIndex may equal rowCount(), which means behind the last row.
    if (oldIndex < 0 || oldIndex >= rowCount() || newIndex < 0 || newIndex > rowCount()) return;
    moveItem(oldIndex, newIndex);
    rebuild();
    m_list->setCurrentRow(oldIndex < newIndex ? newIndex - 1 : newIndex);
}

void ReorderPage::onRowsMoved(int start, int destinationRow) {
    if (m_rebuilding) return;
    // The list has already moved its own row; bring the held list along and
    // make sure both agree once the drop has settled.
    moveItem(start, destinationRow);
    // The zero timer waits for the event loop, when the drop has finished; with this as context it
    // does not fire once the page is destroyed.
    QTimer::singleShot(0, this, &ReorderPage::checkOrder);
}

void ReorderPage::checkOrder() {
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i) shown << m_list->item(i)->data(ReorderRowDelegate::IdRole).toString();
    if (shown != rowIds()) rebuild();
}

bool ReorderPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) {
            const int i = m_list->currentRow();
            if (key->key() == Qt::Key_Up) {
                if (i > 0) moveRow(i, i - 1);
                // Consumed even on the first row, so the list does not act on the key itself.
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                // Two further on, because the index counts the row itself: from 1, the report is 3
                // and the row lands at 2. An index of i + 1 would leave it in place.
                if (i >= 0 && i < m_list->count() - 1) moveRow(i, i + 2);
                return true;
            }
        }
    }
    return Page::eventFilter(watched, event);
}

void ReorderPage::save() {
    if (m_saving) return;
    // Set before the callback runs, so a second Save during it returns at once.
    m_saving = true;
    m_saveIcon->setEnabled(false);
    m_saveText->setEnabled(false);
    try {
        callSaveAction();
    } catch (...) {
        // Stays open and disabled; only the back action leaves, saving nothing.
        return;
    }
    close();
}

#include "moc_reorderpage.cpp"
