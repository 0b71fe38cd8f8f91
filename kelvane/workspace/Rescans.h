#pragma once

#include "Autosaver.h"
#include "FileLoader.h"
#include "UnsavedEdits.h"

#include <QObject>

#include <functional>
#include <optional>

// A project scanned again after a change on disk, and what that does to the open file: it is
// read into the editor again only when another program changed it, never for Kelvane's own save
// or a change of something else. An edit waiting for its save that such a reload would drop, or
// whose file was deleted, is kept and the user told. A large open file is read for the comparison
// off the window's thread, one being loaded is loaded again.
class Rescans : public QObject
{
    Q_OBJECT

public:
    // What the part needs of the workspace.
    struct Workspace {
        std::function<bool(const QString &folder)> hasProject;
        std::function<std::optional<QString>()> selectedProjectID;
        std::function<std::optional<QString>()> openFilePath; // the selected file's path
        std::function<QString()> openText;                    // the editor's raw text
        // The project scanned again, the file kept selected, and read again when `reload`.
        std::function<void(const QString &folder, const std::optional<QString> &file, bool reload)> refresh;
    };
    Rescans(Workspace workspace, Autosaver *autosaver, FileLoader *loader, UnsavedEdits *unsavedEdits, QObject *parent = nullptr);

    void rescan(const QString &folder);
    // Whether `file`, open in `projectFolder`, differs on disk from what Kelvane last read or
    // wrote and from the editor's text (read here, on the calling thread).
    bool shouldReload(const QString &projectFolder, const std::optional<QString> &file) const;

signals:
    // Scanned again after a change on disk (whether or not its tree changed).
    void rescanned(const QString &projectPath);

private:
    // Whether the open file may be read again at all (before its content is looked at).
    bool mayReload(const QString &projectFolder, const std::optional<QString> &file) const;
    // The rest of a rescan, once whether the open file is to be read again is known.
    void finish(const QString &path, const std::optional<QString> &file, bool reload);

    Workspace m_workspace;
    Autosaver *m_autosaver;
    FileLoader *m_loader;
    UnsavedEdits *m_unsavedEdits;
    // The project rescanned while the open file's changes were still taken for Kelvane's own save.
    std::optional<QString> m_projectToRecheck;
};
