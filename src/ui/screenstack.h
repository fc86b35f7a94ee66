#pragma once

#include <QStackedWidget>

class Page;

// The stack of screens: the home screen at the bottom, feature screens pushed
// on top and popped back. Escape and Alt+Left ask the top screen to go back.
class ScreenStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit ScreenStack(QWidget* parent = nullptr);

    void push(Page* page);
    // Removes and deletes the top screen; the bottom one stays.
    void pop();
    Page* top() const;
    int depth() const { return count(); }

signals:
    void pushed(Page* page);
    void popped();
};
