#pragma once

#include "keybindings.h"

#include <QDialog>

class QPushButton;

// The "Keyboard shortcuts" sheet: what the keys do on the screen it was
// opened from, as that screen declared them, and then on every screen.
class KeyboardSheet : public QDialog {
    Q_OBJECT
public:
    KeyboardSheet(const QString& screenTitle, const QList<KeyBinding>& screenKeys, bool canGoBack,
                  QWidget* parent = nullptr);

    // Every row shown, this screen's first.
    const QList<KeyBinding>& rows() const { return m_rows; }
    QPushButton* closeButton() const { return m_close; }

private:
    QList<KeyBinding> m_rows;
    QPushButton* m_close;
};
