#include "SingleInstance.h"

#include "util/FileIO.h"
#include "util/Paths.h"
#include "util/RuntimeFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <sys/socket.h>

namespace {

// Messages end at a line feed: a JSON array of paths one way, "ok" the other.
constexpr qsizetype maxMessage = 1 << 20;

constexpr QStringView socketName = u"kelvane-instance";

} // namespace

SingleInstance::SingleInstance(QString socketPath, uid_t peerUser, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_peerUser(peerUser)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Another user's program is not heard (the folder should keep it out already).
            if (peerUserOf(socket->socketDescriptor()) != m_peerUser) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        }
    });
}

QString SingleInstance::defaultSocketPath()
{
    QString folder = RuntimeFolder::privateFolder();
    if (folder.isEmpty()) {
        const Result<QString> state = FileIO::privateStateFolder(QLatin1StringView("run"));
        if (!state)
            return QString();
        folder = state.value();
    }
    return Paths::child(folder, socketName);
}

std::optional<uid_t> SingleInstance::peerUserOf(qintptr socketDescriptor)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

bool SingleInstance::handOver(const QStringList &paths, int timeoutMs) const
{
    if (m_socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false; // nobody there, or a socket left behind
    // A listener of another user's would learn which files are opened, and keep the window shut.
    if (peerUserOf(socket.socketDescriptor()) != m_peerUser) {
        socket.abort();
        return false;
    }
    socket.write(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}

bool SingleInstance::listen()
{
    if (m_socketPath.isEmpty())
        return false;
    if (m_server.listen(m_socketPath))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // A socket file nobody answers on (handOver found no one), left by a crashed instance, or one
    // of a listener handOver would not talk to: the folder is this user's, the name is ours.
    QLocalServer::removeServer(m_socketPath);
    return m_server.listen(m_socketPath);
}

void SingleInstance::receive(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxMessage)
            socket->abort();
        return;
    }
    const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
    QStringList paths;
    for (const QJsonValue &path : message.array()) {
        if (path.isString())
            paths << path.toString();
    }
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    emit pathsReceived(paths);
}
