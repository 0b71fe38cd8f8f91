#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

// One Kelvane per user session. A second launch hands its paths to the running instance over a
// local socket in the user's runtime folder (private to the user) and ends; the running instance
// imports them and comes to the front. A socket left behind by an instance that crashed answers
// no one: it is replaced, not obeyed.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    // `$XDG_RUNTIME_DIR/kelvane-instance`.
    static QString defaultSocketPath();
    const QString &socketPath() const { return m_socketPath; }

    // Gives the paths (possibly none: then the running window only comes to the front) to a
    // running instance; true when one took them.
    bool handOver(const QStringList &paths, int timeoutMs = 3000) const;
    // Becomes the instance the next launches hand over to. False when the socket cannot be made
    // (the program then runs on its own).
    bool listen();

signals:
    void pathsReceived(const QStringList &paths);

private:
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer m_server;
};
