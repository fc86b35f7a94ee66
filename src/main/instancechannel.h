#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the app to one window per store folder: the copy that owns the stores
// listens on a local socket, and a second start asks it to show its window
// instead of opening a window of its own. The socket lives in the user's
// private runtime folder and is named after the store folder, so copies on
// different folders (tests on temporary folders) never meet.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReplyTimeoutMs = 3000;

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The socket's path for a store folder.
    static QString serverName(const QString& storeDirectory);

    // Asks the copy that owns storeDirectory to show its window. True only
    // when it answered in time; false when none listens or it hangs.
    static bool askRunningCopyToShow(const QString& storeDirectory, int timeoutMs = DefaultReplyTimeoutMs);

    // Called by the copy that holds the stores' locks, so a socket left by a
    // copy that died is taken over. False when the socket cannot be made.
    bool listen(const QString& storeDirectory);

signals:
    void showRequested();

private:
    void acceptPending();

    QLocalServer* m_server;
};
