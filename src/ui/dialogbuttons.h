#pragma once

class QMessageBox;

namespace dialogbuttons {
// Makes a message box wide enough for every button's full text. QMessageBox
// fixes its own size from the buttons' hints before the theme's padding and
// focus border apply, so longer texts ("Keep Recording") were cut off.
// Call once all buttons are added and their style properties set.
void fitToText(QMessageBox& box);
}  // namespace dialogbuttons
