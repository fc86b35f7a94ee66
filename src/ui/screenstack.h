#pragma once

#include <QPointer>
#include <QStackedWidget>

class KeyboardSheet;
class Page;

// The stack of screens: the home screen at the bottom, feature screens pushed
// on top and popped back. Escape and Alt+Left ask the top screen to go back;
// F1 and "?" show the keyboard sheet of the top screen. Coming back, the
// focus returns to the control that opened the screen above.
class ScreenStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit ScreenStack(QWidget* parent = nullptr);

    void push(Page* page);
    // Removes and deletes the top screen; the bottom one stays.
    void pop();
    Page* top() const;
    int depth() const { return count(); }

    // The "Keyboard shortcuts" sheet of the top screen (F1, "?").
    void showKeyboardSheet();
    KeyboardSheet* keyboardSheet() const;

signals:
    void pushed(Page* page);
    void popped();

private:
    // Per screen below the top: the control that had the focus when the
    // screen above was pushed.
    QList<QPointer<QWidget>> m_returnFocus;
    QPointer<KeyboardSheet> m_sheet;
};
