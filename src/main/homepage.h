#pragma once

#include "ui/page.h"

#include <functional>
#include <map>

class BigNavButton;
class QLabel;
class QVBoxLayout;

// The places the home screen opens, in the order of its buttons.
enum class HomeDestination { Calendar, TaskSettings, ToDoList, Meetings, Visualisations, ImportExport, AppInformation };

// Builds a fresh screen for a destination each time its home button is pressed.
using ScreenFactory = std::function<Page*(HomeDestination)>;

// The bottom of the screen stack: the logo, the heading and seven large
// buttons, each opening a feature screen on top.
class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(ScreenFactory factory, QWidget* parent = nullptr);

    static const QList<HomeDestination>& destinations();
    static QString buttonText(HomeDestination destination);
    BigNavButton* button(HomeDestination destination) const;

    // Pushes a fresh screen for the destination on the screen stack.
    void open(HomeDestination destination);
    // A small widget centred above the logo (the recording chip); the home
    // screen takes ownership.
    void setStatusWidget(QWidget* widget);
    // Sizes the buttons for a window of that width.
    void applyWindowWidth(int windowWidth);

    static const QString WebsiteAddress;
    static const QString VersionText;  // "Version 1.1."

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BigNavButton* bigNavButton(const QString& text, std::function<void()> action);

    ScreenFactory m_factory;
    std::map<HomeDestination, BigNavButton*> m_buttons;
    QLabel* m_heading = nullptr;
    QLabel* m_logo = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
};
