#include "Rescans.h"

#include "util/FileIO.h"
#include "util/Paths.h"

Rescans::Rescans(Workspace workspace, Autosaver *autosaver, FileLoader *loader, UnsavedEdits *unsavedEdits, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_autosaver(autosaver), m_loader(loader), m_unsavedEdits(unsavedEdits)
{
    // A rescan while Kelvane's own save still owned the file's changes could not tell another
    // program's change from that save's: the file is looked at again once it can.
    connect(m_autosaver, &Autosaver::selfAuthoredEnded, this, [this](const QString &path) {
        const std::optional<QString> project = std::exchange(m_projectToRecheck, std::nullopt);
        const std::optional<QString> file = m_workspace.openFilePath();
        if (!project || !file || Paths::standardized(*file) != path)
            return;
        // A large file is compared off the window's thread, by the rescan itself.
        if (FileLoader::readsInBackground(*file) || shouldReload(*project, file))
            rescan(*project);
    });
}

void Rescans::rescan(const QString &folder)
{
    const QString path = Paths::standardized(folder);
    if (!m_workspace.hasProject(path))
        return;
    const std::optional<QString> file = m_workspace.selectedProjectID() == path ? m_workspace.openFilePath() : std::nullopt;
    // The file being read in the background is read again if this is a change of it.
    if (file && m_loader->loadingPath() == *file) {
        m_loader->recheck();
        finish(path, file, false);
        return;
    }
    // A large open file is read for the comparison off the window's thread; the rescan goes on
    // once it has been, deciding as it would have at once.
    if (file && mayReload(path, file) && FileLoader::readsInBackground(*file)) {
        const std::optional<QByteArray> digestBefore = m_autosaver->lastKnownDigest();
        m_loader->readContent(
                *file,
                [this, path, file, digestBefore](const std::optional<FileLoader::Content> &content) {
                    if (m_workspace.openFilePath() != file || m_workspace.selectedProjectID() != path) {
                        rescan(path); // the selection moved meanwhile
                        return;
                    }
                    // Unchanged since Kelvane read or wrote it (when the read began, or since).
                    const bool reload = content && mayReload(path, file) && content->digest != digestBefore
                                        && !m_autosaver->isLastKnownDigest(content->digest) && !content->text.isNull()
                                        && content->text != m_workspace.openText();
                    finish(path, file, reload);
                },
                digestBefore);
        return;
    }
    finish(path, file, shouldReload(path, file));
}

void Rescans::finish(const QString &path, const std::optional<QString> &file, bool reload)
{
    if (!m_workspace.hasProject(path))
        return;
    if (file && m_autosaver->isSelfAuthored(Paths::standardized(*file)))
        m_projectToRecheck = path;
    // Another program changed the open file while an edit waited for its save: the reload drops
    // that edit, and the user is told, as when the save itself finds the change.
    const bool dropsAnEdit = reload && file && m_autosaver->isSaveWaiting(*file);
    // Deleted while an edit waited for its save (or after one failed): the edit is kept.
    const bool vanishedWithAnEdit = file && !FileIO::exists(*file)
                                    && (m_autosaver->isSaveWaiting(*file) || m_unsavedEdits->saveLeftAnEdit());
    if (dropsAnEdit || vanishedWithAnEdit)
        m_unsavedEdits->keepUnsavedEdit();
    m_workspace.refresh(path, file, reload);
    if (dropsAnEdit)
        m_unsavedEdits->showConflict();
    else if (vanishedWithAnEdit)
        m_unsavedEdits->showVanishedWithEdit(*file);
    emit rescanned(path);
}

bool Rescans::mayReload(const QString &projectFolder, const std::optional<QString> &file) const
{
    if (m_workspace.selectedProjectID() != Paths::standardized(projectFolder) || !file)
        return false;
    const QString path = Paths::standardized(*file);
    return !m_autosaver->isSelfAuthored(path) && FileIO::exists(path);
}

bool Rescans::shouldReload(const QString &projectFolder, const std::optional<QString> &file) const
{
    if (!mayReload(projectFolder, file))
        return false;
    const Result<QByteArray> bytes = FileIO::readAll(Paths::standardized(*file));
    if (!bytes)
        return false;
    // Unchanged since Kelvane read or wrote it: a rescan for some other change must not throw
    // away an edit that is waiting for its save.
    if (m_autosaver->isLastKnownContent(bytes.value()))
        return false;
    const Result<QString> text = FileIO::decodeUtf8(bytes.value());
    return text && text.value() != m_workspace.openText();
}
