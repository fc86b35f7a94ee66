#pragma once

#include "ui/page.h"

#include <QList>
#include <QString>
#include <map>

class QLabel;
class VizMenuButton;
struct AppContext;

// The six views of recorded time, in menu order.
enum class VizView { calendarHistory, dailyHours, dailyProportion, overview, cumulative, totals };

struct VizMenuEntry {
    VizView view;
    QString title;
    QString description;
};

// The visualisations menu: a heading, one large button per view (each pushes
// a fresh screen of that view on top) and a tip.
class VisualisationsPage : public Page {
    Q_OBJECT
public:
    explicit VisualisationsPage(AppContext& context, QWidget* parent = nullptr);

    static const QList<VizMenuEntry>& entries();
    static const QString TipText;
    VizMenuButton* button(VizView view) const { return m_buttons.at(view); }

    // Pushes a fresh screen of the view on the screen stack.
    void open(VizView view);
    // A new screen of the view.
    Page* createView(VizView view);
    // Sizes the buttons for a window of that width.
    void applyWindowWidth(int windowWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppContext& m_context;
    std::map<VizView, VizMenuButton*> m_buttons;
};
