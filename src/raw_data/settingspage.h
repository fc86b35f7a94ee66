#pragma once

#include "importexportactions.h"
#include "ui/page.h"
#include "ui/pagemessages.h"

#include <QList>
#include <memory>

class BigNavButton;
class CalendarCard;
class QVBoxLayout;
struct AppContext;

// The Import/Export screen: two information cards and the eight buttons of
// the backup, the restore, the five CSV exports and the wipe, with the
// calendar card before the wipe. What the buttons do lives in
// ImportExportActions; this class draws and asks.
class SettingsPage : public Page {
    Q_OBJECT
public:
    explicit SettingsPage(AppContext& context, QWidget* parent = nullptr);
    ~SettingsPage() override;

    static const QString Title;  // "Import/Export & Wipe Data"
    // The button texts, top to bottom.
    static const QStringList& buttonTexts();
    // The buttons in the order of buttonTexts(); the last is the wipe.
    const QList<BigNavButton*>& buttons() const { return m_buttons; }
    BigNavButton* wipeButton() const { return m_buttons.constLast(); }
    // The iCalendar card with its own buttons, above the wipe.
    CalendarCard* calendarCard() const { return m_calendarCard; }

    // Sizes the buttons for a window of that width.
    void applyWindowWidth(int windowWidth);

    // The question dialog of the restore and the wipe: "Cancel" and the
    // confirm label, the latter red when destructive. True when confirmed.
    bool confirmDialog(const ImportExportActions::Question& question);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addButton(QVBoxLayout* layout, int index, std::function<void()> action);

    PageMessages m_messages;
    std::unique_ptr<ImportExportActions> m_actions;
    QList<BigNavButton*> m_buttons;
    CalendarCard* m_calendarCard = nullptr;
};
