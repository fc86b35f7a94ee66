#include "main/traywatcher.h"
#include "support/xvfb.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// A system tray on an X display, as a panel is one: it takes the tray
// selection, tells every client, and hears the icons that ask to dock.
class FakeTray {
public:
    explicit FakeTray(xcb_connection_t* c) : m_c(c) {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_selection = atom("_NET_SYSTEM_TRAY_S0");
        m_opcode = atom("_NET_SYSTEM_TRAY_OPCODE");
    }
    ~FakeTray() { stop(); }

    void start() {
        m_window = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_c, m_window, m_selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = m_screen->root;
        m.type = atom("MANAGER");
        m.data.data32[0] = XCB_CURRENT_TIME;
        m.data.data32[1] = m_selection;
        m.data.data32[2] = m_window;
        xcb_send_event(m_c, false, m_screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
        xcb_flush(m_c);
    }
    // The panel ends: its window goes, and the selection with it.
    void stop() {
        if (!m_window) return;
        xcb_destroy_window(m_c, m_window);
        xcb_flush(m_c);
        m_window = 0;
    }
    // Icons that asked to dock so far.
    int docked() {
        readEvents();
        return int(m_icons.size());
    }
    // Docked icon windows that still exist (an icon's program may replace
    // its window with a new one).
    int liveIcons() {
        readEvents();
        int live = 0;
        for (const xcb_window_t icon : std::as_const(m_icons)) {
            xcb_generic_error_t* error = nullptr;
            auto* reply = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, icon), &error);
            if (reply) ++live;
            std::free(reply);
            std::free(error);
        }
        return live;
    }

private:
    void readEvents() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (m->type == m_opcode && m->data.data32[1] == 0 /* SYSTEM_TRAY_REQUEST_DOCK */) {
                    // Told when the icon goes, as a panel is.
                    // An icon may ask more than once.
                    const xcb_window_t icon = m->data.data32[2];
                    if (!m_icons.contains(icon)) m_icons.append(icon);
                }
            }
            std::free(e);
        }
    }

    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, false, quint16(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    xcb_connection_t* m_c;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_selection = 0, m_opcode = 0;
    xcb_window_t m_window = 0;
    QList<xcb_window_t> m_icons;
};
}  // namespace

class TestTrayWatcher : public QObject {
    Q_OBJECT
private slots:
    // Each look tells a change once.
    void reportsChanges() {
        bool tray = false;
        TrayWatcher watcher([&tray] { return tray; });
        QSignalSpy spy(&watcher, &TrayWatcher::availabilityChanged);
        QVERIFY(!watcher.isAvailable());
        watcher.recheck();
        QCOMPARE(spy.count(), 0);
        tray = true;
        watcher.recheck();
        watcher.recheck();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(watcher.isAvailable());
        tray = false;
        watcher.recheck();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
    }

    // The real app on an X display without a tray: a tray that starts later
    // gets the app's icon, and so does the tray when it stops and starts
    // again.
    void appFollowsTheTrayOnX11() {
        if (!XvfbDisplay::available()) QSKIP("Xvfb is not installed (scripts/setup installs it)");
        XvfbDisplay x;
        const QByteArray display = x.display();
        QVERIFY(!display.isEmpty());
        xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
        QVERIFY(c && !xcb_connection_has_error(c));
        auto disconnect = qScopeGuard([c] { xcb_disconnect(c); });
        FakeTray tray(c);

        QTemporaryDir home;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("DISPLAY", QString::fromLatin1(display));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DBUS_SESSION_BUS_ADDRESS");  // the X tray, not a D-Bus one
        env.remove("WAYLAND_DISPLAY");
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QStringLiteral(PW_APP), {});
        QVERIFY(app.waitForStarted(10000));
        auto endApp = qScopeGuard([&app] {
            app.terminate();
            if (!app.waitForFinished(10000)) app.kill();
        });
        // Started once the app listens for a second start.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(home.path()).entryList({"plumwick-*"}, QDir::System).isEmpty(), 60000);
        QCOMPARE(tray.docked(), 0);

        tray.start();
        QTRY_VERIFY_WITH_TIMEOUT(tray.docked() >= 1, 20000);
        tray.stop();
        QTRY_COMPARE_WITH_TIMEOUT(tray.liveIcons(), 0, 20000);
        const int before = tray.docked();
        tray.start();
        QTRY_VERIFY_WITH_TIMEOUT(tray.docked() > before, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(tray.liveIcons() >= 1, 20000);
        QCOMPARE(app.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestTrayWatcher)
#include "tst_traywatcher.moc"
