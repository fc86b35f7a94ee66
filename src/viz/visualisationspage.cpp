/*
 * Builds a menu of views from one static table and opens the chosen one as a new page on the
 * screen stack. The constructor walks the table once, giving each entry a button, a shortcut and a
 * place in the button map. Clicks reach open, which looks the button up in that map, focuses it
 * and pushes whatever createView returns. Resize and show events both pass the top-level window's
 * width on to the buttons.
 */
#include "visualisationspage.h"

#include "vizcalendarhistorypage.h"
#include "vizcumulativehourspage.h"
#include "vizdailychartpage.h"
#include "vizmenubutton.h"
#include "vizoverviewperiodspage.h"
#include "vizoverviewtotalspage.h"

#include "ui/appcontext.h"
#include "ui/centredcolumn.h"
#include "ui/screenstack.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int MaxContentWidth = 720;
}  // namespace

const QString VisualisationsPage::TipText = QStringLiteral(
    "Tip: Start with Calendar History to sanity-check your raw data, then move to Daily Breakdown and Summary views "
    "for insights.");

// Built on the first call and shared afterwards, so references into it stay valid. The first
// character of each title doubles as its shortcut, so a new entry needs a letter that no other
// entry uses.
const QList<VizMenuEntry>& VisualisationsPage::entries() {
    static const QList<VizMenuEntry> all = {
        {VizView::calendarHistory, QStringLiteral("A) Calendar History (Raw)"),
         QStringLiteral("Browse previous days and weeks in a read-only calendar view.")},
        {VizView::dailyHours, QStringLiteral("B) Daily Breakdown (Hours)"),
         QStringLiteral("Stacked bars per day with toggles for detail level.")},
        {VizView::dailyProportion, QStringLiteral("C) Daily Breakdown (Proportion)"),
         QStringLiteral("100% stacked bars showing relative allocation per day.")},
        {VizView::overview, QStringLiteral("D) Weekly / Monthly Overview"),
         QStringLiteral("Stacked week/month charts. Toggle hours vs proportion; page through history.")},
        {VizView::cumulative, QStringLiteral("E) Cumulative Hours"),
         QStringLiteral("Cumulative hours over time. Overall line, or multi-task lines with toggles.")},
        {VizView::totals, QStringLiteral("F) Workload Summary (Totals)"),
         QStringLiteral("Ranked totals across a selected window (weeks/months). Hours or proportion.")},
    };
    return all;
}

VisualisationsPage::VisualisationsPage(AppContext& context, QWidget* parent)
    : Page(QStringLiteral("Visualisations"), parent), m_context(context) {
    setObjectName(QStringLiteral("VisualisationsPage"));

    QWidget* column = addCentredColumn(contentLayout(), MaxContentWidth, QMargins(24, 24, 24, 24));

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* heading = new QLabel(QStringLiteral("Choose a view"), column);
    heading->setObjectName(QStringLiteral("VizMenuHeading"));
    QFont hf = heading->font();
    hf.setPointSize(18);
    hf.setWeight(QFont::DemiBold);
    heading->setFont(hf);
    layout->addWidget(heading);

    for (const VizMenuEntry& e : entries()) {
        auto* b = new VizMenuButton(e.title, e.description, column);
        const VizView view = e.view;
        connect(b, &QPushButton::clicked, this, [this, view] { open(view); });
        // The entry's letter opens it: "A) Calendar History (Raw)" with A.
        const QKeySequence key(e.title.left(1));
        bindButton(b, {key}, e.title);
        b->setToolTip(keybindings::withKeys(e.description, keybindings::text({key})));
        layout->addWidget(b);
        // Both open and applyWindowWidth find the buttons through this map. The button accessor
        // uses at(), which throws for a view that has no entry in the table.
        m_buttons[view] = b;
    }
    // Takes up the spare height, which keeps the tip at the bottom of the column.
    layout->addStretch(1);

    auto* tip = new QLabel(TipText, column);
    tip->setObjectName(QStringLiteral("VizMenuTip"));
    tip->setWordWrap(true);
    QPalette pal = tip->palette();
    pal.setColor(QPalette::WindowText, theme::muted);
    tip->setPalette(pal);
    layout->addWidget(tip);
}

// Each call builds another page and passes it no parent, so the caller has to hand it to an owner,
// as open does with the stack. A new view needs a case here as well as a table entry, or null
// comes back.
Page* VisualisationsPage::createView(VizView view) {
    switch (view) {
    case VizView::calendarHistory: return new VizCalendarHistoryPage(m_context);
    case VizView::dailyHours: return new VizDailyStackedHoursPage(m_context);
    case VizView::dailyProportion: return new VizDailyProportionsPage(m_context);
    case VizView::overview: return new VizOverviewPeriodsPage(m_context);
    case VizView::cumulative: return new VizCumulativeHoursPage(m_context);
    case VizView::totals: return new VizOverviewTotalsPage(m_context);
    }
    return nullptr;
}

void VisualisationsPage::open(VizView view) {
    ScreenStack* stack = screenStack();
    // Checked before createView runs, so no page is built without a stack to take it.
    if (!stack) return;
    button(view)->setFocus(Qt::OtherFocusReason);  // back from the view, the focus is on its entry
    stack->push(createView(view));
}

void VisualisationsPage::applyWindowWidth(int windowWidth) {
    for (auto& [v, b] : m_buttons) b->applyWindowWidth(windowWidth);
}

void VisualisationsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    applyWindowWidth(window()->width());
}

void VisualisationsPage::showEvent(QShowEvent* event) {
    Page::showEvent(event);
    // A widget without a parent is its own window(), so a width measured before the page was
    // placed may not be the real window's. Showing the page measures again.
    applyWindowWidth(window()->width());
}

#include "moc_visualisationspage.cpp"
