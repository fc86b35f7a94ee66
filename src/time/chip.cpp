/*
 * Gives a push button the look of a rounded chip, with the kind deciding whether it can be checked
 * and whether it gets the dashed action style.
 */
#include "chip.h"

Chip::Chip(const QString& text, Kind kind, QWidget* parent) : QPushButton(text, parent), m_kind(kind) {
    setObjectName(QStringLiteral("Chip"));
    setCheckable(kind == Kind::Choice);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(32);
    // Chips sit in many dialogs; keep their look here rather than in every caller.
    setStyleSheet(QStringLiteral(
        "QPushButton#Chip { border: 1px solid #C9D3DF; border-radius: 16px; padding: 5px 14px; background: white;"
        " color: #1F2329; }"
        "QPushButton#Chip:hover { background: #EEF5FD; }"
        "QPushButton#Chip:focus { border: 2px solid #2196F3; }"
        "QPushButton#Chip:checked { background: #BBDEFB; border: 1px solid #2196F3; color: #0D47A1;"
        " font-weight: 600; }"
        "QPushButton#Chip:checked:focus { border: 2px solid #0D47A1; }"
        "QPushButton#Chip[action=\"true\"] { color: #1976D2; border-style: dashed; }"));
    // Read by the [action="true"] selector above. A style sheet does not follow later changes of a
    // property by itself, so it is set once here, before the chip is shown.
    setProperty("action", kind == Kind::Action);
}
