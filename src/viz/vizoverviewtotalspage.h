/*
 * Declares a page that keeps its choices in m_state and the totals computed from them in m_view,
 * with the widgets that show both. Code that changes the state through state() has to call
 * redraw() to see the effect, while applyPreset and the two pickers do so themselves.
 */
#pragma once

#include "overviewtotalsstate.h"

#include "ui/page.h"

class ChartExport;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct AppContext;

// "Workload Summary": where the time went over a span of days, one ranked
// row per task (or sub-task, or activity), the tail folded into "Other".
class VizOverviewTotalsPage : public Page {
    Q_OBJECT
public:
    explicit VizOverviewTotalsPage(AppContext& context, QWidget* parent = nullptr);

    OverviewTotalsState& state() { return m_state; }
    const TotalsView& view() const { return m_view; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* endButton() const { return m_end; }
    // Null for a preset that has no button.
    QPushButton* presetButton(OverviewTotalsState::Preset preset) const;
    QComboBox* levelBox() const { return m_levelBox; }
    QComboBox* topNBox() const { return m_topNBox; }
    QCheckBox* notClassifiedBox() const { return m_notClassified; }
    QLabel* spanLabel() const { return m_span; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* averageLabel() const { return m_average; }
    QLabel* emptyLabel() const { return m_empty; }
    QWidget* rowsHost() const { return m_rowsHost; }
    ChartExport* chartExport() const { return m_export; }

    // Re-reads the stores and rebuilds the rows.
    void redraw();
    void applyPreset(OverviewTotalsState::Preset preset);
    // Opens a dialog and returns at once; the state changes only if the dialog is accepted.
    void pickStart();
    void pickEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTextScale();

    // Held by reference, so the context must outlive the page.
    AppContext& m_ctx;
    OverviewTotalsState m_state;
    TotalsView m_view;
    // Used for the first redraw, until a resize yields another scale.
    double m_scale = 1.1;
    // The widget pointers have no initial value; the constructor sets them before its closing
    // redraw.
    QPushButton* m_start;
    QPushButton* m_end;
    QList<QPushButton*> m_presets;
    QLabel* m_span;
    QLabel* m_total;
    QLabel* m_average;
    QComboBox* m_levelBox;
    QComboBox* m_topNBox;
    QCheckBox* m_notClassified;
    QLabel* m_empty;
    QWidget* m_rowsHost;
    // Emptied and refilled by each redraw.
    QVBoxLayout* m_rows;
    ChartExport* m_export;
};
