#pragma once

#include <QPushButton>

// The round-ended button that floats over a screen's content (place it with
// Page::setFloatingButton): an icon and a short label. Its colour comes from
// the theme by its tone.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    enum class Tone { Primary, Start, Stop };

    FloatingActionButton(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    void setTone(Tone tone);
    Tone tone() const { return m_tone; }

private:
    Tone m_tone = Tone::Primary;
};
