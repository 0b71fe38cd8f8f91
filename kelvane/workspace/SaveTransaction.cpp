#include "SaveTransaction.h"

#include "document/CharacterClasses.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What one save knows: its backup, and what the file holds after each of its steps.
struct SaveTransaction::State {
    QByteArray backup; // empty: none was made
    QByteArray target; // links resolved
    int fd = -1;       // the backup, held with a shared lock while the save runs
    SignalCleanup::Registration onSignal;
    std::optional<QByteArray> basedOn;
    QByteArray written; // the file's bytes after the last step
    bool wrote = false;

    ~State()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

namespace {

// Backups of saves killed outright: a running save holds a lock on its backup.
void sweepStaleBackups(const QByteArray &folder)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        FileIO::listFolder(folder, false, [&](const char *name, unsigned char) { FileIO::removeIfStale(folder + '/' + name); });
    });
}

} // namespace

QString SaveFailure::description() const
{
    if (const DotenvxFailure *failure = reencryption())
        return failure->description();
    return std::get<IoError>(cause).description;
}

QString SaveFailure::details() const
{
    const DotenvxFailure *failure = reencryption();
    return failure ? failure->details() : QString();
}

SaveResult<QList<SaveTransaction::Reencrypted>> SaveTransaction::save(const QString &target, const std::optional<QByteArray> &basedOn,
                                                                      const QByteArray &text, const QList<Reencryption> &reencryptions,
                                                                      const DotenvxInterface *dotenvx)
{
    const SaveResult<SaveTransaction> started = start(target, basedOn, text);
    if (!started)
        return started.error();
    return started.value().complete(reencryptions, dotenvx);
}

SaveResult<SaveTransaction> SaveTransaction::start(const QString &target, const std::optional<QByteArray> &basedOn,
                                                   const QByteArray &text)
{
    // A file Kelvane could no longer open is never written.
    if (text.size() > EnvParser::maximumFileSize)
        return SaveFailure{SaveFailure::Kind::tooLarge, IoError::withDescription(EFBIG, EnvParser::tooLargeToWrite()), {}};
    SaveTransaction save = begin(target, basedOn);
    if (const Result<void> written = save.write(text); !written) {
        save.commit(); // the atomic write left the file as it was; only the backup goes
        const SaveFailure::Kind kind = written.error().code == FileIO::changedByAnotherProgram ? SaveFailure::Kind::changedMeanwhile
                                                                                               : SaveFailure::Kind::notWritten;
        return SaveFailure{kind, written.error(), {}};
    }
    return save;
}

SaveResult<QList<SaveTransaction::Reencrypted>> SaveTransaction::complete(const QList<Reencryption> &items,
                                                                          const DotenvxInterface *dotenvx) const
{
    if (items.isEmpty()) {
        commit();
        return QList<Reencrypted>();
    }
    Q_ASSERT(dotenvx);
    DotenvxResult<QList<Reencrypted>> outcome = reencrypt(items, *dotenvx);
    if (outcome) {
        commit();
        return std::move(outcome).value();
    }
    const DotenvxFailure &failure = outcome.error();
    // The other program's change stays; this save's text is in it.
    if (failure.isChangeByAnotherProgram()) {
        commit();
        return SaveFailure{SaveFailure::Kind::changedMeanwhile, failure, {}};
    }
    const Result<void> rolledBack = rollback();
    if (rolledBack)
        return SaveFailure{SaveFailure::Kind::rolledBack, failure, {}};
    // Never over another program's change: its version is the file now.
    const SaveFailure::Kind kind = rolledBack.error().code == FileIO::changedByAnotherProgram ? SaveFailure::Kind::changedMeanwhile
                                                                                              : SaveFailure::Kind::notRolledBack;
    return SaveFailure{kind, failure, rolledBack.error()};
}

SaveTransaction SaveTransaction::begin(const QString &target, const std::optional<QByteArray> &basedOn)
{
    SaveTransaction save;
    save.m_target = target;
    save.m_state = std::make_shared<State>();
    State &state = *save.m_state;
    state.basedOn = basedOn;
    const Result<QByteArray> resolved = FileIO::resolvedPath(Paths::encode(target));
    const Result<QString> folder = FileIO::privateStateFolder(QLatin1StringView("backups"));
    if (!resolved || !folder)
        return save;
    state.target = resolved.value();
    const QByteArray folderPath = Paths::encode(folder.value());
    sweepStaleBackups(folderPath);
    const QByteArray backup = folderPath + '/' + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper() + ".backup";
    // Owner-only: a copy of the secrets is never readable by anyone the file was not.
    if (!FileIO::copyFile(Paths::decode(state.target), Paths::decode(backup), 0600))
        return save;
    state.backup = backup;
    state.fd = ::open(backup.constData(), O_RDONLY | O_CLOEXEC);
    if (state.fd >= 0)
        (void)::flock(state.fd, LOCK_SH);
    const qsizetype slash = state.target.lastIndexOf('/');
    state.onSignal = SignalCleanup::Registration::restoreFile(
            backup, state.target,
            FileIO::parentOf(state.target) + '/' + FileIO::temporaryNameFor(QByteArrayView(state.target).sliced(slash + 1)));
    return save;
}
QList<SaveTransaction::Reencryption> SaveTransaction::reencryptionsFor(const EntryList &entries)
{
    QList<Reencryption> items;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        // A row of the parse unchanged has nothing waiting.
        const EditableEnvEntry *held = entries.heldAt(row);
        if (!held)
            continue;
        const EditableEnvEntry &entry = *held;
        // Only lines the file really has get a new ciphertext: a keyless row is never written,
        // and dotenvx writes active entries only (a commented-out line is left to its owner).
        const QString key = CharacterClasses::trimmedBlankAndNewline(entry.key).toString();
        if (key.isEmpty() || entry.isCommentedOut)
            continue;
        if (const auto *pending = entry.encryption.get<EncryptionState::EncryptedPending>())
            items.append({entry.id, key, pending->pendingPlaintext});
        else if (const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
                 revealed && entry.value != revealed->committedPlaintext)
            items.append({entry.id, key, entry.value});
    }
    return items;
}

Result<void> SaveTransaction::write(const QByteArray &text) const
{
    // A file deleted behind the save's back stays deleted.
    if (const Result<void> replaced = FileIO::replaceAtomically(m_target, text, m_state->basedOn); !replaced)
        return replaced;
    m_state->written = text;
    m_state->wrote = true;
    return {};
}

DotenvxResult<QList<SaveTransaction::Reencrypted>> SaveTransaction::reencrypt(const QList<Reencryption> &items,
                                                                              const DotenvxInterface &dotenvx) const
{
    QList<Reencrypted> results;
    for (const Reencryption &item : items) {
        const DotenvxResult<QString> ciphertext = dotenvx.encrypt(item.key, item.plaintext, m_target,
                                                                  FileIO::digestOf(m_state->written));
        if (!ciphertext)
            return ciphertext.error();
        // What the adapter wrote: the ciphertext stored into what the file held.
        m_state->written = EnvRenderer::withStoredCiphertext(EnvParser::parseUtf8(m_state->written).value(), item.key,
                                                             ciphertext.value());
        results.append({item.id, ciphertext.value(), item.plaintext});
    }
    return results;
}

QByteArray SaveTransaction::writtenDigest() const
{
    return FileIO::digestOf(m_state->written);
}

void SaveTransaction::commit() const
{
    if (m_state->backup.isEmpty())
        return;
    m_state->onSignal.release();
    ::unlink(m_state->backup.constData());
    m_state->backup.clear();
}

Result<void> SaveTransaction::rollback() const
{
    if (m_state->backup.isEmpty()) {
        return IoError::withDescription(ENOENT,
                                        QCoreApplication::translate("SaveTransaction", "there is no backup to put it back from"));
    }
    struct stat st;
    if (::stat(m_state->target.constData(), &st) != 0) {
        commit(); // deleted meanwhile: it stays deleted
        return {};
    }
    const Result<QByteArray> bytes = FileIO::readAll(Paths::decode(m_state->backup));
    if (!bytes)
        return bytes.error();
    // The atomic writer keeps the file's mode, owner and group, and writes through links; only
    // over what this save wrote.
    const std::optional<QByteArray> expected = m_state->wrote ? std::optional(writtenDigest()) : m_state->basedOn;
    if (const Result<void> replaced = FileIO::replaceAtomically(Paths::decode(m_state->target), bytes.value(), expected); !replaced) {
        if (replaced.error().code == FileIO::changedByAnotherProgram)
            commit(); // the other program's version is the file now; the old content is not needed
        return replaced.error();
    }
    commit();
    return {};
}
