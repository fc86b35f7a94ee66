/*
 * Carries a signal from the handler to the event loop over a non-blocking socket pair. The pair is
 * file-level because the handler receives no object, and a valid descriptor in it also marks that
 * an instance owns the handlers.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {
constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};
// [0] is written by the handler, [1] read by the event loop.
int pipeEnds[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // Non-blocking: a full pipe already holds a request to quit.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[0], &byte, 1);
    errno = savedErrno;
}
}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (pipeEnds[0] >= 0) return;  // another instance owns the handlers
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
    for (const int s : Handled) {
        struct sigaction previous {};
        if (::sigaction(s, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // System calls that a signal interrupts are resumed where possible instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(s, &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier) return;
    // The handlers go before the descriptors are closed, so no signal writes to a closed or reused
    // one. A handler someone else has installed since is left alone.
    for (const int s : Handled) {
        struct sigaction current {};
        if (::sigaction(s, nullptr, &current) == 0 && current.sa_handler == onTerminationSignal) ::signal(s, SIG_DFL);
    }
    delete m_notifier;
    m_notifier = nullptr;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readPending() {
    char bytes[16];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[1], bytes, sizeof bytes);
        // An empty socket gives -1 at once, which ends the loop.
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) emit received(int(bytes[i]));
    }
}

#include "moc_terminationsignals.cpp"
