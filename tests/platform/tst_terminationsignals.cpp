#include "platform/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

// The signals that end a process arrive on the event loop instead of ending
// it; one that was ignored when the handlers were put in stays ignored.
class TestTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void signalsArriveOnTheEventLoop() {
        ::signal(SIGHUP, SIG_IGN);
        {
            TerminationSignals termination;
            QVERIFY(termination.isInstalled());
            QSignalSpy spy(&termination, &TerminationSignals::received);
            ::raise(SIGTERM);
            ::raise(SIGINT);
            ::raise(SIGHUP);  // ignored, as before: the test goes on
            QTRY_COMPARE(spy.count(), 2);
            QCOMPARE(spy.at(0).at(0).toInt(), SIGTERM);
            QCOMPARE(spy.at(1).at(0).toInt(), SIGINT);
        }
        // Afterwards the default handling is back.
        struct sigaction current {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_DFL);
        QCOMPARE(::sigaction(SIGHUP, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_IGN);
        ::signal(SIGHUP, SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
