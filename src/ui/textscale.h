#pragma once

class QWidget;

// Larger text for the screens that ask for it (the meetings and to-do lists
// and their dialogs).
namespace textscale {
inline constexpr double Large = 1.25;

// Marks the widget for larger text: it and every widget inside it, also those
// added later, draw text at Large times the application's size. Under the
// theme the style sheet does it, so sizes the theme fixes by object name grow
// too; without a style sheet the font set here reaches the children.
void apply(QWidget* widget, double factor = Large);
}  // namespace textscale
