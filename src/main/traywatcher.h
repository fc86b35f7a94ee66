#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

class QDBusServiceWatcher;

// Follows whether the desktop has a system tray, which may start after the
// app or stop and start again with its panel. Nothing polls: it looks again
// only when the session bus says a StatusNotifier watcher came or went, or
// the X server says a tray took the tray selection (_NET_SYSTEM_TRAY_S<n>)
// or the window that held it is gone.
class TrayWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // probe answers whether a tray is there now; by default the desktop's.
    explicit TrayWatcher(std::function<bool()> probe = {}, QObject* parent = nullptr);
    ~TrayWatcher() override;

    bool isAvailable() const { return m_available; }

    // The desktop's answer. Qt decides once per process whether to use the
    // D-Bus tray, so away from X11 it is asked only once a StatusNotifier
    // host is registered.
    static bool desktopHasTray();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

public slots:
    // Looks again; availabilityChanged when the answer changed.
    void recheck();

signals:
    void availabilityChanged(bool available);

private:
    void recheckSoon();
    void watchX11TrayOwner();

    std::function<bool()> m_probe;
    bool m_available = false;
    bool m_recheckPending = false;
    QDBusServiceWatcher* m_busWatcher = nullptr;
    // X11: the atoms of the tray selection and of its announcement, and the
    // window that holds the selection (0: none).
    quint32 m_selectionAtom = 0;
    quint32 m_managerAtom = 0;
    quint32 m_trayOwner = 0;
};
