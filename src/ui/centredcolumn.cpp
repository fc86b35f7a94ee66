/*
 * Builds a scroll area around a canvas whose row holds the column between two stretches, and hands
 * back the still empty column for the caller to fill.
 */
#include "centredcolumn.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

QWidget* addCentredColumn(QVBoxLayout* layout, int maxWidth, const QMargins& margins, QWidget** canvasOut) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll);

    auto* canvas = new QWidget;
    auto* row = new QHBoxLayout(canvas);
    row->setContentsMargins(margins);
    auto* column = new QWidget(canvas);
    column->setMaximumWidth(maxWidth);
    row->addStretch(1);
    // The 100:1:1 stretch gives the column nearly the whole width until it reaches maxWidth; the
    // side stretches then share the rest equally.
    row->addWidget(column, 100);
    row->addStretch(1);
    scroll->setWidget(canvas);
    if (canvasOut) *canvasOut = canvas;
    return column;
}
