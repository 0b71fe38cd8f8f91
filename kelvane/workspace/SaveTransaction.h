#pragma once

#include "document/EnvDocument.h"
#include "dotenvx/DotenvxInterface.h"
#include "util/IoError.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <variant>

// Why a save did not hold, and where that left the file. The editor and kelvane-cli word it
// each in their own way, from the same facts.
struct SaveFailure {
    enum class Kind {
        tooLarge,         // nothing was written: Kelvane could not open the file again
        notWritten,       // the write failed; the file is as it was
        changedMeanwhile, // another program changed the file; its version stays
        rolledBack,       // dotenvx failed; the file is back as it was
        notRolledBack,    // dotenvx failed, and the file could not be put back: it holds the text written
    };

    Kind kind;
    // What failed: the write, or dotenvx re-encrypting.
    std::variant<IoError, DotenvxFailure> cause;
    // Why the file could not be put back after dotenvx failed (notRolledBack), or that another
    // program had changed it by then (changedMeanwhile).
    std::optional<IoError> rollbackError;

    const DotenvxFailure *reencryption() const { return std::get_if<DotenvxFailure>(&cause); }
    // The cause's description, translated.
    QString description() const;
    // What dotenvx itself printed, or empty.
    QString details() const;
};

template <typename T>
using SaveResult = Result<T, SaveFailure>;

// One save of a .env file, the only way Kelvane writes an edited file (the editor's autosave and
// every kelvane-cli command that changes a file): a backup copy in a private folder, the new text
// written atomically, changed secrets re-encrypted into it by dotenvx, and then either the backup
// removed (commit) or the file put back exactly as it was (rollback). Every step checks that the
// file still holds what the save read or wrote last: another program's change is never written
// over, and the save fails with changedMeanwhile. start and complete may run on different threads,
// one after the other; complete blocks while dotenvx runs.
class SaveTransaction
{
public:
    // A secret whose new plaintext must be encrypted into the file.
    struct Reencryption {
        QUuid id;
        QString key;
        QString plaintext;
    };
    struct Reencrypted {
        QUuid id;
        QString ciphertext;
        QString plaintext;
    };

    // The entries whose plaintext differs from what the file decrypts to.
    static QList<Reencryption> reencryptionsFor(const EntryList &entries);

    // The whole save, blocking: start, then complete. `dotenvx` is needed only when there is
    // something to re-encrypt.
    static SaveResult<QList<Reencrypted>> save(const QString &target, const std::optional<QByteArray> &basedOn, const QByteArray &text,
                                               const QList<Reencryption> &reencryptions = {},
                                               const DotenvxInterface *dotenvx = nullptr);

    // Makes the backup (in $XDG_STATE_HOME/kelvane/backups, readable by its owner only) of the
    // file a link leads to, and writes the text atomically. A backup that cannot be made is no
    // reason not to save; the save then cannot be rolled back. Until the save is complete, a
    // SIGINT, SIGTERM or SIGHUP puts the file back to the backup before the process ends.
    // `basedOn` is the digest (FileIO::digestOf) of the content the new text was made from;
    // without it the write checks nothing. Fails with tooLarge (nothing made), notWritten or
    // changedMeanwhile (the file untouched, the backup gone).
    static SaveResult<SaveTransaction> start(const QString &target, const std::optional<QByteArray> &basedOn, const QByteArray &text);
    // Re-encrypts each item in order, then commits. When dotenvx fails, the file goes back to
    // the backup's bytes, in place (the real file a link leads to, with its mode, owner and
    // group): rolledBack. A file deleted meanwhile stays deleted; one another program changed
    // keeps that change (changedMeanwhile); one that cannot be written stays as it is, and so
    // does the backup (notRolledBack).
    SaveResult<QList<Reencrypted>> complete(const QList<Reencryption> &items, const DotenvxInterface *dotenvx) const;

    const QString &target() const { return m_target; }
    // What the file holds after the last step that succeeded (the written text, with the
    // ciphertexts stored since).
    QByteArray writtenDigest() const;

private:
    struct State;

    static SaveTransaction begin(const QString &target, const std::optional<QByteArray> &basedOn);
    Result<void> write(const QByteArray &text) const;
    DotenvxResult<QList<Reencrypted>> reencrypt(const QList<Reencryption> &items, const DotenvxInterface &dotenvx) const;
    // The save holds: the backup goes.
    void commit() const;
    Result<void> rollback() const;

    QString m_target;
    std::shared_ptr<State> m_state; // shared by the copies a save hands between threads
};
