#include "Autosaver.h"

#include "LeakGuard.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QLocale>
#include <QMetaObject>
#include <QTime>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

constexpr int autosaveDelayMs = 250;
constexpr int selfAuthoredLifetimeMs = 500;

QString describe(const DotenvxFailure &failure)
{
    return failure.dotenvxError() ? failure.description() : Autosaver::tr("Autosave failed: ") + failure.description();
}

} // namespace

// What a save writes, captured when it starts.
struct Autosaver::Job {
    SaveTransaction save;
    EnvDocument document; // what was written
    quint64 generation;   // of the session's document at that time
    quint64 edits = 0;    // the session's edits by then
    QByteArray written;   // the digest of what the file holds now, when known already
};

// A save in the background. The window's thread fills in what is written and reads the outcome
// only once `finished` is set; the worker reads the one and writes the other.
struct Autosaver::Background {
    QString target;
    std::optional<QByteArray> basedOn;
    QByteArray lastKnown; // what the open file was known to hold when the save began
    EnvDocument document;
    EntryList entries;
    quint64 generation = 0;
    quint64 edits = 0;
    std::function<void(const QString &)> beforeWrite;

    std::optional<IoError> unreadable; // the file could not be read to be compared
    bool changed = false;              // another program changed it: nothing was written
    QList<SaveTransaction::Reencryption> reencryptions;
    QByteArray text;
    QByteArray digest; // of the text
    std::optional<SaveResult<SaveTransaction>> started;

    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool applied = false; // on the window's thread: its result is in
};

Autosaver::Autosaver(EditorSession *session, DotenvxQueue *dotenvx, QObject *parent)
    : QObject(parent), m_session(session), m_dotenvx(dotenvx)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Autosaver::run);
}

void Autosaver::opened(const QString &path, const QByteArray &bytes)
{
    m_openFile = path;
    setLastKnown(bytes);
}

void Autosaver::opened(const QString &path, const QByteArray &bytes, const QByteArray &digest)
{
    m_openFile = path;
    m_lastKnown = bytes;
    m_digest = digest;
    m_digestDue = false;
}

void Autosaver::closed()
{
    m_openFile.reset();
    m_digest.reset();
    m_digestDue = false;
    m_lastKnown.clear();
}

void Autosaver::setLastKnown(const QByteArray &bytes)
{
    // A large file's digest takes a while: it is worked out when first asked for, not on the way
    // to showing the file.
    m_lastKnown = bytes;
    m_digest.reset();
    m_digestDue = true;
}

void Autosaver::setLastKnownDigest(const QByteArray &digest)
{
    m_digest = digest;
    m_digestDue = false;
}

const std::optional<QByteArray> &Autosaver::lastKnownDigest() const
{
    if (m_digestDue) {
        m_digest = FileIO::digestOf(m_lastKnown);
        m_digestDue = false;
    }
    return m_digest;
}

bool Autosaver::isLastKnownContent(const QByteArray &bytes) const
{
    // The bytes themselves, while they are at hand: comparing costs less than a digest.
    if (m_digestDue)
        return bytes == m_lastKnown;
    return m_digest && FileIO::digestOf(bytes) == *m_digest;
}

void Autosaver::schedule()
{
    // The file whose rows are in the editor (kept by the load, so typing costs no tree walk).
    if (!m_openFile)
        return;
    cancel();
    m_target = m_openFile;
    emit statusMessage(tr("Saving..."));
    m_timer.start(autosaveDelayMs);
    noteSaving();
}

void Autosaver::cancel()
{
    m_timer.stop();
    m_queued = false;
    m_target.reset();
    noteSaving();
}

void Autosaver::noteSaving()
{
    if (isSaving() != m_wasSaving) {
        m_wasSaving = !m_wasSaving;
        emit savingChanged();
    }
}

void Autosaver::flush()
{
    // Everything now, on this thread: a save in the background first, then the edits made
    // meanwhile, then one still waiting out its quiet period.
    const bool flushing = std::exchange(m_flushing, true);
    finishBackground();
    if (m_timer.isActive()) {
        m_timer.stop();
        run();
    }
    m_flushing = flushing;
}

bool Autosaver::isSaving() const
{
    return m_timer.isActive() || m_running || m_queued;
}

void Autosaver::run()
{
    if (!m_target)
        return;
    if (m_running) {
        // One save at a time: the running one may still be re-encrypting into the file.
        m_queued = true;
        return;
    }
    // Until the text typed last has been parsed, its rows are not there to be written; the save
    // waits for them rather than hold the window's thread (unless it is due now).
    if (m_session->isParsing() && !m_flushing) {
        m_timer.start(autosaveDelayMs);
        return;
    }
    const QString target = *m_target;
    m_target.reset();

    // A file deleted behind the editor's back is never recreated.
    if (!FileIO::exists(target)) {
        emit fileVanished(target);
        noteSaving();
        emit saveFinished();
        return;
    }
    // A file Kelvane could not read (not UTF-8, say) is never overwritten by what was typed
    // into the emptied editor.
    if (!lastKnownDigest()) {
        noteSaving();
        emit saveFinished();
        return;
    }
    if (!m_flushing && m_lastKnown.size() >= backgroundSize) {
        runInBackground(target);
        return;
    }
    // Another program changed the file since Kelvane read or wrote it: its change wins. A file
    // that cannot be read now cannot be compared, so it is not overwritten either.
    const Result<QByteArray> onDisk = FileIO::digestOfFile(target);
    if (!onDisk) {
        emit failed(u"autosave_failed"_s, tr("Autosave failed: ") + onDisk.error().description);
        emit statusMessage(tr("Save failed"));
        noteSaving();
        emit saveFinished();
        return;
    }
    if (onDisk.value() != lastKnownDigest()) {
        emit conflict();
        noteSaving();
        emit saveFinished();
        return;
    }

    const QList<SaveTransaction::Reencryption> reencryptions = SaveTransaction::reencryptionsFor(m_session->entries());
    const QByteArray text = EnvRenderer::renderUtf8(m_session->document());
    const SaveResult<SaveTransaction> started = SaveTransaction::start(target, lastKnownDigest(), text);
    // A file Kelvane could no longer open is never written; the edit waits to be made smaller.
    if (!started && started.error().kind == SaveFailure::Kind::tooLarge) {
        emit failed(u"autosave_failed"_s, messageFor(started.error()));
        emit statusMessage(tr("Save failed"));
        noteSaving();
        emit saveFinished();
        return;
    }
    // Changes the write (or its attempt) causes are this save's own. The watcher's news of them
    // arrives on this thread, after this function has returned.
    m_selfAuthoredPaths[target] += 1;
    if (!started) {
        fail(target, started.error());
        return;
    }
    const Job job{started.value(), m_session->document(), m_session->generation(), m_session->edits()};
    if (m_openFile == target)
        setLastKnown(text);
    if (reencryptions.isEmpty()) {
        (void)job.save.complete(reencryptions, nullptr); // nothing for dotenvx to do: the save holds
        finish(job);
        return;
    }
    m_running = true;
    m_dotenvx->run([job, reencryptions](const DotenvxInterface &dotenvx) { return job.save.complete(reencryptions, &dotenvx); },
                   [this, job](const SaveResult<QList<SaveTransaction::Reencrypted>> &outcome) { applyReencryption(job, outcome); });
}

QString Autosaver::messageFor(const SaveFailure &failure)
{
    QString text;
    if (failure.kind == SaveFailure::Kind::tooLarge)
        text = failure.description();
    else if (const DotenvxFailure *reencryption = failure.reencryption())
        text = describe(*reencryption);
    else
        text = tr("Autosave failed: ") + failure.description();
    if (failure.rollbackError) {
        text += u"\n"_s;
        text += failure.kind == SaveFailure::Kind::changedMeanwhile
                        ? tr("Another program changed the file meanwhile; its version was kept.")
                        : tr("The file could not be put back as it was: ") + failure.rollbackError->description;
    }
    return text;
}

void Autosaver::applyReencryption(const Job &job, const SaveResult<QList<SaveTransaction::Reencrypted>> &outcome)
{
    m_running = false;
    const QString &target = job.save.target();
    if (m_session->generation() != job.generation) {
        // The document was re-parsed (a raw-text edit) or reloaded while dotenvx ran: its rows
        // are not the rows this save wrote. The file keeps what dotenvx wrote, the new rows take
        // the new ciphertexts where they still hold the old ones, and the edit is saved next.
        if (outcome) {
            // Only into the rows of the same file: another file's rows may hold the same
            // ciphertext (a duplicate) and must keep it.
            if (m_openFile == target)
                m_session->adoptCiphertexts(job.document, outcome.value());
        } else if (outcome.error().kind == SaveFailure::Kind::changedMeanwhile) {
            conflicted(target);
            return;
        } else {
            emit failed(u"autosave_failed"_s, messageFor(outcome.error()), outcome.error().details());
        }
        if (m_openFile == target) {
            if (const Result<QByteArray> written = FileIO::readAll(target);
                written && FileIO::digestOf(written.value()) == job.save.writtenDigest())
                setLastKnown(written.value()); // what dotenvx wrote is Kelvane's own
            m_queued = true;
        }
        end(target);
        return;
    }
    if (!outcome) {
        fail(target, outcome.error(), job.save.writtenDigest());
        return;
    }
    m_session->applyReencrypted(outcome.value());
    finish(job);
}

void Autosaver::finish(const Job &job)
{
    const QString &target = job.save.target();
    // The file now holds Kelvane's own text, including what dotenvx wrote into it.
    if (m_openFile == target) {
        // What the file holds now: the text written, with what dotenvx stored into it (each step
        // checked that no other program wrote in between).
        if ((job.written.isEmpty() ? job.save.writtenDigest() : job.written) != lastKnownDigest()) {
            if (const Result<QByteArray> written = FileIO::readAll(target);
                written && FileIO::digestOf(written.value()) == job.save.writtenDigest())
                setLastKnown(written.value());
            else
                setLastKnownDigest(job.save.writtenDigest()); // a later change by someone else then shows as one
        }
        // Unchanged since it was taken, the open document is what was written (and rendering it
        // again would cost a large file's render for nothing).
        if (m_session->edits() != job.edits)
            m_session->adoptSavedDocument(job.document);
        emit statusMessage(tr("Autosaved · ") + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        emit succeeded();
    }
    end(target);
}

void Autosaver::fail(const QString &target, const SaveFailure &failure, const QByteArray &writtenDigest)
{
    switch (failure.kind) {
    case SaveFailure::Kind::changedMeanwhile:
        // Never over another program's change: its version stays and is shown. Found only by
        // putting the file back, after dotenvx failed, it is said with that failure.
        if (failure.rollbackError)
            emit failed(u"autosave_failed"_s, messageFor(failure), failure.details());
        conflicted(target);
        return;
    case SaveFailure::Kind::notRolledBack:
        // It holds this save's text now: that is Kelvane's own, not another program's change.
        if (m_openFile == target)
            setLastKnownDigest(writtenDigest);
        break;
    case SaveFailure::Kind::rolledBack:
        if (m_openFile == target) {
            if (const Result<QByteArray> bytes = FileIO::readAll(target))
                setLastKnown(bytes.value()); // the backup's bytes: the content before this save
        }
        break;
    case SaveFailure::Kind::tooLarge:
    case SaveFailure::Kind::notWritten:
        break;
    }
    emit failed(u"autosave_failed"_s, messageFor(failure), failure.details());
    emit statusMessage(tr("Save failed"));
    end(target);
}

void Autosaver::conflicted(const QString &target)
{
    if (m_openFile == target)
        emit conflict();
    end(target);
}

void Autosaver::end(const QString &target)
{
    releaseSelfAuthored(target);
    noteSaving();
    emit saveFinished();
    if (m_queued) {
        m_queued = false;
        if (m_openFile) {
            m_target = m_openFile;
            run();
        }
    }
}

void Autosaver::releaseSelfAuthored(const QString &path)
{
    QTimer::singleShot(selfAuthoredLifetimeMs, Qt::PreciseTimer, this, [this, path] {
        auto it = m_selfAuthoredPaths.find(path);
        if (it != m_selfAuthoredPaths.end() && --it.value() <= 0) {
            m_selfAuthoredPaths.erase(it);
            emit selfAuthoredEnded(path);
        }
    });
}

void Autosaver::runInBackground(const QString &target)
{
    // Taken here: the rows as they are now (a copy that shares their storage) are what is
    // written. Everything that reads the whole file runs on the worker.
    auto background = std::make_shared<Background>();
    background->target = target;
    background->basedOn = lastKnownDigest();
    background->lastKnown = m_lastKnown;
    background->document = m_session->document();
    background->entries = m_session->entries();
    background->generation = m_session->generation();
    background->edits = m_session->edits();
    background->beforeWrite = m_beforeBackgroundWrite;
    m_background = background;
    m_running = true;
    // Changes the write causes are this save's own, from before it begins: the watcher's news of
    // them arrives on this thread, which does not wait for the worker.
    m_selfAuthoredPaths[target] += 1;
    noteSaving();
    // The pool is destroyed first, waiting for the worker: `this` outlives it.
    m_pool.start([this, background] {
        Background &b = *background;
        const Result<QByteArray> onDisk = FileIO::digestOfFile(b.target);
        if (!onDisk) {
            b.unreadable = onDisk.error();
        } else if (onDisk.value() != b.basedOn) {
            b.changed = true;
        } else {
            b.reencryptions = SaveTransaction::reencryptionsFor(b.entries);
            b.text = EnvRenderer::renderUtf8(b.document);
            b.digest = FileIO::digestOf(b.text);
            if (b.beforeWrite)
                b.beforeWrite(b.target);
            b.started = SaveTransaction::start(b.target, b.basedOn, b.text);
            // Nothing for dotenvx to do: the save holds (its backup goes) here, and what would
            // leak the file is read from what it now holds (the leak guard's look at a large
            // document takes a while too).
            if (*b.started && b.reencryptions.isEmpty()) {
                (void)b.started->value().complete(b.reencryptions, nullptr);
                LeakGuard::remember(b.target, b.document);
            }
        }
        {
            const std::lock_guard lock(b.mutex);
            b.finished = true;
        }
        b.done.notify_all();
        QMetaObject::invokeMethod(
                this, [this, background] { backgroundDone(background); }, Qt::QueuedConnection);
    });
}

void Autosaver::finishBackground()
{
    if (const std::shared_ptr<Background> background = m_background) {
        {
            std::unique_lock lock(background->mutex);
            background->done.wait(lock, [&] { return background->finished; });
        }
        backgroundDone(background);
    }
}

void Autosaver::backgroundDone(const std::shared_ptr<Background> &background)
{
    if (background->applied || m_background != background)
        return;
    background->applied = true;
    m_background.reset();
    m_running = false;
    const Background &b = *background;
    const QString &target = b.target;
    if (b.unreadable) {
        emit failed(u"autosave_failed"_s, tr("Autosave failed: ") + b.unreadable->description);
        emit statusMessage(tr("Save failed"));
        end(target);
        return;
    }
    if (b.changed) {
        // Another program's change wins; an edit made meanwhile is kept with the one this save
        // held, not written over that change.
        m_queued = false;
        conflicted(target);
        return;
    }
    const SaveResult<SaveTransaction> &started = *b.started;
    if (!started && started.error().kind == SaveFailure::Kind::tooLarge) {
        emit failed(u"autosave_failed"_s, messageFor(started.error()));
        emit statusMessage(tr("Save failed"));
        end(target);
        return;
    }
    if (!started) {
        fail(target, started.error());
        return;
    }
    Job job{started.value(), b.document, b.generation, b.edits};
    // The file holds what was written, unless it was read again meanwhile (then what was read
    // stands: a save that finds the file otherwise leaves it alone).
    if (m_openFile == target && m_lastKnown.constData() == b.lastKnown.constData())
        opened(target, b.text, b.digest);
    if (!b.reencryptions.isEmpty()) {
        // A document that moved on meanwhile is taken care of where the new ciphertexts arrive.
        m_running = true;
        m_dotenvx->run([job, reencryptions = b.reencryptions](
                               const DotenvxInterface &dotenvx) { return job.save.complete(reencryptions, &dotenvx); },
                       [this, job](const SaveResult<QList<SaveTransaction::Reencrypted>> &outcome) {
                           applyReencryption(job, outcome);
                       });
        return;
    }
    if (m_session->generation() != b.generation) {
        // Re-parsed (a raw-text edit) or read again while the save ran: the rows shown now are
        // not the rows written, and are saved next.
        if (m_openFile == target)
            m_queued = true;
        end(target);
        return;
    }
    job.written = b.digest;
    finish(job);
}
