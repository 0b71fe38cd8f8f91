#pragma once

#include "LeakGuard.h"
#include "discovery/EnvProject.h"
#include "document/EnvDocument.h"
#include "util/IoError.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QVariantMap>

#include <functional>
#include <optional>

// What would leak each env file of the projects (LeakGuard's rules), kept up to date by the
// workspace, and the steps that mend the open file's leak. The window reads it as
// AppModel.leaks: a mark per file, a banner for the open one.
class Leaks : public QObject
{
    Q_OBJECT
    // What would leak the open file, and the steps that mend it: {"text", "short", "canIgnore",
    // "canStopTracking", "canMakePrivate"}; "text" is empty when nothing would.
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY selectedChanged)

public:
    // What the part needs of the workspace: the open file, and the files of the selected project.
    struct Workspace {
        std::function<std::optional<EnvFile>()> selectedFile;
        std::function<QList<EnvFile>()> projectFiles;
    };
    explicit Leaks(Workspace workspace, QObject *parent = nullptr);

    QVariantMap selected() const;
    // A few words for a file's mark ("not ignored by git"), or "" when nothing would leak it.
    Q_INVOKABLE QString warning(const QString &fileID) const;
    // The selected project's files read again (git may have changed outside: a `git add`).
    Q_INVOKABLE void check();
    // The steps for the open file: done and said (`done`), or why not (`failed`).
    Q_INVOKABLE void addToGitignore();
    Q_INVOKABLE void stopTracking();
    Q_INVOKABLE void makePrivate();

    // These files' risks read again (from disk, unless unchanged since they were last read). A
    // large file is read off the window's thread: its risk follows (`changed`) once it has been.
    void update(const QList<EnvFile> &files);
    // The file was just saved as this document: its risks without reading it again.
    void saved(const EnvFile &file, const EnvDocument &document);
    // The editor has just read the file as this document: its risks come from it (worked out off
    // the window's thread for a large file), not from reading and parsing the file a second time.
    void opened(const QString &path, const EnvDocument &document);
    // Whether files are waiting to be read in the background, or being read.
    bool isReading() const { return !m_pending.isEmpty() || !m_reading.isEmpty(); }

signals:
    // Some file's risk changed.
    void changed();
    void selectedChanged();
    void failed(const QString &code, const QString &message);
    void done(const QString &message);

private:
    void mendSelected(const std::function<Result<void, QString>(const QString &path)> &step, const QString &errorCode,
                      const QString &failure, const QString &success);

    void update(const QStringList &paths, bool mayDefer);
    void readInBackground(const QStringList &paths);
    void startReads();

    Workspace m_workspace;
    QHash<QString, LeakGuard::Risk> m_risks;
    // Large files to be read in the background, once the window's thread is free: with the
    // document the editor read, when it has (and the stamp of the version it read).
    struct Pending {
        std::optional<EnvDocument> document;
        LeakGuard::Stamp stamp;
    };
    QHash<QString, Pending> m_pending;
    QSet<QString> m_reading; // large files being read in the background
    // Last: waits for the reads, which hand their results to this object.
    QThreadPool m_pool;
};
