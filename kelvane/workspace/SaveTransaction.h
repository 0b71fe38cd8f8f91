#pragma once

#include "document/EnvDocument.h"
#include "dotenvx/DotenvxInterface.h"
#include "util/IoError.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>

// One save of a .env file, the only way Kelvane writes an edited file: a backup copy in a private
// folder, the new text written atomically, changed secrets re-encrypted into it by dotenvx, and
// then either the backup removed (commit) or the file put back exactly as it was (rollback).
// Every step checks that the file still holds what the save read or wrote last: another
// program's change is never written over, and the step fails with
// FileIO::changedByAnotherProgram. The steps may run on different threads, one at a time;
// reencrypt blocks.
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

    // Makes the backup (in $XDG_STATE_HOME/kelvane/backups, readable by its owner only) of the
    // file a link leads to. A backup that cannot be made is no reason not to save; the save then
    // cannot be rolled back. Until commit or rollback, a SIGINT, SIGTERM or SIGHUP puts the file
    // back to the backup before the process ends. `basedOn` is the digest (FileIO::digestOf) of
    // the content the new text was made from; without it the write checks nothing.
    static SaveTransaction begin(const QString &target, const std::optional<QByteArray> &basedOn);

    // The entries whose plaintext differs from what the file decrypts to.
    static QList<Reencryption> reencryptionsFor(const EntryList &entries);

    const QString &target() const { return m_target; }
    std::optional<IoError> write(const QByteArray &text) const;
    // Each item in order; stops at the first failure.
    DotenvxResult<QList<Reencrypted>> reencrypt(const QList<Reencryption> &items, const DotenvxInterface &dotenvx) const;
    // What the file holds after the last step that succeeded (the written text, with the
    // ciphertexts stored since).
    QByteArray writtenDigest() const;
    // The save holds: the backup goes.
    void commit() const;
    // The file goes back to the backup's bytes, in place: the real file a link leads to, with its
    // mode, owner and group (after a failed re-encryption; a failed atomic write never touched the
    // file, so commit is all that needs doing then). A file deleted meanwhile stays deleted, and
    // one another program changed since this save wrote it keeps that change (the call then fails
    // with FileIO::changedByAnotherProgram). Fails with the reason when the file cannot be
    // written; the backup then stays.
    std::optional<IoError> rollback() const;

private:
    struct State;
    QString m_target;
    std::shared_ptr<State> m_state; // shared by the copies a save hands between threads
};
