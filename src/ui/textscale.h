#pragma once

class QWidget;

// Larger text for the screens that ask for it (the meetings and to-do lists
// and their dialogs).
namespace textscale {
inline constexpr double Large = 1.25;

// Sets the widget's font to factor times the application's normal text size;
// its children, also those added later, inherit it. Texts whose size the
// theme fixes by object name keep that size.
void apply(QWidget* widget, double factor = Large);
}  // namespace textscale
