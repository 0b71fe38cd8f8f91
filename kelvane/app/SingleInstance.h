#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <optional>

#include <sys/types.h>
#include <unistd.h>

// One Kelvane per user session. A second launch hands its paths to the running instance over a
// local socket in a folder only the user can enter and ends; the running instance imports them
// and comes to the front. A socket left behind by an instance that crashed answers no one: it is
// replaced, not obeyed. Both ends make sure the other is a process of the same user: paths are
// never handed to, nor taken from, another user's program.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `peerUser`: the user the other end must run as (tests pass another to play a stranger).
    explicit SingleInstance(QString socketPath, uid_t peerUser = ::geteuid(), QObject *parent = nullptr);

    // `kelvane-instance` in $XDG_RUNTIME_DIR when that is this user's private folder (0700, no
    // link), else in $XDG_STATE_HOME/kelvane/run (made so); empty when neither can be had. Never
    // in the shared temporary folder, where any local user may make the name first.
    static QString defaultSocketPath();
    const QString &socketPath() const { return m_socketPath; }

    // The user of the process at the other end of a connected local socket, if it can be told.
    static std::optional<uid_t> peerUserOf(qintptr socketDescriptor);

    // Gives the paths (possibly none: then the running window only comes to the front) to a
    // running instance of this user; true when one took them.
    bool handOver(const QStringList &paths, int timeoutMs = 3000) const;
    // Becomes the instance the next launches hand over to. False when the socket cannot be made
    // (the program then runs on its own).
    bool listen();

signals:
    void pathsReceived(const QStringList &paths);

private:
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    uid_t m_peerUser;
    QLocalServer m_server;
};
