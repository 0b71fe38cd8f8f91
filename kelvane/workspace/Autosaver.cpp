#include "Autosaver.h"

#include "document/EnvParser.h"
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

namespace {

bool isConflict(const IoError &error)
{
    return error.code == FileIO::changedByAnotherProgram;
}

} // namespace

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

void Autosaver::closed()
{
    m_openFile.reset();
    m_digest.reset();
    m_lastKnown.clear();
}

void Autosaver::setLastKnown(const QByteArray &bytes)
{
    m_lastKnown = bytes;
    m_digest = FileIO::digestOf(bytes);
}

bool Autosaver::isLastKnownContent(const QByteArray &bytes) const
{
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
    if (!m_digest) {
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
    if (onDisk.value() != m_digest) {
        emit conflict();
        noteSaving();
        emit saveFinished();
        return;
    }

    const QList<SaveTransaction::Reencryption> reencryptions = SaveTransaction::reencryptionsFor(m_session->entries());
    const QByteArray text = EnvRenderer::renderUtf8(m_session->document());
    // A file Kelvane could no longer open is never written; the edit waits to be made smaller.
    if (text.size() > EnvParser::maximumFileSize) {
        emit failed(u"autosave_failed"_s, EnvParser::tooLargeToWrite());
        emit statusMessage(tr("Save failed"));
        noteSaving();
        emit saveFinished();
        return;
    }
    Job job{SaveTransaction::begin(target, m_digest), m_session->document(), m_session->generation()};

    m_selfAuthoredPaths[target] += 1;
    if (const std::optional<IoError> error = job.save.write(text)) {
        job.save.commit(); // the atomic write left the file as it was; only the backup goes
        if (isConflict(*error))
            conflicted(job);
        else
            fail(job, tr("Autosave failed: ") + error->description, false);
        return;
    }
    if (m_openFile == target)
        setLastKnown(text);
    if (reencryptions.isEmpty()) {
        finish(job);
        return;
    }
    m_running = true;
    m_dotenvx->run([job, reencryptions](const DotenvxInterface &dotenvx) { return job.save.reencrypt(reencryptions, dotenvx); },
                   [this, job](const DotenvxResult<QList<SaveTransaction::Reencrypted>> &outcome) {
                       applyReencryption(job, outcome);
                   });
}

void Autosaver::applyReencryption(const Job &job, const DotenvxResult<QList<SaveTransaction::Reencrypted>> &outcome)
{
    m_running = false;
    if (m_session->generation() != job.generation) {
        // The document was re-parsed (a raw-text edit) or reloaded while dotenvx ran: its rows
        // are not the rows this save wrote. The file keeps what dotenvx wrote, the new rows take
        // the new ciphertexts where they still hold the old ones, and the edit is saved next.
        if (outcome) {
            job.save.commit();
            // Only into the rows of the same file: another file's rows may hold the same
            // ciphertext (a duplicate) and must keep it.
            if (m_openFile == job.save.target())
                m_session->adoptCiphertexts(job.document, outcome.value());
        } else {
            const std::optional<IoError> rollback = outcome.error().isChangeByAnotherProgram() ? std::nullopt : job.save.rollback();
            if (outcome.error().isChangeByAnotherProgram() || (rollback && isConflict(*rollback))) {
                job.save.commit();
                conflicted(job);
                return;
            }
            emit failed(u"autosave_failed"_s, describe(outcome.error()), outcome.error().details());
        }
        if (m_openFile == job.save.target()) {
            if (const Result<QByteArray> written = FileIO::readAll(job.save.target()); written && FileIO::digestOf(written.value()) == job.save.writtenDigest())
                setLastKnown(written.value()); // what dotenvx wrote is Kelvane's own
            m_queued = true;
        }
        end(job);
        return;
    }
    if (!outcome) {
        if (outcome.error().isChangeByAnotherProgram()) {
            job.save.commit(); // the other program's change stays; this save's text is in it
            conflicted(job);
            return;
        }
        fail(job, describe(outcome.error()), true, outcome.error().details());
        return;
    }
    m_session->applyReencrypted(outcome.value());
    finish(job);
}

void Autosaver::finish(const Job &job)
{
    job.save.commit();
    // The file now holds Kelvane's own text, including what dotenvx wrote into it.
    if (m_openFile == job.save.target()) {
        // What the file holds now: the text written, with what dotenvx stored into it (each step
        // checked that no other program wrote in between).
        if (job.save.writtenDigest() != m_digest) {
            if (const Result<QByteArray> written = FileIO::readAll(job.save.target());
                written && FileIO::digestOf(written.value()) == job.save.writtenDigest())
                setLastKnown(written.value());
            else
                m_digest = job.save.writtenDigest(); // a later change by someone else then shows as one
        }
        m_session->adoptSavedDocument(job.document);
        emit statusMessage(tr("Autosaved · ") + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        emit succeeded();
    }
    end(job);
}

void Autosaver::fail(const Job &job, const QString &message, bool rollBack, const QString &details)
{
    QString text = message;
    if (rollBack) {
        if (const std::optional<IoError> error = job.save.rollback()) {
            if (isConflict(*error)) {
                // Never over another program's change: its version stays and is shown.
                emit failed(u"autosave_failed"_s, text + u"\n"_s + tr("Another program changed the file meanwhile; its version was kept."),
                            details);
                conflicted(job);
                return;
            }
            text += u"\n"_s + tr("The file could not be put back as it was: ") + error->description;
            // It holds this save's text now: that is Kelvane's own, not another program's change.
            if (m_openFile == job.save.target())
                m_digest = job.save.writtenDigest();
        } else if (m_openFile == job.save.target()) {
            if (const Result<QByteArray> bytes = FileIO::readAll(job.save.target()))
                setLastKnown(bytes.value()); // the backup's bytes: the content before this save
        }
    }
    emit failed(u"autosave_failed"_s, text, details);
    emit statusMessage(tr("Save failed"));
    end(job);
}

void Autosaver::conflicted(const Job &job)
{
    if (m_openFile == job.save.target())
        emit conflict();
    end(job);
}

void Autosaver::end(const Job &job)
{
    releaseSelfAuthored(job.save.target());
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
