#pragma once

#include "ui/page.h"

#include <functional>
#include <map>

class BigNavButton;
class QLabel;
class QVBoxLayout;
struct AppContext;

// The places the home screen opens, in the order of its buttons.
enum class HomeDestination { Calendar, TaskSettings, ToDoList, Meetings, Visualisations, ImportExport, AppInformation };

// Builds a fresh screen each time a home button is pressed.
using ScreenFactory = std::function<Page*()>;
using ScreenFactories = std::map<HomeDestination, ScreenFactory>;

// The bottom of the screen stack: the logo, the heading and seven large
// buttons, each opening a feature screen on top. A destination without a
// factory opens a "coming soon" screen; App Information has a built-in one.
class HomePage : public Page {
    Q_OBJECT
public:
    explicit HomePage(AppContext& context, ScreenFactories factories = {}, QWidget* parent = nullptr);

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
    Page* createScreen(HomeDestination destination);

    AppContext& m_context;
    ScreenFactories m_factories;
    std::map<HomeDestination, BigNavButton*> m_buttons;
    QLabel* m_heading = nullptr;
    QLabel* m_logo = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
};
