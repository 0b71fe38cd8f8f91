#include "UnsavedEdits.h"

#include "RecoveryStore.h"

#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <utility>

using namespace Qt::StringLiterals;

UnsavedEdits::UnsavedEdits(Workspace workspace, EditorSession *session, Autosaver *autosaver, DotenvxQueue *dotenvx, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_session(session), m_autosaver(autosaver), m_dotenvx(dotenvx)
{
    connect(m_autosaver, &Autosaver::failed, this, &UnsavedEdits::saveFailed);
    connect(m_autosaver, &Autosaver::succeeded, this, &UnsavedEdits::saveSucceeded);
    connect(m_autosaver, &Autosaver::conflict, this, &UnsavedEdits::conflicted);
    connect(m_autosaver, &Autosaver::fileVanished, this, &UnsavedEdits::fileVanished);
}

// ---- What the saves report -----------------------------------------------------------------

void UnsavedEdits::saveFailed(const QString &code, const QString &message, const QString &details)
{
    // Said once until a save succeeds: on a full disk every keystroke's save fails again, and an
    // alert at each one would keep the user from typing.
    const bool failing = std::exchange(m_saveFailed, true);
    keepRecovery(m_session->rawText());
    if (!m_closing && !failing)
        emit failed(code, message, details);
}

void UnsavedEdits::saveSucceeded()
{
    m_saveFailed = false;
    // The kept edit is on disk now (unless a conflict's edit still waits to be made again).
    if (m_recoveryKept && !m_unsavedEdit) {
        if (const std::optional<QString> &file = m_autosaver->openFile())
            removeRecovery(*file);
    }
}

void UnsavedEdits::conflicted()
{
    keepUnsavedEdit();
    if (m_closing)
        return;
    m_workspace.reload();
    showConflict();
}

void UnsavedEdits::fileVanished(const QString &path)
{
    if (m_closing) {
        if (m_autosaver->openFile() == path)
            keepRecovery(m_session->rawText());
        return;
    }
    m_saveFoundFileGone = m_autosaver->openFile() == path; // the save held an edit
    m_workspace.rescan(Paths::parent(path).toString());
    m_saveFoundFileGone = false;
}

void UnsavedEdits::loaded(const QString &path)
{
    if (m_unsavedEdit && m_unsavedEdit->path != path && FileIO::exists(m_unsavedEdit->path))
        dropUnsavedEdit();
    m_saveFailed = false;
}

// ---- An edit a conflict kept from the file -------------------------------------------------

void UnsavedEdits::showConflict()
{
    emit failed(u"autosave_conflict"_s,
                tr("The file was changed by another program. Your last edit was not saved; "
                   "the file has been reloaded.")
                        + (hasUnsavedEdit() ? u' ' + tr("“Re-apply My Edit” makes it again on the file as it is now.") : QString()));
}

void UnsavedEdits::showVanishedWithEdit(const QString &path)
{
    emit failed(u"autosave_file_deleted"_s, tr("%1 was deleted by another program while it was shown. Your last edit was not saved; "
                                               "“Re-apply My Edit” writes the file again with it.")
                                                    .arg(Paths::displayText(Paths::lastComponent(path).toString())));
}

void UnsavedEdits::keepUnsavedEdit()
{
    const std::optional<QString> &file = m_autosaver->openFile();
    if (!file)
        return;
    m_unsavedEdit = UnsavedEdit{*file, m_autosaver->lastKnownContent(), m_session->entries(), m_session->rawText()};
    keepRecovery(m_unsavedEdit->text);
    emit unsavedEditChanged();
}

void UnsavedEdits::dropUnsavedEdit()
{
    if (m_unsavedEdit) {
        m_unsavedEdit.reset();
        emit unsavedEditChanged();
    }
}

void UnsavedEdits::reapplyUnsavedEdit()
{
    if (!m_unsavedEdit)
        return;
    // Deleted by another program while it was shown: written again, as the edit left it.
    if (!FileIO::exists(m_unsavedEdit->path)) {
        const UnsavedEdit edit = std::move(*m_unsavedEdit);
        dropUnsavedEdit();
        if (const Result<void> written = FileIO::writeAtomically(edit.path, edit.text.toUtf8(), 0600); !written) {
            emit failed(u"autosave_failed"_s, tr("Autosave failed: ") + written.error().description);
            return;
        }
        removeRecovery(edit.path);
        m_workspace.open(edit.path);
        return;
    }
    // Kept while the file cannot take it (it is still being read, say), to be made again later.
    if (m_autosaver->openFile() != m_unsavedEdit->path && !m_workspace.open(m_unsavedEdit->path))
        return;
    if (!m_workspace.mayEdit() || !m_unsavedEdit) // (opening another file drops it)
        return;
    const UnsavedEdit edit = std::move(*m_unsavedEdit);
    dropUnsavedEdit();
    const Result<EnvDocument> base = EnvParser::parseUtf8(edit.base);
    if (base && m_session->reapply(base.value(), edit.rows))
        m_workspace.reapplied();
    else
        removeRecovery(edit.path); // the file holds it already
}

// ---- Quitting ------------------------------------------------------------------------------

bool UnsavedEdits::hasEditNotOnDisk()
{
    m_autosaver->flush();
    return m_autosaver->isSaving() || m_saveFailed || hasUnsavedEdit();
}

void UnsavedEdits::saveAgain()
{
    if (hasUnsavedEdit()) {
        reapplyUnsavedEdit();
    } else if (m_saveFailed) {
        m_autosaver->schedule();
    }
    m_autosaver->flush();
}

void UnsavedEdits::discardEditNotOnDisk()
{
    if (const std::optional<QString> &file = m_autosaver->openFile())
        removeRecovery(*file);
    dropUnsavedEdit();
    m_saveFailed = false;
    m_workspace.reload();
}

// ---- Recovery files ------------------------------------------------------------------------

QString UnsavedEdits::recoveryFolder()
{
    return RecoveryStore::folder();
}

namespace {

// An edited encrypted value's new ciphertext, as the file is to hold it.
struct KeptCiphertext {
    QString key;
    QString stored;
};

} // namespace

void UnsavedEdits::keepRecovery(const QString &text)
{
    const std::optional<QString> &file = m_autosaver->openFile();
    if (!file || RecoveryStore::folder().isEmpty())
        return;
    const quint64 generation = ++m_recoveryGeneration;
    const QString path = *file;
    const QByteArray base = m_autosaver->lastKnownContent();
    m_recoveryKept = RecoveryStore::write({path, base, text});

    // An edited encrypted value is in the text only as the ciphertext the file holds: its
    // plaintext never goes to disk. So that a crash does not lose the edit, the new value is
    // encrypted through dotenvx (the file's public key is enough, nothing is written) and the
    // recovery is written again with its ciphertext.
    const QList<SaveTransaction::Reencryption> pending = SaveTransaction::reencryptionsFor(m_session->entries());
    if (pending.isEmpty())
        return;
    m_dotenvx->run(
            [pending, path](const DotenvxInterface &dotenvx) -> DotenvxResult<QList<KeptCiphertext>> {
                QList<KeptCiphertext> kept;
                for (const SaveTransaction::Reencryption &item : pending) {
                    const DotenvxResult<QString> ciphertext = dotenvx.ciphertextFor(item.key, item.plaintext, path);
                    if (!ciphertext)
                        return ciphertext.error();
                    kept.append({item.key, EnvRenderer::storedCiphertext(ciphertext.value(), item.plaintext)});
                }
                return kept;
            },
            [this, generation, path, base, text](const DotenvxResult<QList<KeptCiphertext>> &outcome) {
                // A newer recovery was kept, or this one removed (the edit is on disk), meanwhile;
                // or dotenvx could not encrypt: the recovery keeps the rest of the edit.
                if (generation != m_recoveryGeneration || !outcome)
                    return;
                QString kept = text;
                for (const KeptCiphertext &ciphertext : outcome.value())
                    kept = QString::fromUtf8(
                            EnvRenderer::withStoredCiphertext(EnvParser::parse(kept), ciphertext.key, ciphertext.stored));
                const bool written = RecoveryStore::write({path, base, kept});
                if (m_autosaver->openFile() == path)
                    m_recoveryKept = written;
            });
}

void UnsavedEdits::removeRecovery(const QString &path)
{
    ++m_recoveryGeneration; // an encryption still running for it keeps nothing
    RecoveryStore::remove(path);
    if (m_autosaver->openFile() == path)
        m_recoveryKept = false;
}

QVariantList UnsavedEdits::recoveries() const
{
    QVariantList list;
    for (const RecoveryStore::Recovery &recovery : RecoveryStore::all())
        list << QVariantMap{{u"path"_s, recovery.path}, {u"name"_s, Paths::displayText(recovery.path)}};
    return list;
}

void UnsavedEdits::restoreRecovery(const QString &path)
{
    const std::optional<RecoveryStore::Recovery> recovery = RecoveryStore::read(path);
    if (!recovery)
        return;
    m_unsavedEdit = UnsavedEdit{path, recovery->base, EnvParser::parse(recovery->text).entryList(), recovery->text};
    emit unsavedEditChanged();
    m_recoveryKept = true; // until the edit is on disk
    reapplyUnsavedEdit();
}

void UnsavedEdits::discardRecovery(const QString &path)
{
    removeRecovery(path);
}
