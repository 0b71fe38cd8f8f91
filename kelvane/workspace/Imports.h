#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Folders and files handed to Kelvane: dropped on the window, chosen in the open panels, named
// on the command line or handed over by the system. A folder becomes a project; a file opens in
// the innermost project that holds it, else its folder becomes one. The window reaches it as
// AppModel.imports.
class Imports : public QObject
{
    Q_OBJECT

public:
    // What the part needs of the workspace.
    struct Workspace {
        std::function<QStringList()> projectPaths;
        // The folder added (or scanned again) as a project and selected, with `file` open;
        // `source` names where it came from for the usage event.
        std::function<void(const QString &folder, const std::optional<QString> &file, const QString &source)> addProject;
        // A file opened by name whose name discovery does not list, to be shown from now on.
        std::function<void(const QString &path)> rememberOpenedFile;
    };
    explicit Imports(Workspace workspace, QObject *parent = nullptr);

    // On failure `failed` says why and nothing changes.
    void importPath(const QString &path, const QString &source);
    // A file or folder dropped on the window or handed over by the system.
    Q_INVOKABLE void importUrl(const QUrl &url, const QString &source);
    // The command-line arguments after the program name; only the first call does anything.
    Q_INVOKABLE void processLaunchArguments(const QStringList &arguments);
    // What the open panels run once confirmed.
    void chooseProjectFolder(const QString &folder);
    Q_INVOKABLE void chooseProjectFolder(const QUrl &folder);
    void chooseEnvFile(const QString &file);
    Q_INVOKABLE void chooseEnvFile(const QUrl &file);

signals:
    void failed(const QString &code, const QString &message);

private:
    std::optional<QString> localPath(const QUrl &url);

    Workspace m_workspace;
    bool m_didProcessLaunchArguments = false;
};
