#pragma once

#include "discovery/EnvProject.h"

#include <QSet>
#include <QSettings>
#include <QString>

#include <optional>

// Which env files Compare puts side by side, per project: the open file and the env files of
// its folder (never dotenvx's keys file: every value in it is a private key, so it differs from
// everything), with the files the user added or left out, remembered across restarts. A file
// made later beside the open one (an example just created) is compared at once.
class ComparedFiles
{
public:
    static constexpr const char *persistedKey = "kelvane.comparedFiles";

    // `settings`: where the choices are remembered (none: not remembered).
    explicit ComparedFiles(QSettings *settings);

    // The ids of those of `files` to compare in the project at `projectPath`.
    QSet<QString> chosen(const QString &projectPath, const QList<EnvFile> &files, const std::optional<EnvFile> &open) const;
    // The user chose `chosenIDs` among `files` while `open` was open.
    void remember(const QString &projectPath, const QList<EnvFile> &files, const std::optional<EnvFile> &open,
                  const QSet<QString> &chosenIDs);

private:
    static bool isDefault(const EnvFile &file, const std::optional<EnvFile> &open);

    QSettings *m_settings;
    // project path -> {"added": paths, "removed": paths}
    QVariantMap m_byProject;
};
