#include "DoctorChecks.h"

#include "Common.h"
#include "discovery/EnvProjectScanner.h"
#include "document/EnvParser.h"
#include "document/SecretRules.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "workspace/LeakGuard.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

void DoctorChecks::examine(const QString &path, const QString &shown, const EnvDocument &document, GitState::State state, bool fix,
                           bool untrack, QList<Finding> &findings, QList<Finding> &fixed)
{
    const LeakGuard::Risk risk = LeakGuard::riskOf(path, document, state);
    const std::optional<qsizetype> firstSecret = risk.firstSecretLine ? std::optional(risk.firstSecretLine) : std::nullopt;
    const auto report = [&](const QString &code, std::optional<qsizetype> line, const QString &message,
                            const std::function<std::optional<QString>()> &mend = {}) {
        if (fix && mend) {
            if (const std::optional<QString> done = mend()) {
                fixed.append({shown, code, line, *done});
                return;
            }
        }
        findings.append({shown, code, line, message});
    };
    const auto ignore = [&]() -> std::optional<QString> {
        if (const Result<void, QString> added = GitState::addToGitignore(path); !added) {
            findings.append({shown, u"not-ignored"_s, std::nullopt, tr("could not be added to .gitignore: %1").arg(added.error())});
            return std::nullopt;
        }
        return tr("added to .gitignore");
    };
    if (risk.tracked) {
        report(u"tracked"_s, firstSecret, tr("tracked by git and holds secrets in plain text"),
               untrack ? std::function([&]() -> std::optional<QString> {
                   if (const Result<void, QString> untracked = GitState::stopTracking(path); !untracked) {
                       findings.append({shown, u"tracked"_s, firstSecret,
                                        tr("could not be taken out of the index: %1").arg(untracked.error())});
                       return std::nullopt;
                   }
                   if (!risk.isTemplate)
                       ignore();
                   return tr("taken out of the index (still on disk); the history still holds it: change its secrets");
               })
                       : std::function<std::optional<QString>()>());
    }
    if (risk.gitCannotTell) {
        report(u"unknown-git-state"_s, std::nullopt, tr("cannot tell whether git would publish it: git cannot read its repository"));
    }
    if (risk.notIgnored) {
        report(u"not-ignored"_s, std::nullopt,
               risk.holdsSecrets ? tr("not ignored by git and holds secrets in plain text: `git add -A` would stage it")
                                 : tr("not ignored by git: `git add -A` would stage it"),
               risk.isTemplate ? std::function<std::optional<QString>()>() : std::function<std::optional<QString>()>(ignore));
    }
    struct stat st;
    if (risk.readableByOthers && ::stat(Paths::encode(path).constData(), &st) == 0) {
        report(u"readable-by-others"_s, std::nullopt,
               tr("holds secrets and other users can read it (mode %1)").arg(st.st_mode & 0777, 4, 8, QLatin1Char('0')),
               [&]() -> std::optional<QString> {
                   if (::chmod(Paths::encode(path).constData(), 0600) != 0) {
                       findings.append({shown, u"readable-by-others"_s, std::nullopt,
                                        tr("could not be made private: %1").arg(qt_error_string(errno))});
                       return std::nullopt;
                   }
                   return tr("made private (mode 0600)");
               });
    }
    if (const EnvSource *source = document.source()) {
        const QList<qsizetype> lines = EnvParser::entryLineNumbers(*source);
        QHash<QString, qsizetype> firstLine;
        for (qsizetype i = 0; i < document.parsedEntryCount(); ++i) {
            const EditableEnvEntry entry = document.parsedEntry(i);
            if (entry.isCommentedOut)
                continue;
            if (const auto seen = firstLine.constFind(entry.key); seen != firstLine.cend())
                report(u"duplicate-key"_s, lines.value(i),
                       tr("%1 is set again (first on line %2); the last one is read").arg(entry.key).arg(*seen));
            else
                firstLine.insert(entry.key, lines.value(i));
        }
        for (const EnvParser::LineNotTaken &line : EnvParser::linesNotTaken(*source, std::numeric_limits<qsizetype>::max()).lines)
            report(u"not-understood"_s, line.lineNumber, line.reason);
    }
}

bool DoctorChecks::checkStaged(const QString &folder, QList<Finding> &findings, std::FILE *err)
{
    if (!FileIO::exists(folder)) {
        Common::print(err, tr("kelvane-cli: cannot check %1: %2\n").arg(folder, qt_error_string(ENOENT)));
        return false;
    }
    const QDir base(folder);
    const Result<GitState::StagedFiles, QString> staged = GitState::stagedFiles(folder);
    if (!staged) {
        findings.append({base.relativeFilePath(folder), u"unknown-git-state"_s, std::nullopt,
                         tr("cannot tell what the commit holds: %1").arg(staged.error())});
        return true;
    }
    for (const GitState::Staged &file : staged.value().files) {
        const QString name = QFileInfo(file.path).fileName();
        if (!EnvProjectScanner::isEnvFileName(name) && !FileIO::isTemporaryName(Paths::encode(name)))
            continue;
        const Result<EnvDocument> document = EnvParser::parseUtf8(file.content);
        // A temporary copy of Kelvane's is a whole version of its file: committed, it publishes that.
        const bool copy = FileIO::isTemporaryName(Paths::encode(name));
        if (copy || (document && SecretRules::holdsPlaintextSecrets(document.value(), name))) {
            const QList<qsizetype> lines = document ? SecretRules::plaintextSecretLines(document.value()) : QList<qsizetype>();
            findings.append({base.relativeFilePath(file.path), copy ? u"leftover-copy"_s : u"tracked"_s,
                             lines.isEmpty() ? std::nullopt : std::optional(lines.first()),
                             copy ? tr("a temporary copy of an env file is staged") : tr("staged with secrets in plain text")});
        }
    }
    return true;
}

void DoctorChecks::checkLeftoverCopies(const QStringList &folders, const QStringList &alsoListed, const QDir &base, bool fix,
                                       QList<Finding> &findings, QList<Finding> &fixed)
{
    QSet<QByteArray> seen;
    const auto consider = [&](const QByteArray &path) {
        if (seen.contains(path) || !FileIO::isLeftoverCopy(path))
            return;
        seen.insert(path);
        const QString shown = base.relativeFilePath(Paths::decode(path));
        if (fix && FileIO::removeLeftoverCopy(path))
            fixed.append({shown, u"leftover-copy"_s, std::nullopt, tr("removed")});
        else
            findings.append({shown, u"leftover-copy"_s, std::nullopt,
                             tr("a copy of an env file left by a save that was stopped: it holds the file's values")});
    };
    for (const QString &folder : folders) {
        const QByteArray encoded = Paths::encode(folder);
        FileIO::listFolder(encoded, true, [&](const char *name, unsigned char type) {
            if ((type == DT_REG || type == DT_UNKNOWN) && FileIO::isTemporaryName(QByteArrayView(name)))
                consider(encoded + '/' + name);
        });
    }
    for (const QString &path : alsoListed) {
        if (FileIO::isTemporaryName(Paths::encode(Paths::lastComponent(path))))
            consider(Paths::encode(path));
    }
}
