#include "Autosaver.h"

#include "document/EnvRenderer.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QLocale>
#include <QTime>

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
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    run();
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
    const Job job{started.value(), m_session->document(), m_session->generation()};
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
        if (job.save.writtenDigest() != lastKnownDigest()) {
            if (const Result<QByteArray> written = FileIO::readAll(target);
                written && FileIO::digestOf(written.value()) == job.save.writtenDigest())
                setLastKnown(written.value());
            else
                setLastKnownDigest(job.save.writtenDigest()); // a later change by someone else then shows as one
        }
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
