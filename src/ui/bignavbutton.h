#pragma once

#include <QPushButton>
#include <functional>

// The large raised navigation button of the home and Import/Export screens.
// Its size follows the window width: 92 px high with 22 pt text from 900 px
// on, 72 px with 18 pt text below.
class BigNavButton : public QPushButton {
    Q_OBJECT
public:
    BigNavButton(const QString& text, std::function<void()> onClick, QWidget* parent = nullptr);
    void applyWindowWidth(int windowWidth);

    static int heightFor(int windowWidth) { return windowWidth >= 900 ? 92 : 72; }
    static int pointSizeFor(int windowWidth) { return windowWidth >= 900 ? 22 : 18; }

protected:
    // Return and Enter press a focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
};
