/*
 * Works out each env file's leak risk from its name, the line of its first plaintext secret, its
 * git state and its permission bits. The secret line is cached per path, keyed by a Stamp of size
 * and modification time. The cache is a mutex-guarded hash shared by the window's thread and
 * background reads. remember fills it, knownFirstSecretLine answers only while the stamp still
 * matches, and risksOf looks there before parsing a file from disk. describe and shortly turn a
 * Risk into a sentence or a few words.
 */
#include "LeakGuard.h"

#include "document/EnvParser.h"
#include "document/SecretRules.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

#include <sys/stat.h>

namespace {

LeakGuard::Risk riskFrom(const QString &path, qsizetype firstSecretLine, GitState::State git)
{
    LeakGuard::Risk risk;
    risk.git = git;
    const QString name = QFileInfo(path).fileName();
    risk.isTemplate = SecretRules::isTemplateFileName(name);
    risk.firstSecretLine = firstSecretLine;
    // A line number above 0 means a secret was found, and a keys file counts as holding secrets
    // whatever its lines.
    risk.holdsSecrets = SecretRules::isKeysFileName(name) || firstSecretLine > 0;
    risk.tracked = git == GitState::State::tracked && risk.holdsSecrets;
    // Untracked and non-ignored matters for a file with secrets, or for one SecretRules does not
    // take for a template. An untracked template with no secret raises nothing.
    risk.notIgnored = git == GitState::State::untracked && (risk.holdsSecrets || !risk.isTemplate);
    // Not knowing is never taken for "fine".
    risk.gitCannotTell = git == GitState::State::unknown && (risk.holdsSecrets || !risk.isTemplate);
    // Only files holding secrets are checked, and a failed stat leaves the flag false. Mode 0644
    // has the group and other read bits set, so it counts; 0600 does not.
    struct stat st;
    risk.readableByOthers = risk.holdsSecrets && ::stat(Paths::encode(path).constData(), &st) == 0
                            && (st.st_mode & (S_IRGRP | S_IROTH));
    return risk;
}

// Where a file's first secret is, kept while the file stays the same: the rescan after each save
// reads again only the files that changed, not every large file of the project.
struct Known {
    LeakGuard::Stamp stamp;
    qsizetype firstSecretLine = 0;
};
// Shared across threads: every read and write of knownFiles takes this lock.
QMutex knownMutex;
QHash<QString, Known> knownFiles;

std::optional<qsizetype> knownFirstSecretLine(const QString &path, const LeakGuard::Stamp &stamp)
{
    const QMutexLocker lock(&knownMutex);
    const auto found = knownFiles.constFind(path);
    // A changed stamp counts as not known, so a file edited since it was remembered is parsed
    // again.
    if (found == knownFiles.cend() || found->stamp != stamp)
        return std::nullopt;
    return found->firstSecretLine;
}

} // namespace

std::optional<LeakGuard::Stamp> LeakGuard::stampOf(const QString &path)
{
    struct stat st;
    if (::stat(Paths::encode(path).constData(), &st) != 0)
        return std::nullopt;
    // The modification time is packed into nanoseconds: 3 s plus 500 ns gives 3000000500. A file
    // that cannot be stat'ed, such as a deleted one, has no stamp.
    return Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void LeakGuard::remember(const QString &path, const EnvDocument &document)
{
    // When the file cannot be stat'ed, nothing is remembered and the next check reads it.
    if (const std::optional<Stamp> stamp = stampOf(path))
        remember(path, document, *stamp);
}

void LeakGuard::remember(const QString &path, const EnvDocument &document, const Stamp &stamp)
{
    // Worked out before the lock is taken: a large file's takes a while, and the window's thread
    // may be asking about another file meanwhile.
    const qsizetype firstSecretLine = SecretRules::firstPlaintextSecretLine(document);
    const QMutexLocker lock(&knownMutex);
    knownFiles.insert(path, {stamp, firstSecretLine});
}

bool LeakGuard::isRemembered(const QString &path, const Stamp &stamp)
{
    return knownFirstSecretLine(path, stamp).has_value();
}

LeakGuard::Risk LeakGuard::riskOf(const QString &path, const EnvDocument &document, GitState::State git)
{
    return riskFrom(path, SecretRules::firstPlaintextSecretLine(document), git);
}

QHash<QString, LeakGuard::Risk> LeakGuard::risksOf(const QStringList &paths, QStringList *deferred)
{
    QHash<QString, Risk> risks;
    // Git states are asked for all paths in one call, before any file is read.
    const QHash<QString, GitState::State> states = GitState::statesOf(paths);
    for (const QString &path : paths) {
        const std::optional<Stamp> now = stampOf(path);
        // A file gone since it was listed is left out of the result.
        if (!now)
            continue;
        std::optional<qsizetype> firstSecretLine = knownFirstSecretLine(path, *now);
        // Deferral applies only when a list is given and the cache misses. A 300 KiB file (307200
        // bytes) is above 262144 and is listed rather than read.
        if (!firstSecretLine && deferred && now->size > largeFileSize) {
            deferred->append(path);
            continue;
        }
        if (!firstSecretLine) {
            const Result<EnvDocument> document = EnvParser::load(path);
            // An unreadable file gets no entry, and so no risk.
            if (!document)
                continue;
            firstSecretLine = SecretRules::firstPlaintextSecretLine(document.value());
            // Stored under the stamp taken before the read, so a change during the read shows as a
            // stamp mismatch at the next check.
            const QMutexLocker lock(&knownMutex);
            knownFiles.insert(path, {*now, *firstSecretLine});
        }
        risks.insert(path, riskFrom(path, *firstSecretLine, states.value(path)));
    }
    return risks;
}

void LeakGuard::removeLeftoverCopies(const QList<EnvFile> &files)
{
    // A QSet, so each folder is listed once however many of its files are given.
    QSet<QByteArray> folders;
    for (const EnvFile &file : files)
        folders.insert(FileIO::parentOf(Paths::encode(file.path)));
    for (const QByteArray &folder : folders) {
        FileIO::listFolder(folder, true, [&](const char *name, unsigned char) {
            if (FileIO::isTemporaryName(QByteArrayView(name)))
                FileIO::removeLeftoverCopy(folder + '/' + name);
        });
    }
}

QString LeakGuard::describe(const Risk &risk)
{
    // Each set flag adds one sentence, joined by spaces. A Risk with no flag set gives "".
    QStringList parts;
    if (risk.tracked)
        parts << QCoreApplication::translate("LeakGuard",
                                             "Git tracks this file and it holds secrets in plain text: the next push publishes them.");
    if (risk.notIgnored) {
        parts << (risk.holdsSecrets
                          ? QCoreApplication::translate(
                                  "LeakGuard",
                                  "Git does not ignore this file and it holds secrets in plain text: `git add -A` would stage it.")
                          : QCoreApplication::translate("LeakGuard", "Git does not ignore this file: `git add -A` would stage it."));
    }
    if (risk.gitCannotTell)
        parts << QCoreApplication::translate(
                "LeakGuard", "Git cannot read this file's repository, so whether the next commit publishes it cannot be told.");
    if (risk.readableByOthers)
        parts << QCoreApplication::translate("LeakGuard", "Other users of this computer can read its secrets.");
    return parts.join(u' ');
}

QString LeakGuard::shortly(const Risk &risk)
{
    // The same flags in the same order as describe, joined by ", ", for example "not ignored by
    // git, readable by others".
    QStringList parts;
    if (risk.tracked)
        parts << QCoreApplication::translate("LeakGuard", "tracked by git with secrets");
    if (risk.notIgnored)
        parts << QCoreApplication::translate("LeakGuard", "not ignored by git");
    if (risk.gitCannotTell)
        parts << QCoreApplication::translate("LeakGuard", "git cannot tell");
    if (risk.readableByOthers)
        parts << QCoreApplication::translate("LeakGuard", "readable by others");
    return parts.join(u", ");
}
