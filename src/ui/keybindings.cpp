/*
 * Builds the shared shortcut lists and the text that tooltips and the keyboard sheet show for
 * them.
 */
#include "keybindings.h"

#include <QStringList>

namespace keybindings {

// An empty list gives an empty string, which withKeys takes as no keys.
QString text(const QList<QKeySequence>& sequences) {
    QStringList parts;
    for (const QKeySequence& s : sequences) parts << s.toString(QKeySequence::NativeText);
    return parts.join(QStringLiteral(" or "));
}

QString withKeys(const QString& description, const QString& keys) {
    // Both values go in at once, so a %2 inside the description is left as it is.
    return keys.isEmpty() ? description : QStringLiteral("%1 (%2)").arg(description, keys);
}

QList<QKeySequence> sheetKeys() { return {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Question)}; }

QList<QKeySequence> undoKeys() { return {QKeySequence(Qt::CTRL | Qt::Key_Z)}; }

QList<QKeySequence> redoKeys() { return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}; }

QList<QKeySequence> correctRecordingKeys() { return {QKeySequence(Qt::Key_E)}; }

QList<KeyBinding> everyScreen(bool canGoBack) {
    QList<KeyBinding> out = {
        {QStringLiteral("Tab / Shift+Tab"), QStringLiteral("Move to the next / previous control")},
        {QStringLiteral("Space or Enter"), QStringLiteral("Press the focused button")},
    };
    if (canGoBack) out.append({QStringLiteral("Esc or Alt+Left"), QStringLiteral("Back to the previous screen")});
    // Built from sheetKeys, so the row follows a change of those keys.
    out.append({text(sheetKeys()), QStringLiteral("Show the keyboard shortcuts")});
    return out;
}

}  // namespace keybindings
