#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLocalServer;

// Keeps the app to one window per store folder: the copy that owns the stores
// listens on a local socket, and a second start hands its request to it
// instead of opening a window of its own. The socket lives in the user's
// private runtime folder and is named after the store folder, so copies on
// different folders (tests on temporary folders) never meet.
//
// A request is one line: a command ("show", "start-last", "stop",
// "meeting"), optionally a space and its argument; the reply is one line of
// text for the second start to print.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReplyTimeoutMs = 3000;
    static constexpr int MaxLineBytes = 512;

    struct Request {
        QString command;
        QString argument;
    };
    static inline const QString Show = QStringLiteral("show");
    static inline const QString Shown = QStringLiteral("shown");

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket's path for a store folder.
    static QString serverName(const QString& storeDirectory);

    // Hands a request to the copy that owns storeDirectory: its reply, or
    // nothing when none listens or it does not answer in time (it hangs).
    static std::optional<QString> send(const QString& storeDirectory, const Request& request,
                                       int timeoutMs = DefaultReplyTimeoutMs);
    // Asks that copy to show its window; true only when it answered in time.
    static bool askRunningCopyToShow(const QString& storeDirectory, int timeoutMs = DefaultReplyTimeoutMs);

    // Called by the copy that holds the stores' locks, so a socket left by a
    // copy that died is taken over. False when the socket cannot be made.
    bool listen(const QString& storeDirectory);

    // Answers every request but "show" (which emits showRequested and replies
    // "shown"). Without a handler such requests are refused.
    void setHandler(std::function<QString(const Request&)> handler) { m_handler = std::move(handler); }

signals:
    void showRequested();

private:
    void acceptPending();
    QString answer(const Request& request);

    QLocalServer* m_server;
    std::function<QString(const Request&)> m_handler;
};
