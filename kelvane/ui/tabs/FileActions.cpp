/*
 * Holds two confirmation flows of a tab: duplicate, with source file id, proposed name and values
 * flag, and delete, with the pending file id. Each begin call fills the state the dialog binds to;
 * confirm hands it to the AppModel's file commands and clears it, cancel only clears it. Every
 * setter emits only on a real change.
 */
#include "FileActions.h"

#include "util/Paths.h"

using namespace Qt::StringLiterals;

QString FileActions::duplicateNameFor(const QString &fileName)
{
    return fileName == u".env" ? u".env.copy"_s : fileName + u".copy"_s;
}

void FileActions::setDuplicateSource(std::optional<QString> fileID)
{
    if (fileID != m_duplicateSource) {
        m_duplicateSource = std::move(fileID);
        emit duplicateSourceFileIDChanged();
    }
}

void FileActions::setDuplicateName(const QString &name)
{
    if (name != m_duplicateName) {
        m_duplicateName = name;
        emit duplicateNameChanged();
    }
}

void FileActions::setDuplicateWithoutValues(bool withoutValues)
{
    if (withoutValues != m_duplicateWithoutValues) {
        m_duplicateWithoutValues = withoutValues;
        emit duplicateWithoutValuesChanged();
    }
}

void FileActions::beginDuplicate(const QString &fileID)
{
    // The source is set last, so when its change signal fires the name and flag are already in
    // place.
    setDuplicateName(duplicateNameFor(Paths::lastComponent(fileID).toString()));
    setDuplicateWithoutValues(false);
    setDuplicateSource(fileID);
}

bool FileActions::confirmDuplicate()
{
    if (!m_duplicateSource || !m_model)
        return false;
    // On failure the state stays, so the sheet keeps the user's name and choice.
    if (!m_model->fileCommands()->duplicateFile(*m_duplicateSource, m_duplicateName, m_duplicateWithoutValues))
        return false;
    cancelDuplicate();
    return true;
}

void FileActions::cancelDuplicate()
{
    setDuplicateSource(std::nullopt);
    setDuplicateName(QString());
    setDuplicateWithoutValues(false);
}

void FileActions::setPendingDelete(std::optional<QString> fileID)
{
    if (fileID != m_pendingDelete) {
        m_pendingDelete = std::move(fileID);
        emit pendingDeleteFileIDChanged();
        // deleteMessage is derived from the pending file, so it is announced with it.
        emit deleteMessageChanged();
    }
}

void FileActions::beginDelete(const QString &fileID)
{
    setPendingDelete(fileID);
}

QString FileActions::deleteMessage() const
{
    if (!m_pendingDelete)
        return QString();
    return tr("Really delete `") + Paths::displayText(Paths::lastComponent(*m_pendingDelete)) + tr("`? This action cannot be undone.");
}

void FileActions::confirmDelete()
{
    // The pending id is cleared before deleting, so the confirmation closes whether or not the
    // deletion succeeds.
    const std::optional<QString> file = m_pendingDelete;
    setPendingDelete(std::nullopt);
    if (file && m_model)
        m_model->fileCommands()->deleteFile(*file); // a failure shows in the error alert
}

void FileActions::cancelDelete()
{
    setPendingDelete(std::nullopt);
}
