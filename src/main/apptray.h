#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMessageBox;
class QPushButton;
class QWidget;
class QSystemTrayIcon;
class RecordingController;
class TrayModel;

// The system-tray icon, made only while the desktop has a tray: the app icon
// (with a red dot while recording), the model's tooltip and a menu to start
// recording the last used task (named in the item) or one of the others used
// recently, stop recording, open the window and quit. Redraws on every
// change of the recording controller.
class AppTray : public QObject {
    Q_OBJECT
public:
    AppTray(TrayModel& model, RecordingController& recorder, QObject* parent = nullptr);
    ~AppTray() override;

    static bool isAvailable();
    void show();

    // "Keep recording in the tray?", asked the first time the window is
    // closed while recording: "Keep Recording" hides the window, "Quit" closes
    // the app (the recording is resumed at the next start), "Cancel" stays.
    static QMessageBox* createKeepInTrayBox(QWidget* parent);
    static QPushButton* keepButton(QMessageBox* box);
    static QPushButton* quitButton(QMessageBox* box);
    // For the main window's close guard: true when the window may close. Hides
    // the window instead where the tray keeps the recording.
    static bool confirmWindowClose(QWidget* window, TrayModel& model, bool trayShown);

    QMenu* menu() const { return m_menu; }
    QAction* startAction() const { return m_start; }
    QAction* stopAction() const { return m_stop; }
    // The recently used selections besides the last used one, in the menu's order.
    const QList<QAction*>& recentActions() const { return m_recent; }
    // A label as a menu item's text ("&" is not a mnemonic).
    static QString menuText(const QString& label);

signals:
    void openRequested();
    void quitRequested();

private:
    void refresh();
    void refreshMenu();
    void stopRecording();

    TrayModel& m_model;
    RecordingController& m_recorder;
    int m_listenerId = 0;
    bool m_shownRecording = false;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
    QAction* m_start;
    QAction* m_stop;
    QAction* m_recentSection;
    QAction* m_recentEnd;
    QList<QAction*> m_recent;
};
