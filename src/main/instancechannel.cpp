#include "instancechannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray ShowRequest = "show\n";
const QByteArray ShowReply = "shown\n";
}  // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptPending);
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString& storeDirectory) {
    const QFileInfo info(storeDirectory);
    const QString canonical = info.canonicalFilePath();
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // The runtime folder is private to the user, so no one else can stand in
    // for the running copy.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/plumwick-") + QString::fromLatin1(hash);
}

bool InstanceChannel::askRunningCopyToShow(const QString& storeDirectory, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName(storeDirectory));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(ShowRequest);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < 64) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
        reply += socket.readAll();
    }
    return reply == ShowReply;
}

bool InstanceChannel::listen(const QString& storeDirectory) {
    const QString name = serverName(storeDirectory);
    if (m_server->isListening()) m_server->close();
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

void InstanceChannel::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // One short request per connection; anything else is dropped.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) socket->abort();
                return;
            }
            const QByteArray request = socket->readLine(64);
            if (request == ShowRequest) {
                emit showRequested();
                socket->write(ShowReply);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

#include "moc_instancechannel.cpp"
