/*
 * Decrypts an encrypted entry's stored ciphertext through the dotenvx queue and hands the
 * plaintext to the editor session, or reports why it could not. The request captures the entry's
 * id, key, file path and ciphertext by value, and the completion passes that same ciphertext back
 * to the session. Masking again is left wholly to the session. `revealFinished` is emitted whether
 * the decryption succeeded or failed.
 */
#include "EncryptedValues.h"

using namespace Qt::StringLiterals;

EncryptedValues::EncryptedValues(Workspace workspace, EditorSession *session, DotenvxQueue *dotenvx, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_session(session), m_dotenvx(dotenvx)
{
}

void EncryptedValues::toggleEncryptionReveal(const QUuid &id)
{
    // A row below zero means no entry has this id any more, so there is nothing to reveal.
    const qsizetype row = m_session->model()->indexOf(id);
    if (row < 0)
        return;
    const EditableEnvEntry entry = m_session->entries()[row];
    // A pending edit is shown at once, but what the file holds is still decrypted: that is the
    // committed value the edit is compared with, so the edit is still saved.
    const std::optional<QString> stored = entry.encryption.storedCiphertext();
    const std::optional<EnvFile> file = m_workspace.selectedFile();
    // Nothing to do for a plain entry, one already revealed, or while no file is selected to
    // decrypt against.
    if (!stored || entry.encryption.kind() == EncryptionState::Kind::revealed || !file)
        return;
    const QString ciphertext = *stored;
    const QString key = entry.key;
    const QString path = file->path;
    // The worker lambda gets its own copies of key, path and ciphertext and never touches the
    // entry or the session.
    m_dotenvx->run([key, path, ciphertext](const DotenvxInterface &dotenvx) { return dotenvx.decrypt(key, path, ciphertext); },
                   [this, id, ciphertext](const DotenvxResult<QString> &plaintext) { applyDecryption(id, ciphertext, plaintext); });
}

void EncryptedValues::applyDecryption(const QUuid &id, const QString &ciphertext, const DotenvxResult<QString> &plaintext)
{
    if (!plaintext) {
        const DotenvxFailure &failure = plaintext.error();
        // A message from dotenvx itself is shown as it stands; any other failure gets a translated
        // prefix.
        emit failed(u"decrypt_failed"_s,
                    failure.dotenvxError() ? failure.description() : tr("Decryption failed: ") + failure.description(),
                    failure.details());
    } else {
        m_session->applyDecryption(id, ciphertext, plaintext.value());
    }
    // Emitted on both paths, so a caller waiting on this id is always released.
    emit revealFinished(id);
}

void EncryptedValues::concealRevealed(const QUuid &id)
{
    m_session->conceal(id);
}
