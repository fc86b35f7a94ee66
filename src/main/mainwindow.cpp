#include "mainwindow.h"
#include "appidentity.h"

#include "ui/page.h"
#include "ui/screenstack.h"

#include <QCloseEvent>
#include <QIcon>
#include <QScreen>

const QString MainWindow::Title = QString::fromLatin1(appidentity::Title);

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), m_stack(new ScreenStack(this)) {
    setWindowTitle(Title);
    setWindowIcon(appIcon());
    setCentralWidget(m_stack);
    // Never more than the screen holds (a small screen at a large scale), so
    // the window's edges stay on it.
    QSize least(560, 440);
    if (const QScreen* s = screen()) least = least.boundedTo(s->availableGeometry().size());
    setMinimumSize(least);
    resize(defaultSize());
}

QSize MainWindow::defaultSize() const {
    // 1100 x 760 where it fits; on a smaller screen, most of what is available.
    QSize size(1100, 760);
    if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() * 0.92);
    return size.expandedTo(minimumSize());
}

void MainWindow::setHome(Page* home) {
    // The home screen opens on its first button.
    m_stack->push(home);
}

void MainWindow::bringToFront() {
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QIcon MainWindow::appIcon() { return QIcon(QStringLiteral(":/assets/plum_wick.png")); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

#include "moc_mainwindow.cpp"
