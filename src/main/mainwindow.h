#pragma once

#include <QMainWindow>

class Page;
class ScreenStack;

// The application window: its title, size and icon, holding the screen stack.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    ScreenStack* screenStack() const { return m_stack; }
    // Puts the first screen at the bottom of the stack and gives it the focus.
    void setHome(Page* home);

    static const QString Title;  // "Plum Wick's Time Management App"
    static QIcon appIcon();

private:
    QSize defaultSize() const;
    ScreenStack* m_stack;
};
