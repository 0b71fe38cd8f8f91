#pragma once

#include "discovery/EnvProject.h"

#include <QSettings>
#include <QStringList>

// Files opened by name whose names discovery does not list (".env" is not in "app.conf"):
// remembered across restarts and shown in the project that holds them, as long as they exist.
class OpenedFiles
{
public:
    static constexpr const char *persistedKey = "kelvane.openedFiles";

    // `settings`: where they are remembered (none: not remembered).
    explicit OpenedFiles(QSettings *settings);

    // A file (its standardized path) opened by name.
    void add(const QString &path);
    // The scanned project with the opened files that lie in it.
    EnvProject addedTo(EnvProject project) const;

private:
    QSettings *m_settings;
    QStringList m_files;
};
