/*
 * Keeps a tray icon and its menu in step with the recording. The constructor registers a listener
 * with the recording controller; it runs refresh(), which swaps the icon and rebuilds the menu
 * when recording has started or stopped. Opening the menu rebuilds it too. Start and stop go to
 * the model, while opening the window and quitting leave as signals for the owner to act on. The
 * static functions need no tray instance: they settle a window's close request from the model's
 * close action and, where needed, a question box.
 */
#include "apptray.h"

#include "mainwindow.h"
#include "store/apperror.h"
#include "time/recordingcontroller.h"
#include "time/recordingguard.h"
#include "traymodel.h"
#include "ui/dialogbuttons.h"
#include "ui/theme.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace {
// The app icon with a red dot in its lower right corner.
QIcon recordingIcon() {
    QIcon icon;
    const QIcon base = MainWindow::appIcon();
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap = base.pixmap(size, size);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The dot takes half the icon's side: at size 16 it is 8 wide and starts at (8, 8), with a
        // white outline 1 wide; at 64 the outline is 4 wide.
        const qreal d = size * 0.5;
        const QRectF dot(size - d, size - d, d, d);
        painter.setPen(QPen(Qt::white, qMax(1.0, size / 16.0)));
        painter.setBrush(theme::recording);
        painter.drawEllipse(dot.adjusted(0.5, 0.5, -0.5, -0.5));
        // Painting must be over before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
}  // namespace

AppTray::AppTray(TrayModel& model, RecordingController& recorder, QObject* parent)
    : QObject(parent), m_model(model), m_recorder(recorder), m_menu(new QMenu), m_icon(new QSystemTrayIcon(this)) {
    // Qt menus hide their actions' tooltips unless told otherwise.
    m_menu->setToolTipsVisible(true);
    m_start = m_menu->addAction(QStringLiteral("Start recording"), this, [this] { m_model.startLastUsed(); });
    m_recentSection = m_menu->addSection(QStringLiteral("Recently used"));
    m_recentEnd = m_menu->addSeparator();
    m_stop = m_menu->addAction(QStringLiteral("Stop recording"), this, [this] { stopRecording(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Open"), this, &AppTray::openRequested);
    m_menu->addAction(QStringLiteral("Quit"), this, &AppTray::quitRequested);
    connect(m_menu, &QMenu::aboutToShow, this, &AppTray::refreshMenu);

    // The tray icon does not take ownership of the menu, which has no parent either, so the
    // destructor deletes it.
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) emit openRequested();
    });

    m_listenerId = m_recorder.addListener([this] { refresh(); });
    // refresh() sets an icon only when the state differs from the one shown, so the opposite of
    // the current state is stored first. Without this an idle start could leave the tray without
    // an icon.
    m_shownRecording = !m_model.isRecording();  // forces the first icon
    refresh();
    refreshMenu();
}

AppTray::~AppTray() {
    // The listener captures this object, so it has to go before anything it touches is destroyed.
    m_recorder.removeListener(m_listenerId);
    delete m_menu;
}

bool AppTray::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void AppTray::show() { m_icon->show(); }

void AppTray::refresh() {
    const bool recording = m_model.isRecording();
    if (recording != m_shownRecording) {
        m_shownRecording = recording;
        m_icon->setIcon(recording ? recordingIcon() : MainWindow::appIcon());
        refreshMenu();
    }
    // The tooltip is set on every notification, as its text may change while the recording state
    // does not.
    m_icon->setToolTip(m_model.toolTip());
}

QString AppTray::menuText(const QString& label) {
    QString text = label;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Rebuilds the items that depend on the state. The first selection goes into the start item and
// the others become actions of their own: with three selections, the start item names the first
// and two actions follow under the section title. While recording the list stays empty, which
// disables the start item and hides the section.
void AppTray::refreshMenu() {
    const bool recording = m_model.isRecording();
    m_stop->setEnabled(recording);
    // Later: the refresh may run from one of these actions' own trigger.
    for (QAction* a : std::as_const(m_recent)) {
        m_menu->removeAction(a);
        a->deleteLater();
    }
    m_recent.clear();
    // The catalogue or the entries may have changed since the last look.
    QList<TrayModel::Selection> recent;
    if (!recording) {
        try {
            recent = m_model.recentlyUsed();
        } catch (const std::exception&) {}
    }
    m_start->setEnabled(!recent.isEmpty());
    if (recent.isEmpty()) {
        m_start->setText(QStringLiteral("Start recording"));
        m_start->setToolTip(recording ? QString() : QStringLiteral("Nothing recorded yet"));
    } else {
        // Only the item text needs its "&" doubled; the tooltip below takes the label as it is.
        m_start->setText(QStringLiteral("Start recording: %1").arg(menuText(recent.first().label)));
        m_start->setToolTip(recent.first().label);
    }
    m_recentSection->setVisible(recent.size() > 1);
    m_recentEnd->setVisible(recent.size() > 1);
    for (qsizetype i = 1; i < recent.size(); ++i) {
        // Copied, because the action's handler keeps it after this list is gone.
        const TrayModel::Selection selection = recent.at(i);
        auto* action = new QAction(menuText(selection.label), m_menu);
        action->setToolTip(QStringLiteral("Start recording %1").arg(selection.label));
        connect(action, &QAction::triggered, this, [this, selection] { m_model.start(selection); });
        // Inserting before the closing separator keeps the actions in the model's order.
        m_menu->insertAction(m_recentEnd, action);
        m_recent.append(action);
    }
}

// Runs from a menu action, and an exception must not escape into Qt's event loop. Failures appear
// as a tray message, since the window may be hidden.
void AppTray::stopRecording() {
    try {
        m_model.stop();
    } catch (const AppError& e) {
        m_icon->showMessage(MainWindow::Title, e.message(), QSystemTrayIcon::Warning);
    } catch (const std::exception& e) {
        m_icon->showMessage(MainWindow::Title, QString::fromLocal8Bit(e.what()), QSystemTrayIcon::Warning);
    }
}

// The caller owns the box. The object names set here are what keepButton() and quitButton() search
// for, so they must stay the same in all three places.
QMessageBox* AppTray::createKeepInTrayBox(QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(QStringLiteral("Recording in progress"));
    box->setText(QStringLiteral("Keep recording in the tray?"));
    box->setInformativeText(QStringLiteral(
        "The window closes and the recording goes on. The tray icon stops it or opens the window again."));
    box->setIcon(QMessageBox::NoIcon);
    box->setObjectName(QStringLiteral("KeepInTrayQuestion"));
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    QPushButton* quit = box->addButton(QStringLiteral("Quit"), QMessageBox::DestructiveRole);
    QPushButton* keep = box->addButton(QStringLiteral("Keep Recording"), QMessageBox::AcceptRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    quit->setObjectName(QStringLiteral("quit"));
    keep->setObjectName(QStringLiteral("keep"));
    keep->setProperty("primary", true);
    box->setDefaultButton(keep);
    box->setEscapeButton(cancel);
    dialogbuttons::fitToText(*box);
    return box;
}

QPushButton* AppTray::keepButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("keep")); }
QPushButton* AppTray::quitButton(QMessageBox* box) { return box->findChild<QPushButton*>(QStringLiteral("quit")); }

bool AppTray::confirmWindowClose(QWidget* window, TrayModel& model, bool trayShown) {
    switch (model.closeAction(trayShown)) {
    case TrayModel::CloseAction::Close: return true;
    case TrayModel::CloseAction::AskLeave: return askQuitWhileRecording(window);
    case TrayModel::CloseAction::HideToTray: window->hide(); return false;
    case TrayModel::CloseAction::AskKeepInTray: break;
    }
    // Only AskKeepInTray gets here. Keeping hides the window and returns false, quitting returns
    // true, and cancelling returns false with the window still open.
    QMessageBox* box = createKeepInTrayBox(window);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // Both answers are read before the box is deleted, because its buttons go with it.
    const bool keep = clicked == keepButton(box);
    const bool quit = clicked == quitButton(box);
    delete box;
    if (keep) {
        model.keepRecordingInTray();
        window->hide();
    }
    return quit;
}

#include "moc_apptray.cpp"
