#pragma once

#include <QMainWindow>
#include <functional>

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
    // Shows the window on top and gives it the focus, also from the tray or
    // when minimised (a second start of the app asks for this).
    void bringToFront();
    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    static const QString Title;  // "Plum Wick's Time Management App"
    static QIcon appIcon();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QSize defaultSize() const;
    std::function<bool()> m_closeGuard;
    ScreenStack* m_stack;
};
