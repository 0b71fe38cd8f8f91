#pragma once

#include "Autosaver.h"
#include "DotenvxQueue.h"
#include "EditorSession.h"

#include <QObject>
#include <QVariantList>

#include <functional>
#include <optional>

// Edits that are not on disk: one a failed save left, one another program's change kept from
// being saved (made again on request), and those Kelvane kept in recovery files (RecoveryStore)
// when it last ended with such an edit, offered again at the next start. The window reaches it
// as AppModel.unsavedEdits.
class UnsavedEdits : public QObject
{
    Q_OBJECT
    // An edit another program's change kept from being saved can be made again.
    Q_PROPERTY(bool hasUnsavedEdit READ hasUnsavedEdit NOTIFY unsavedEditChanged)

public:
    // What the part needs of the workspace besides the editor and its saves.
    struct Workspace {
        // The selected file read again from disk.
        std::function<void()> reload;
        // The file shown (its project scanned again: it may be new); whether it is the open one.
        std::function<bool(const QString &path)> open;
        // False, with the reason shown, when the open file cannot take edits.
        std::function<bool()> mayEdit;
        // The open rows took an edit made again: the history starts anew and the save follows.
        std::function<void()> reapplied;
        // The folder of a file whose save found it gone, scanned again.
        std::function<void(const QString &folder)> rescan;
    };
    UnsavedEdits(Workspace workspace, EditorSession *session, Autosaver *autosaver, DotenvxQueue *dotenvx, QObject *parent = nullptr);

    // The edit a conflict kept from being saved, made again on the file as it is now (and saved).
    bool hasUnsavedEdit() const { return m_unsavedEdit.has_value(); }
    Q_INVOKABLE void reapplyUnsavedEdit();

    // Quitting: whether an edit is not on disk once the waiting save has run (a save failed, is
    // still running, or another program's change kept it from the file).
    Q_INVOKABLE bool hasEditNotOnDisk();
    // The edit that is not on disk, saved again (made again on the file, after a conflict).
    Q_INVOKABLE void saveAgain();
    // The edit that is not on disk is given up: the editor shows the file as it is.
    Q_INVOKABLE void discardEditNotOnDisk();

    // Edits that were not on disk when Kelvane last ended (a failed save, a conflict), kept in
    // private recovery files: each as {"path", "name"}. Restoring opens the file and makes the
    // edit again on it; either way the recovery file goes.
    Q_INVOKABLE QVariantList recoveries() const;
    Q_INVOKABLE void restoreRecovery(const QString &path);
    Q_INVOKABLE void discardRecovery(const QString &path);
    // Where they are kept (the tests' own folder in tests).
    static QString recoveryFolder();

    // The program is ending: what is not on disk is kept for the next start, no one is told.
    void setClosing() { m_closing = true; }
    // The last save failed or found its file gone: the editor holds an edit the disk lacks.
    bool saveLeftAnEdit() const { return m_saveFailed || m_saveFoundFileGone; }
    // Before a reload drops the rows: what they changed, to make again on request.
    void keepUnsavedEdit();
    // The user is told that another program's change (or deletion) kept the edit from the file.
    void showConflict();
    void showVanishedWithEdit(const QString &path);
    // The selected file was read anew: an edit of another file that still exists is dropped.
    void loaded(const QString &path);

signals:
    void unsavedEditChanged();
    void failed(const QString &code, const QString &message, const QString &details = QString());

private:
    void saveFailed(const QString &code, const QString &message, const QString &details);
    void saveSucceeded();
    void conflicted();
    void fileVanished(const QString &path);
    void dropUnsavedEdit();
    // The open file's edit, kept where the next start finds it (written on the failure that
    // leaves it off the disk, so that a logout's SIGTERM loses nothing), or removed.
    void keepRecovery(const QString &text);
    void removeRecovery(const QString &path);

    Workspace m_workspace;
    EditorSession *m_session;
    Autosaver *m_autosaver;
    DotenvxQueue *m_dotenvx;

    struct UnsavedEdit {
        QString path;
        QByteArray base; // what the file held when the edit was made
        EntryList rows;
        QString text; // the rows as written (no plaintext of a secret)
    };
    std::optional<UnsavedEdit> m_unsavedEdit;
    bool m_saveFailed = false;
    bool m_saveFoundFileGone = false;
    bool m_closing = false;
    bool m_recoveryKept = false;      // for the open file
    quint64 m_recoveryGeneration = 0; // counts recoveries kept and removed
};
