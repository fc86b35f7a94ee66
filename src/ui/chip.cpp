/*
 * Sets up a push button whose kind decides whether it can be checked and what its "action"
 * property tells the style sheet.
 */
#include "chip.h"

Chip::Chip(const QString& text, Kind kind, QWidget* parent) : QPushButton(text, parent), m_kind(kind) {
    setObjectName(QStringLiteral("Chip"));
    setCheckable(kind == Kind::Choice);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(32);
    setProperty("action", kind == Kind::Action);
}

#include "moc_chip.cpp"
