#include "ProjectReaders.h"

using namespace Qt::StringLiterals;

ProjectReaders::ProjectReaders(Workspace workspace, QSettings *settings, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_settings(settings)
{
    if (m_settings)
        m_byProject = m_settings->value(QLatin1StringView(persistedKey)).toMap();
}

ProjectReaders::~ProjectReaders()
{
    *m_alive = false;
}

QStringList ProjectReaders::chosen() const
{
    return {};
}

QList<EnvReaders::Reader> ProjectReaders::chosenReaders() const
{
    return EnvReaders::defaultReaders();
}

QStringList ProjectReaders::ids() const
{
    QStringList ids;
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
        ids.append(info.id);
    return ids;
}

QString ProjectReaders::versionOf(const QString &id) const
{
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers()) {
        if (info.id == id)
            return info.version;
    }
    return {};
}

void ProjectReaders::setChosen(const QString &, bool) {}

QStringList ProjectReaders::proposed() const
{
    return {};
}

QString ProjectReaders::whyProposed(const QString &) const
{
    return {};
}

void ProjectReaders::acceptProposed() {}

void ProjectReaders::declineProposed() {}

void ProjectReaders::projectChanged() {}

QList<ProjectReaders::Found> ProjectReaders::detect(const QString &, const QStringList &)
{
    return {};
}

QVariantMap ProjectReaders::stored(const QString &projectPath) const
{
    return m_byProject.value(projectPath).toMap();
}

void ProjectReaders::store(const QString &, const QStringList &, const QStringList &) {}

QStringList ProjectReaders::declined() const
{
    return {};
}
