/*
 * Shows one message at a time in a frame laid over the bottom of its screen. Both showMessage
 * overloads end in the longer one, which replaces action, text and running time together, then has
 * place() compute the geometry by hand. A click on the button, the timeout, or the button losing
 * focus after the timeout hides the frame; the last two work as a pair, so change them together.
 */
#include "snackbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

SnackBar::SnackBar(QWidget* screen)
    : QFrame(screen), m_label(new QLabel(this)), m_action(new QPushButton(this)), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("SnackBar"));
    m_label->setWordWrap(true);
    // Messages quote user text (a meeting titled "<b>"), shown as typed.
    m_label->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(m_label, 1);
    m_action->setObjectName(QStringLiteral("SnackBarAction"));
    m_action->setFocusPolicy(Qt::StrongFocus);
    m_action->hide();
    m_action->installEventFilter(this);
    connect(m_action, &QPushButton::clicked, this, [this] {
        // The action may show the next message: take it, close this one first.
        auto action = std::move(m_onAction);
        // A moved-from std::function has an unspecified value, so the member is emptied
        // explicitly.
        m_onAction = nullptr;
        m_timer->stop();
        hide();
        if (action) action();
    });
    layout->addWidget(m_action, 0, Qt::AlignVCenter);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Not while the keyboard is on the button: it goes when the focus does.
        if (m_action->hasFocus()) return;
        hide();
    });
    screen->installEventFilter(this);
    hide();
}

void SnackBar::showMessage(const QString& text, int durationMs) { showMessage(text, durationMs, QString(), nullptr); }

void SnackBar::showMessage(const QString& text, int durationMs, const QString& actionText,
                           std::function<void()> action) {
    m_onAction = std::move(action);
    m_action->setText(actionText);
    // Set before place(), which leaves room for the button only when it is not hidden.
    m_action->setVisible(bool(m_onAction));
    m_label->setText(text);
    place();
    show();
    raise();
    m_timer->start(durationMs);
}

void SnackBar::dropAction() {
    if (m_action->isHidden()) return;
    m_onAction = nullptr;
    m_action->hide();
    if (!isHidden()) place();
}

QString SnackBar::text() const { return m_label->text(); }

// A message whose screen is itself hidden still counts as showing while its time runs.
bool SnackBar::isShowing() const { return isVisible() || (!isHidden() && m_timer->isActive()); }

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) place();
    // Kept while the keyboard was on the button; its time is over.
    if (watched == m_action && event->type() == QEvent::FocusOut && !m_timer->isActive()) hide();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place() {
    QWidget* screen = parentWidget();
    const int margin = 16;
    const int width = qMin(screen->width() - 2 * margin, 640);
    const int actionWidth = m_action->isHidden() ? 0 : m_action->sizeHint().width() + 12;
    // The 32 is the layout's left and right margins, the 12 its spacing. On a screen 500 wide the
    // frame takes 468 and a label without a button 436.
    m_label->setFixedWidth(width - 32 - actionWidth);
    adjustSize();
    const int height = sizeHint().height();
    setGeometry((screen->width() - width) / 2, screen->height() - height - margin, width, height);
}

#include "moc_snackbar.cpp"
