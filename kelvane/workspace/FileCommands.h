#pragma once

#include "FileOperations.h"
#include "discovery/EnvProject.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// New, duplicated and deleted env files in the selected project, and the folders the new-file
// field suggests. The window reaches it as AppModel.fileCommands.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    // What the part needs of the workspace.
    struct Workspace {
        std::function<std::optional<EnvProject>()> project; // the selected one
        std::function<std::optional<QString>()> directory;  // the selected folder, relative
        std::function<std::optional<EnvFile>()> selectedFile;
        std::function<std::optional<EnvFile>(const QString &fileID)> file; // in the selected project
        // The project scanned again, selected, and `file` opened (none: whichever it picks).
        std::function<void(const QString &projectPath, const std::optional<QString> &file)> showFile;
        std::function<void(const QString &name, const QVariantMap &properties)> capture;
    };
    explicit FileCommands(Workspace workspace, QObject *parent = nullptr);

    // True when done; otherwise `failed` says why.
    Q_INVOKABLE bool createNewFile(const QString &input);
    bool duplicateFile(const EnvFile &source, const QString &newName, bool withoutValues);
    Q_INVOKABLE bool duplicateFile(const QString &sourceFileID, const QString &newName, bool withoutValues);
    bool deleteFile(const EnvFile &file);
    Q_INVOKABLE bool deleteFile(const QString &fileID);
    // Cached per project and renewed by its rescan: the new-file field asks on every keystroke.
    Q_INVOKABLE QStringList projectDirectorySuggestions();
    // Where a new file's name is taken from: the selected folder, else the project.
    Q_INVOKABLE QString newFileBaseDirectory() const;

    // The project was scanned again or removed: its folders are listed anew when asked.
    void projectChanged(const QString &projectPath) { m_suggestions.invalidate(projectPath); }

signals:
    void failed(const QString &code, const QString &message);

private:
    void fail(const FileOperations::Failure &failure) { emit failed(failure.code, failure.message); }

    Workspace m_workspace;
    DirectorySuggestions m_suggestions;
};
