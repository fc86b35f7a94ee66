#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

#include <functional>

// A transient message at the bottom of its screen. A new message replaces the
// one shown; it disappears with its screen.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    explicit SnackBar(QWidget* screen);
    void showMessage(const QString& text, int durationMs = 4000);
    // The same with a button beside the text ("Undo") that runs the action
    // and closes the message; it goes with the message.
    void showMessage(const QString& text, int durationMs, const QString& actionText, std::function<void()> action);
    // Takes the button from the message shown (its change is no longer the
    // last one); the text stays for its time.
    void dropAction();
    QString text() const;
    QPushButton* actionButton() const { return m_action; }
    bool isShowing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QLabel* m_label;
    QPushButton* m_action;
    std::function<void()> m_onAction;
    QTimer* m_timer;
};
