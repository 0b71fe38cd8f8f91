#include "SaveTransaction.h"

#include "document/CharacterClasses.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The backup of one save: where it is, the file it restores, and what keeps both safe while the
// save runs.
struct SaveTransaction::Backup {
    QByteArray path;
    QByteArray target; // links resolved
    int fd = -1;       // held with a shared lock: a scan sweeping leftovers leaves it alone
    SignalCleanup::Registration onSignal;

    ~Backup()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

SaveTransaction SaveTransaction::begin(const QString &target)
{
    SaveTransaction save;
    save.m_target = target;
    const Result<QByteArray> resolved = FileIO::resolvedPath(Paths::encode(target));
    if (!resolved)
        return save;
    const QByteArray folder = FileIO::parentOf(resolved.value()) + '/';
    const QByteArray name = QByteArray(FileIO::temporaryNamePrefix.data()) + '-'
            + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper();
    auto backup = std::make_shared<Backup>();
    backup->path = folder + name + ".tmp";
    backup->target = resolved.value();
    // Owner-only: a copy of the secrets is never readable by anyone the file was not.
    if (FileIO::copyFile(Paths::decode(backup->target), Paths::decode(backup->path), 0600))
        return save;
    backup->fd = ::open(backup->path.constData(), O_RDONLY | O_CLOEXEC);
    if (backup->fd >= 0)
        (void)::flock(backup->fd, LOCK_SH);
    backup->onSignal = SignalCleanup::Registration::restoreFile(backup->path, backup->target, folder + name + ".restore.tmp");
    save.m_backup = std::move(backup);
    return save;
}

QList<SaveTransaction::Reencryption> SaveTransaction::reencryptionsFor(const QList<EditableEnvEntry> &entries)
{
    QList<Reencryption> items;
    for (const EditableEnvEntry &entry : entries) {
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

std::optional<IoError> SaveTransaction::write(const QByteArray &text) const
{
    // A file deleted behind the save's back stays deleted.
    return FileIO::replaceAtomically(m_target, text);
}

DotenvxResult<QList<SaveTransaction::Reencrypted>> SaveTransaction::reencrypt(const QList<Reencryption> &items,
                                                                              const DotenvxInterface &dotenvx) const
{
    QList<Reencrypted> results;
    for (const Reencryption &item : items) {
        const DotenvxResult<QString> ciphertext = dotenvx.encrypt(item.key, item.plaintext, m_target);
        if (!ciphertext)
            return ciphertext.error();
        results.append({item.id, ciphertext.value(), item.plaintext});
    }
    return results;
}

void SaveTransaction::commit() const
{
    if (!m_backup)
        return;
    m_backup->onSignal.release();
    ::unlink(m_backup->path.constData());
}

std::optional<IoError> SaveTransaction::rollback() const
{
    if (!m_backup) {
        return IoError::withDescription(
                ENOENT, QCoreApplication::translate("SaveTransaction", "there is no backup to put it back from"));
    }
    struct stat st;
    if (::stat(m_backup->target.constData(), &st) != 0) {
        commit(); // deleted meanwhile: it stays deleted
        return std::nullopt;
    }
    const Result<QByteArray> bytes = FileIO::readAll(Paths::decode(m_backup->path));
    if (!bytes)
        return bytes.error();
    // The atomic writer keeps the file's mode, owner and group, and writes through links.
    if (std::optional<IoError> error = FileIO::replaceAtomically(Paths::decode(m_backup->target), bytes.value()))
        return error;
    commit();
    return std::nullopt;
}
