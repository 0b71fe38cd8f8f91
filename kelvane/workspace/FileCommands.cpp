/*
 * Turns the window's file commands into calls on FileOperations, then reports back through the
 * workspace callbacks it was built with. Each command checks for a selected project where it needs
 * one and runs the operation. On failure it emits `failed` with the operation's code and message
 * and returns false. On success it records a capture event and asks the workspace to rescan the
 * project and open a file. The string-id overloads look the id up in the workspace and otherwise
 * go on with an EnvFile built from the id alone.
 */
#include "FileCommands.h"

#include "discovery/EnvProjectScanner.h"
#include "util/Paths.h"

using namespace Qt::StringLiterals;

FileCommands::FileCommands(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace)) {}

// Without a project the result is empty. With no folder selected, or an empty one, it is the
// project folder. Otherwise it is the scanned node's path when the tree has that folder, else the
// relative folder joined onto the project path: project "/p" with folder "api" unknown to the tree
// gives "/p/api".
QString FileCommands::newFileBaseDirectory() const
{
    const std::optional<EnvProject> project = m_workspace.project();
    if (!project)
        return QString();
    const std::optional<QString> directory = m_workspace.directory();
    if (!directory || directory->isEmpty())
        return project->path;
    if (const auto node = EnvProjectScanner::findNode(project->root, *directory))
        return node->path;
    return Paths::child(project->path, *directory);
}

bool FileCommands::createNewFile(const QString &input)
{
    const std::optional<EnvProject> project = m_workspace.project();
    if (!project) {
        emit failed(u"new_file_no_project"_s, tr("Select a project first."));
        return false;
    }
    // Input that starts with '/' names its folder from the project root instead of this base
    // directory.
    const auto created = FileOperations::createNewFile(*project, newFileBaseDirectory(), input);
    if (!created) {
        fail(created.error());
        return false;
    }
    // `nameWasDefault` is set only when the input was blank and the file was named `.env`.
    m_workspace.capture(u"env_file_created"_s, {{u"name_was_default"_s, created.value().nameWasDefault}});
    m_workspace.showFile(project->path, created.value().path);
    return true;
}

bool FileCommands::duplicateFile(const EnvFile &source, const QString &newName, bool withoutValues)
{
    const std::optional<EnvProject> project = m_workspace.project();
    if (!project) {
        emit failed(u"duplicate_no_project"_s, tr("Select a project first."));
        return false;
    }
    const Result<QString, FileOperations::Failure> target = FileOperations::duplicateFile(source.path, newName, withoutValues);
    if (!target) {
        fail(target.error());
        return false;
    }
    m_workspace.capture(u"env_file_duplicated"_s, {{u"with_values"_s, !withoutValues}});
    m_workspace.showFile(project->path, target.value());
    return true;
}

bool FileCommands::duplicateFile(const QString &sourceFileID, const QString &newName, bool withoutValues)
{
    // An id the workspace does not know still reaches the operation, so its own failure code and
    // message are what the user sees.
    return duplicateFile(m_workspace.file(sourceFileID).value_or(EnvFile{sourceFileID, QString()}), newName, withoutValues);
}

bool FileCommands::deleteFile(const EnvFile &file)
{
    // The value is the file's entry count, or -1 when it would not parse, and goes into the
    // capture.
    const Result<qint64, FileOperations::Failure> deleted = FileOperations::deleteFile(file.path);
    if (!deleted) {
        fail(deleted.error());
        return false;
    }
    m_workspace.capture(u"env_file_deleted"_s, {{u"entries_count_at_deletion"_s, deleted.value()}});
    if (const std::optional<EnvProject> project = m_workspace.project()) {
        // The open file stays open unless it was the one deleted.
        const std::optional<EnvFile> selected = m_workspace.selectedFile();
        const bool wasSelected = selected && selected->path == file.path;
        // With nothing open, or the deleted file open, nullopt lets the workspace pick the file to
        // open; otherwise the open file's path is reopened.
        m_workspace.showFile(project->path, wasSelected || !selected ? std::nullopt : std::optional(selected->path));
    }
    return true;
}

bool FileCommands::deleteFile(const QString &fileID)
{
    return deleteFile(m_workspace.file(fileID).value_or(EnvFile{fileID, QString()}));
}

QStringList FileCommands::projectDirectorySuggestions()
{
    const std::optional<EnvProject> project = m_workspace.project();
    // The listing is cached per project, and `projectChanged` discards it; with no project the
    // list is empty.
    return project ? m_suggestions.of(project->path) : QStringList();
}
