/*
 * Keeps, per project path, only how the user's choice differs from the default set of compared
 * files: paths added and paths removed. `chosen` rebuilds the set from the defaults plus those
 * differences, and `remember` records new differences and writes the whole map back to the
 * settings, when there are settings. A file the user never touched follows the default, so a new
 * sibling of the open file is compared without being recorded anywhere.
 */
#include "ComparedFiles.h"

#include "document/SecretRules.h"
#include "util/Paths.h"

using namespace Qt::StringLiterals;

ComparedFiles::ComparedFiles(QSettings *settings) : m_settings(settings)
{
    if (m_settings)
        m_byProject = m_settings->value(QLatin1StringView(persistedKey)).toMap();
}

bool ComparedFiles::isDefault(const EnvFile &file, const std::optional<EnvFile> &open)
{
    if (!open)
        return false;
    // The default set is the open file itself, plus any file in the same folder unless it is a
    // keys file. For example, with `.env` open, `.env.example` beside it is a default, but the
    // keys file beside it is not.
    return file.path == open->path
           || (Paths::parent(file.path) == Paths::parent(open->path) && !SecretRules::isKeysFileName(file.name()));
}

QSet<QString> ComparedFiles::chosen(const QString &projectPath, const QList<EnvFile> &files, const std::optional<EnvFile> &open) const
{
    const QVariantMap choice = m_byProject.value(projectPath).toMap();
    const QStringList added = choice.value(u"added"_s).toStringList();
    const QStringList removed = choice.value(u"removed"_s).toStringList();
    QSet<QString> ids;
    for (const EnvFile &file : files) {
        // An added path is chosen even if it is not a default, and a removed path only cancels a
        // default.
        if (added.contains(file.path) || (isDefault(file, open) && !removed.contains(file.path)))
            ids.insert(file.id());
    }
    return ids;
}

void ComparedFiles::remember(const QString &projectPath, const QList<EnvFile> &files, const std::optional<EnvFile> &open,
                             const QSet<QString> &chosenIDs)
{
    QVariantMap choice = m_byProject.value(projectPath).toMap();
    QStringList added = choice.value(u"added"_s).toStringList();
    QStringList removed = choice.value(u"removed"_s).toStringList();
    // Each file's earlier record is dropped first, so a path is listed at most once. It is listed
    // again only if the new choice differs from its default, so choosing a file back to its
    // default erases it. Paths not among `files` keep their records.
    for (const EnvFile &file : files) {
        added.removeAll(file.path);
        removed.removeAll(file.path);
        const bool chosen = chosenIDs.contains(file.id());
        if (chosen != isDefault(file, open))
            (chosen ? added : removed).append(file.path);
    }
    // A project with nothing added or removed loses its entry, so the map holds no empty choices.
    if (added.isEmpty() && removed.isEmpty())
        m_byProject.remove(projectPath);
    else
        m_byProject.insert(projectPath, QVariantMap{{u"added"_s, added}, {u"removed"_s, removed}});
    if (m_settings)
        m_settings->setValue(QLatin1StringView(persistedKey), m_byProject);
}
