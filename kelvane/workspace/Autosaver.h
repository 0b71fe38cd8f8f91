#pragma once

#include "DotenvxQueue.h"
#include "EditorSession.h"
#include "SaveTransaction.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// Writes the open file 0.25 s after the last edit, one save at a time, through a SaveTransaction
// (backup, atomic write, re-encryption by dotenvx, rollback). It remembers what Kelvane last read
// from or wrote to the file: a save that finds anything else on disk does not overwrite it (the
// other program's change wins), and a rescan caused by Kelvane's own write does not reload.
//
// A large file is compared, rendered and written on a worker thread, so the window keeps drawing
// while its save runs; an edit made meanwhile is saved after it, and `flush` waits for it.
class Autosaver : public QObject
{
    Q_OBJECT

public:
    // Files of at least this many bytes are saved in the background.
    static constexpr qsizetype backgroundSize = 1024 * 1024;

    Autosaver(EditorSession *session, DotenvxQueue *dotenvx, QObject *parent = nullptr);

    // The editor now shows this file, read as these bytes; or no file.
    void opened(const QString &path, const QByteArray &bytes);
    // The same with their digest, worked out where the bytes were read (off the window's thread).
    void opened(const QString &path, const QByteArray &bytes, const QByteArray &digest);
    void closed();
    const std::optional<QString> &openFile() const { return m_openFile; }
    // Whether the bytes are what Kelvane last read from or wrote to the open file.
    bool isLastKnownContent(const QByteArray &bytes) const;
    // The same of bytes with this digest.
    bool isLastKnownDigest(const QByteArray &digest) const { return lastKnownDigest() && digest == *lastKnownDigest(); }
    // Worked out when first asked for: opening a file does not wait for it.
    const std::optional<QByteArray> &lastKnownDigest() const;
    // What Kelvane last read from or wrote to the open file (the base an unsaved edit was made on).
    const QByteArray &lastKnownContent() const { return m_lastKnown; }

    // Starts (or restarts) the quiet period before the open file is saved.
    void schedule();
    void cancel();
    // A save still waiting out its quiet period runs now (before the editor shows another file,
    // or the program ends), so no edit is dropped.
    void flush();
    // Whether a save is waiting or running.
    bool isSaving() const;
    bool isSaveWaiting(const QString &path) const { return m_target == path; }
    // Written by Kelvane itself within the last half second (or being written now).
    bool isSelfAuthored(const QString &path) const { return m_selfAuthoredPaths.contains(path); }
    // Whether a save runs in the background now.
    bool isSavingInBackground() const { return m_background != nullptr; }

    // Called on the worker before a save in the background writes the file (for tests: an edit,
    // or another program's change, at a known moment).
    void setBeforeBackgroundWrite(std::function<void(const QString &path)> hook) { m_beforeBackgroundWrite = std::move(hook); }

signals:
    void statusMessage(const QString &text);
    // `details`: what dotenvx printed, when the message is its failure.
    void failed(const QString &code, const QString &message, const QString &details = QString());
    void succeeded();
    // Another program changed the file since Kelvane read it: its version is to be shown.
    void conflict();
    // The file is gone: never recreated; its project is to be rescanned.
    void fileVanished(const QString &path);
    // A save job ended (written, failed, found a conflict or its file gone).
    void saveFinished();
    // isSaving() changed.
    void savingChanged();
    // Changes to the file are no longer taken for Kelvane's own save's.
    void selfAuthoredEnded(const QString &path);

private:
    struct Job;

    void run();
    // What the user is told of a save that did not hold.
    static QString messageFor(const SaveFailure &failure);
    void applyReencryption(const Job &job, const SaveResult<QList<SaveTransaction::Reencrypted>> &outcome);
    void finish(const Job &job);
    // `writtenDigest`: of what the save left in the file, should it not be put back.
    void fail(const QString &target, const SaveFailure &failure, const QByteArray &writtenDigest = {});
    void conflicted(const QString &target);
    void setLastKnown(const QByteArray &bytes);
    // What the file holds now, known only by its digest.
    void setLastKnownDigest(const QByteArray &digest);
    void end(const QString &target);
    void releaseSelfAuthored(const QString &path);
    // Tells when isSaving() has changed since it was last told.
    void noteSaving();

    EditorSession *m_session;
    DotenvxQueue *m_dotenvx;
    QTimer m_timer;
    std::optional<QString> m_target;            // the file a waiting save writes
    std::optional<QString> m_openFile;          // the file the editor's rows were read from
    mutable std::optional<QByteArray> m_digest; // of what Kelvane last read from or wrote to it
    mutable bool m_digestDue = false;           // of m_lastKnown, not yet worked out
    QByteArray m_lastKnown;                     // those bytes
    bool m_running = false;
    bool m_queued = false;
    bool m_wasSaving = false;
    QHash<QString, int> m_selfAuthoredPaths; // path -> saves whose half second is still running

    // A save in the background: what it writes, taken on this thread, and what came of it.
    struct Background;
    void runInBackground(const QString &target);
    // Applies a finished background save here (when it reports, or when `flush` waits for it).
    void backgroundDone(const std::shared_ptr<Background> &background);
    // Waits for the save running in the background, if any, and applies its result.
    void finishBackground();
    std::shared_ptr<Background> m_background;
    bool m_flushing = false; // a save runs now, on this thread, whatever its size
    std::function<void(const QString &)> m_beforeBackgroundWrite;
    // Last: destroyed first, so no worker outlives what it reports to.
    QThreadPool m_pool;
};
