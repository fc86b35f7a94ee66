#pragma once

#include "entrysearch.h"

#include "ui/actiondialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

// "Search entries": a field and the matching entries, newest first, updated
// as the user types. Up and Down in the field move through the list; Enter
// (or "Open") closes with the chosen entry.
class EntrySearchDialog : public ActionDialog {
    Q_OBJECT
public:
    explicit EntrySearchDialog(EntrySearch search, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    // The entry chosen on "Open"; none before or when nothing was chosen.
    const std::optional<EntrySearch::Row>& chosen() const { return m_chosen; }

    void confirm() override;
    // Room for a dozen rows; kept to the screen like every dialog.
    QSize sizeHint() const override;
    // "Tue 10 Mar 2026, 9:30 AM – 10:00 AM": a row's when.
    static QString whenText(const EntrySearch::Row& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    EntrySearch m_search;
    EntrySearch::Result m_result;
    QLineEdit* m_field;
    QListWidget* m_list;
    QLabel* m_count;
    std::optional<EntrySearch::Row> m_chosen;
};
