/*
 * Keeps the selected project, folder and file; each setter emits its signal only when the value
 * differs, so setting the same value again signals nothing. filesAt lists what a location shows,
 * and pickFile decides which of those files stays selected.
 */
#include "Selection.h"

#include "discovery/EnvProjectScanner.h"

void Selection::setProjectID(const std::optional<QString> &id)
{
    if (id != m_projectID) {
        m_projectID = id;
        emit projectIDChanged();
    }
}

void Selection::setDirectory(const std::optional<QString> &relativePath)
{
    if (relativePath != m_directory) {
        m_directory = relativePath;
        emit directoryChanged();
    }
}

void Selection::setFileID(const std::optional<QString> &id)
{
    if (id != m_fileID) {
        m_fileID = id;
        emit fileIDChanged();
    }
}

QList<EnvFile> Selection::filesAt(const EnvProject &project, const std::optional<QString> &directory)
{
    if (!directory)
        return project.allFiles();
    // A folder not found in the tree gives no files, not the whole project.
    const std::optional<EnvDirectoryNode> node = EnvProjectScanner::findNode(project.root, *directory);
    return node ? node->directFiles : QList<EnvFile>();
}

void Selection::pickFile(const QList<EnvFile> &files, const std::optional<QString> &preferred)
{
    const auto contains = [&](const QString &id) {
        return std::any_of(files.cbegin(), files.cend(), [&](const EnvFile &file) { return file.id() == id; });
    };
    // Preferred first, then the current file, then the first: with files a and b, preferred c and
    // current b, b stays and no signal fires; an empty list clears the file.
    if (preferred && contains(*preferred))
        setFileID(preferred);
    else if (m_fileID && contains(*m_fileID))
        return; // stays
    else
        setFileID(files.isEmpty() ? std::nullopt : std::optional(files.first().id()));
}

QString Selection::fileTabLabel(const EnvFile &file) const
{
    return m_directory ? file.name() : file.displayPath();
}
