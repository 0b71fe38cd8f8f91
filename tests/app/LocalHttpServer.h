#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A real HTTP server on 127.0.0.1 for the tests of the network clients. It answers every request
// as told: a JSON body with status 200, nothing at all (a server that hangs), or garbage. It keeps
// the bodies it received.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Answer { ok, hang, garbage };
    explicit LocalHttpServer(Answer answer, QByteArray body = "{}") : m_answer(answer), m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }
    QUrl url(const QString &path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path)); }

    QList<QJsonObject> bodies; // of the requests that had one
    QList<QByteArray> heads;   // request line and headers of every request
    int requests = 0;
    int connections = 0;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : buffer.left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        ++requests;
        heads << buffer.left(end);
        if (length > 0)
            bodies << QJsonDocument::fromJson(buffer.mid(end + 4, length)).object();
        buffer.clear();
        if (m_answer == Answer::hang)
            return;
        if (m_answer == Answer::garbage)
            socket->write("this is not HTTP\r\n\r\n");
        else
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(m_body.size())
                          + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    Answer m_answer;
    QByteArray m_body;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
