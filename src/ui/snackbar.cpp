#include "snackbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

SnackBar::SnackBar(QWidget* screen) : QFrame(screen), m_label(new QLabel(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SnackBar"));
    m_label->setWordWrap(true);
    // Messages quote user text (a meeting titled "<b>"), shown as typed.
    m_label->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(m_label);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    screen->installEventFilter(this);
    hide();
}

void SnackBar::showMessage(const QString& text, int durationMs) {
    m_label->setText(text);
    place();
    show();
    raise();
    m_timer->start(durationMs);
}

QString SnackBar::text() const { return m_label->text(); }

bool SnackBar::isShowing() const { return isVisible() || (!isHidden() && m_timer->isActive()); }

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place() {
    QWidget* screen = parentWidget();
    const int margin = 16;
    const int width = qMin(screen->width() - 2 * margin, 640);
    m_label->setFixedWidth(width - 32);
    adjustSize();
    const int height = sizeHint().height();
    setGeometry((screen->width() - width) / 2, screen->height() - height - margin, width, height);
}

#include "moc_snackbar.cpp"
