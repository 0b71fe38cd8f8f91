#pragma once

#include "discovery/EnvProject.h"
#include "discovery/GitState.h"
#include "document/EnvDocument.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Whether an env file would leak: git would publish it (it is tracked while holding secrets in
// plain text, or not ignored while holding them or being more than a template) or other users
// can read its secrets. The rules for secrets are SecretRules'.
namespace LeakGuard {

struct Risk {
    GitState::State git = GitState::State::outside;
    bool holdsSecrets = false;
    bool isTemplate = false;
    bool tracked = false;          // tracked while holding secrets in plain text
    bool notIgnored = false;       // untracked, not ignored, and secrets or no template
    bool readableByOthers = false; // secrets readable by group or others
    bool gitCannotTell = false;    // in a repository git cannot read, with secrets or no template
    qsizetype firstSecretLine = 0; // 0: none (or a .env.keys file)

    bool any() const { return tracked || notIgnored || readableByOthers || gitCannotTell; }
    // The steps that mend it.
    bool canIgnore() const { return (notIgnored || tracked) && !isTemplate; }
    bool canStopTracking() const { return tracked; }
    bool canMakePrivate() const { return readableByOthers; }
};

Risk riskOf(const QString &path, const EnvDocument &document, GitState::State git);
// What tells one version of a file from another without reading it: its size and modification
// time.
struct Stamp {
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds
    bool operator==(const Stamp &) const = default;
};
std::optional<Stamp> stampOf(const QString &path);
// What a file holds now, from a document already in memory (the one just saved): the next
// check of the unchanged file does not read it again.
void remember(const QString &path, const EnvDocument &document);
// The same of the file's version with this stamp (taken before the document was read): should
// the file have changed since, the next check reads it again.
void remember(const QString &path, const EnvDocument &document, const Stamp &stamp);
// Whether what the file's version with this stamp holds is known.
bool isRemembered(const QString &path, const Stamp &stamp);
// The risks of every file, read from disk (unless remembered unchanged); files that cannot be
// read have none. With `deferred`, a file larger than `largeFileSize` that is not remembered
// unchanged is not read but listed there, to be read (and remembered) off the window's thread.
QHash<QString, Risk> risksOf(const QStringList &paths, QStringList *deferred = nullptr);
// Parsing a file this large holds the window's thread for a noticeable time (a few milliseconds:
// the window is drawn at the same time).
inline constexpr qint64 largeFileSize = qint64(256) * 1024;
// Removes the temporary copies beside these files that no running save holds (a save killed
// outright left them).
void removeLeftoverCopies(const QList<EnvFile> &files);
// What is wrong, in a sentence ("" when nothing is).
QString describe(const Risk &risk);
// For screen readers and tooltips: a few words ("not ignored by git").
QString shortly(const Risk &risk);

} // namespace LeakGuard
