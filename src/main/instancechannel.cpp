/*
 * Passes one-line requests from a second start to the running copy over a local socket. The asking
 * side, send(), blocks until a reply or its deadline; the running side works from the event loop,
 * where acceptPending() reads each connection's request and answer() makes the reply. Both sides
 * get the socket's path from serverName(), so they meet only for the same store folder. A line
 * feed ends the message in either direction.
 */
#include "instancechannel.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
QByteArray requestLine(const InstanceChannel::Request& r) {
    QString text = r.command;
    if (!r.argument.isEmpty()) text += QLatin1Char(' ') + r.argument;
    // One line: a line break inside would end the request early.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.toUtf8() + '\n';
}

// Drops the last byte unseen, so the caller must pass a line that ends in a line feed. Only the
// first space splits: "meeting a b" gives the command "meeting" and the argument "a b".
InstanceChannel::Request parseRequest(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes.chopped(1));
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    if (space < 0) return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}
}  // namespace

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    // Has to be set before listen(), which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::acceptPending);
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::serverName(const QString& storeDirectory) {
    const QFileInfo info(storeDirectory);
    const QString canonical = info.canonicalFilePath();
    // The canonical path gives one name to a folder reached through different links. It is empty
    // for a folder that does not exist, hence the fallback to the absolute path.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    // The runtime folder is private to the user, so no one else can stand in
    // for the running copy.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/plumwick-") + QString::fromLatin1(hash);
}

std::optional<QString> InstanceChannel::send(const QString& storeDirectory, const Request& request, int timeoutMs) {
    // One deadline covers connecting, writing and reading: if connecting takes 1000 of 3000 ms,
    // 2000 are left for the rest.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName(storeDirectory));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return std::nullopt;
    socket.write(requestLine(request));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return std::nullopt;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < MaxLineBytes) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return std::nullopt;
        reply += socket.readAll();
    }
    // Refuses a reply that filled the limit without a line feed, and one with more bytes after it.
    if (!reply.endsWith('\n')) return std::nullopt;
    return QString::fromUtf8(reply.chopped(1));
}

bool InstanceChannel::askRunningCopyToShow(const QString& storeDirectory, int timeoutMs) {
    // An empty optional never equals Shown, so no answer counts as false.
    return send(storeDirectory, {Show, QString()}, timeoutMs) == Shown;
}

bool InstanceChannel::listen(const QString& storeDirectory) {
    const QString name = serverName(storeDirectory);
    if (m_server->isListening()) m_server->close();
    // A leftover socket file would make listen() fail. This also removes the name of a copy still
    // listening, so the stores' locks must be held first.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString InstanceChannel::answer(const Request& request) {
    if (request.command == Show) {
        emit showRequested();
        return Shown;
    }
    if (!m_handler) return QStringLiteral("Not understood: %1").arg(request.command);
    return m_handler(request);
}

void InstanceChannel::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            // One short request per connection; anything else is dropped.
            if (!socket->canReadLine()) {
                // A partial line stays buffered until the next readyRead; past 512 bytes without a
                // line feed the connection is cut.
                if (socket->bytesAvailable() > MaxLineBytes) socket->abort();
                return;
            }
            // Takes up to 512 bytes and the line feed. A longer line comes back without its line
            // feed and gets no reply.
            const QByteArray request = socket->readLine(MaxLineBytes + 1);
            if (request.endsWith('\n')) {
                QString reply = answer(parseRequest(request));
                reply.replace(QLatin1Char('\n'), QLatin1Char(' '));
                socket->write(reply.toUtf8() + '\n');
                socket->flush();
            }
            // Closes only once pending bytes are written, so the reply is not cut short.
            socket->disconnectFromServer();
        });
    }
}

#include "moc_instancechannel.cpp"
