#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// One thing the keyboard does on a screen, as the keyboard sheet lists it and
// a button's tooltip names it.
struct KeyBinding {
    QString keys;         // "Left", "+ or =", "Up / Down"
    QString description;  // "Previous day"

    friend bool operator==(const KeyBinding&, const KeyBinding&) = default;
};

namespace keybindings {
// The sequences as the desktop writes them, joined by " or ": "+ or =".
QString text(const QList<QKeySequence>& sequences);
// "Previous day (Left)"; the description alone when there are no keys.
QString withKeys(const QString& description, const QString& keys);
// What the keyboard does on every screen: moving between controls, pressing
// them, going back (when there is a screen below) and this list.
QList<KeyBinding> everyScreen(bool canGoBack);
// The keys that open the keyboard sheet.
QList<QKeySequence> sheetKeys();
// Undo and redo the last change made on a screen (while it is open).
QList<QKeySequence> undoKeys();
QList<QKeySequence> redoKeys();
// The day calendar: correct the running recording's start and task.
QList<QKeySequence> correctRecordingKeys();
}  // namespace keybindings
