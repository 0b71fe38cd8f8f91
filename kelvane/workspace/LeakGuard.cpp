#include "LeakGuard.h"

#include "document/EnvParser.h"
#include "document/SecretRules.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LeakGuard", text);
}

} // namespace

LeakGuard::Risk LeakGuard::riskOf(const QString &path, const EnvDocument &document, GitState::State git)
{
    Risk risk;
    risk.git = git;
    const QString name = QFileInfo(path).fileName();
    risk.isTemplate = SecretRules::isTemplateFileName(name);
    const QList<qsizetype> lines = SecretRules::plaintextSecretLines(document);
    risk.firstSecretLine = lines.isEmpty() ? 0 : lines.first();
    risk.holdsSecrets = SecretRules::isKeysFileName(name) || !lines.isEmpty();
    risk.tracked = git == GitState::State::tracked && risk.holdsSecrets;
    risk.notIgnored = git == GitState::State::untracked && (risk.holdsSecrets || !risk.isTemplate);
    struct stat st;
    risk.readableByOthers = risk.holdsSecrets && ::stat(Paths::encode(path).constData(), &st) == 0
                            && (st.st_mode & (S_IRGRP | S_IROTH));
    return risk;
}

QHash<QString, LeakGuard::Risk> LeakGuard::risksOf(const QStringList &paths)
{
    QHash<QString, Risk> risks;
    const QHash<QString, GitState::State> states = GitState::statesOf(paths);
    for (const QString &path : paths) {
        const Result<EnvDocument> document = EnvParser::load(path);
        if (document)
            risks.insert(path, riskOf(path, document.value(), states.value(path)));
    }
    return risks;
}

QString LeakGuard::describe(const Risk &risk)
{
    QStringList parts;
    if (risk.tracked)
        parts << tr("Git tracks this file and it holds secrets in plain text: the next push publishes them.");
    if (risk.notIgnored) {
        parts << (risk.holdsSecrets ? tr("Git does not ignore this file and it holds secrets in plain text: `git add -A` would stage it.")
                                    : tr("Git does not ignore this file: `git add -A` would stage it."));
    }
    if (risk.readableByOthers)
        parts << tr("Other users of this computer can read its secrets.");
    return parts.join(u' ');
}

QString LeakGuard::shortly(const Risk &risk)
{
    QStringList parts;
    if (risk.tracked)
        parts << tr("tracked by git with secrets");
    if (risk.notIgnored)
        parts << tr("not ignored by git");
    if (risk.readableByOthers)
        parts << tr("readable by others");
    return parts.join(u", ");
}
