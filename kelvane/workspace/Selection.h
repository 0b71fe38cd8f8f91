#pragma once

#include "discovery/EnvProject.h"

#include <QObject>
#include <QString>

#include <optional>

// What the sidebar and the tabs have selected: a project, optionally one of its folders, and a
// file. One rule picks the file whenever the choice of files changes.
class Selection : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<QString> &projectID() const { return m_projectID; }
    const std::optional<QString> &directory() const { return m_directory; }
    const std::optional<QString> &fileID() const { return m_fileID; }

    void setProjectID(const std::optional<QString> &id);
    void setDirectory(const std::optional<QString> &relativePath);
    void setFileID(const std::optional<QString> &id);

    // The files a location shows: the whole project, or one folder's own files (none when the
    // folder is not in the tree).
    static QList<EnvFile> filesAt(const EnvProject &project, const std::optional<QString> &directory);

    // The file to show among `files`: the preferred one when it is there, else the selected one
    // when it is there, else the first, else none.
    void pickFile(const QList<EnvFile> &files, const std::optional<QString> &preferred = std::nullopt);

    // A tab's label: the name inside a folder, the path below the project otherwise.
    QString fileTabLabel(const EnvFile &file) const;

signals:
    void projectIDChanged();
    void directoryChanged();
    void fileIDChanged();

private:
    std::optional<QString> m_projectID;
    std::optional<QString> m_directory;
    std::optional<QString> m_fileID;
};
