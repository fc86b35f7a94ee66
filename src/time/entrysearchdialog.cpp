/*
 * Lets the user search time entries by typing and pick one from a list. Each change of the field
 * runs the search again and rebuilds the list, the count line and the state of the confirm button
 * from one stored result. List positions are indexes into that result, which is how confirming
 * turns the current row back into an entry. Keyboard focus stays in the field, and an event filter
 * on it passes the movement keys on to the list.
 */
#include "entrysearchdialog.h"

#include "platform/applocale.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

EntrySearchDialog::EntrySearchDialog(EntrySearch search, QWidget* parent)
    : ActionDialog(QStringLiteral("Search entries"), QStringLiteral("Open"), ConfirmStyle::Primary, parent),
      m_search(std::move(search)),
      m_field(new QLineEdit),
      m_list(new QListWidget),
      m_count(new QLabel) {
    setObjectName(QStringLiteral("EntrySearchDialog"));
    setMinimumWidth(600);
    m_field->setPlaceholderText(QStringLiteral("Task, sub-task, activity or note"));
    m_field->setAccessibleName(QStringLiteral("Search entries"));
    m_field->setClearButtonEnabled(true);
    m_list->setAccessibleName(QStringLiteral("Matching entries"));
    m_list->setMinimumHeight(160);
    m_list->setUniformItemSizes(true);
    // Long labels end in an ellipsis; the list never scrolls sideways.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setFocusPolicy(Qt::NoFocus);  // the field keeps the keys; Up and Down reach the list
    m_count->setObjectName(QStringLiteral("SearchCount"));
    body()->addWidget(m_field);
    body()->addWidget(m_count);
    body()->addWidget(m_list, 1);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &EntrySearchDialog::refresh);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });
    // The first run, with an empty field, shows the number of entries and disables the confirm
    // button.
    refresh();
    m_field->setFocus();
}

QString EntrySearchDialog::whenText(const EntrySearch::Row& row) {
    const QLocale& l = appLocale();
    const QDateTime start = row.start.toDateTime();
    const QDateTime end = row.end.toDateTime();
    // Only the start's date is written, so an entry that runs past midnight shows its end as a
    // bare time.
    return l.toString(start.date(), QStringLiteral("ddd d MMM yyyy")) + QStringLiteral(", ") +
           l.toString(start.time(), QStringLiteral("h:mm AP")) + QStringLiteral(" \u2013 ") +
           l.toString(end.time(), QStringLiteral("h:mm AP"));
}

QSize EntrySearchDialog::sizeHint() const { return ActionDialog::sizeHint().expandedTo(QSize(680, 600)); }

void EntrySearchDialog::refresh() {
    // The result is replaced together with the list, since row i of the list must stay row i of
    // the result.
    m_result = m_search.find(m_field->text());
    m_list->clear();
    for (const EntrySearch::Row& row : m_result.rows) {
        // Two lines: when, then what.
        QString text = whenText(row) + QLatin1Char('\n') + row.label;
        if (!row.note.isEmpty()) text += QStringLiteral("  \u201C") + row.note + QStringLiteral("\u201D");
        m_list->addItem(text);
    }
    // The newest match is preselected, so confirming straight after typing takes it.
    if (!m_result.rows.isEmpty()) m_list->setCurrentRow(0);
    const QLocale& l = appLocale();
    // Spaces alone count as no query, because the search finds nothing for them; this must be
    // tested before the "no match" case.
    if (m_field->text().trimmed().isEmpty())
        m_count->setText(QStringLiteral("Type to search %1 entries.").arg(l.toString(m_search.size())));
    else if (m_result.total == 0)
        m_count->setText(QStringLiteral("No entry matches."));
    else if (m_result.total > m_result.rows.size())
        m_count->setText(QStringLiteral("The newest %1 of %2 matching entries.")
                             .arg(l.toString(m_result.rows.size()), l.toString(m_result.total)));
    else
        m_count->setText(m_result.total == 1 ? QStringLiteral("1 matching entry.")
                                             : QStringLiteral("%1 matching entries.").arg(l.toString(m_result.total)));
    confirmButton()->setEnabled(!m_result.rows.isEmpty());
}

void EntrySearchDialog::confirm() {
    const int row = m_list->currentRow();
    // The current row is -1 while the list is empty; the dialog then stays open with nothing
    // chosen.
    if (row < 0 || row >= m_result.rows.size()) return;
    m_chosen = m_result.rows.at(row);
    accept();
}

bool EntrySearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int count = m_list->count();
        int row = m_list->currentRow();
        switch (key->key()) {
        // Moves stop at the ends instead of wrapping: with 12 rows, Page Down from row 5 gives
        // min(15, 11) = 11.
        case Qt::Key_Down: row = qMin(row + 1, count - 1); break;
        case Qt::Key_Up: row = qMax(row - 1, 0); break;
        case Qt::Key_PageDown: row = qMin(row + 10, count - 1); break;
        case Qt::Key_PageUp: row = qMax(row - 10, 0); break;
        default: return ActionDialog::eventFilter(watched, event);
        }
        // With an empty list the Down keys compute -1 and the Up keys 0, neither of which is a
        // row.
        if (count > 0) m_list->setCurrentRow(row);
        // The key is consumed even when the list is empty, so the field does not act on it.
        return true;
    }
    return ActionDialog::eventFilter(watched, event);
}

#include "moc_entrysearchdialog.cpp"
