#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The running recording over the calendar: a rounded box in the task's
// colour with a timer icon, the recording's label and the elapsed time.
// Clicking it asks to correct the recording.
class RecordingBanner : public QWidget {
    Q_OBJECT
public:
    explicit RecordingBanner(QWidget* parent = nullptr);

    void setRecording(const QString& label, const QColor& color, const QString& elapsed);
    QString labelText() const;
    QString elapsedText() const;
    QColor color() const { return m_color; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    QColor m_textColor;
    QLabel* m_icon;
    QLabel* m_label;
    QLabel* m_elapsed;
};
