/*
 * Runs a callback on each click and sizes the button from the window width passed to
 * applyWindowWidth(), starting with the 900 px size until the owner passes another.
 */
#include "bignavbutton.h"

#include <QKeyEvent>

BigNavButton::BigNavButton(const QString& text, std::function<void()> onClick, QWidget* parent)
    : QPushButton(text, parent) {
    setObjectName(QStringLiteral("BigNavButton"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The callback must not be empty, since calling an empty std::function throws.
    connect(this, &QPushButton::clicked, this, [fn = std::move(onClick)] { fn(); });
    applyWindowWidth(900);
}

void BigNavButton::applyWindowWidth(int windowWidth) {
    setFixedHeight(heightFor(windowWidth));
    QFont f = font();
    f.setPointSize(pointSizeFor(windowWidth));
    f.setWeight(QFont::DemiBold);
    setFont(f);
}

void BigNavButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Shows the button pressed for a moment; clicked follows on release, not before this
        // returns.
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

#include "moc_bignavbutton.cpp"
