#pragma once

#include <QPushButton>

// A small rounded chip: a choice chip (checkable, filled when selected) or an
// action chip (a plain rounded button, e.g. "More…").
class Chip : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Choice, Action };
    explicit Chip(const QString& text, Kind kind = Kind::Choice, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
