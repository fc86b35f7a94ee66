/*
 * Styles a push button by a "tone" property that the theme's rules can match; the constructor goes
 * through setTone() so the property is there from the start.
 */
#include "floatingactionbutton.h"

#include <QStyle>

FloatingActionButton::FloatingActionButton(const QIcon& icon, const QString& text, QWidget* parent)
    : QPushButton(icon, text, parent) {
    setObjectName(QStringLiteral("FloatingActionButton"));
    setIconSize(QSize(24, 24));
    setMinimumHeight(56);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setTone(Tone::Primary);
}

void FloatingActionButton::setTone(Tone tone) {
    m_tone = tone;
    // Indexed by the enum's value, so the names must stay in the order of Tone.
    static const char* const names[] = {"primary", "start", "stop"};
    setProperty("tone", QString::fromLatin1(names[int(tone)]));
    // A dynamic property selects the theme's rule only after a re-polish.
    style()->unpolish(this);
    style()->polish(this);
}

#include "moc_floatingactionbutton.cpp"
