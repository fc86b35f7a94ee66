#pragma once

#include <QFrame>

class QLabel;
class QTimer;

// A transient message at the bottom of its screen. A new message replaces the
// one shown; it disappears with its screen.
class SnackBar : public QFrame {
    Q_OBJECT
public:
    explicit SnackBar(QWidget* screen);
    void showMessage(const QString& text, int durationMs = 4000);
    QString text() const;
    bool isShowing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QLabel* m_label;
    QTimer* m_timer;
};
