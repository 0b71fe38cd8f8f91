/*
 * Holds the doctor's checks. examine reports what LeakGuard finds about git and file modes,
 * duplicate keys, and lines the parser did not take. checkStaged looks at what the index would
 * commit. checkLeftoverCopies finds temporary copies left by saves that were stopped.
 * checkReadings compares how several env readers read a file and, when asked, rewrites disputed
 * lines into a spelling every accepting reader reads alike, each time checking by reading the text
 * again. Every check appends to lists the caller owns. Under `fix` a repair that works goes into
 * `fixed`, and one that does not stays in `findings`.
 */
#include "DoctorChecks.h"

#include "Common.h"
#include "ReaderNames.h"
#include "discovery/EnvProjectScanner.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvSyntax.h"
#include "document/SecretRules.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "workspace/LeakGuard.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// For one env file: `path` is used on disk and in git, and `shown` is the name in the findings.
// Repairs run only when `fix` is set, and taking a file out of the index needs `untrack` as well.
void DoctorChecks::examine(const QString &path, const QString &shown, const EnvDocument &document, GitState::State state, bool fix,
                           bool untrack, QList<Finding> &findings, QList<Finding> &fixed)
{
    const LeakGuard::Risk risk = LeakGuard::riskOf(path, document, state);
    // A first secret line of 0 counts as no line, since lines are counted from 1.
    const std::optional<qsizetype> firstSecret = risk.firstSecretLine ? std::optional(risk.firstSecretLine) : std::nullopt;
    const auto report = [&](const QString &code, std::optional<qsizetype> line, const QString &message,
                            const std::function<std::optional<QString>()> &mend = {}) {
        // When a repair returns text, the issue goes to `fixed` with that text instead of its
        // message. A repair that fails appends its own finding, and the issue's finding is then
        // added after it.
        if (fix && mend) {
            if (const std::optional<QString> done = mend()) {
                fixed.append({shown, code, line, *done});
                return;
            }
        }
        findings.append({shown, code, line, message});
    };
    // Adds the path to .gitignore. It serves both as the repair for an unignored file and as the
    // step after untracking.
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
                   // Templates are left out of .gitignore. ignore()'s result is dropped here, but
                   // a failure still records its own finding.
                   if (!risk.isTemplate)
                       ignore();
                   return tr("taken out of the index (still on disk); the history still holds it: change its secrets");
               })
                       : std::function<std::optional<QString>()>());
    }
    if (risk.gitCannotTell) {
        report(u"unknown-git-state"_s, std::nullopt, tr("cannot tell whether git would publish it: git cannot read its repository"));
    }
    // A template gets no repair, because its std::function is empty, so it is only reported.
    if (risk.notIgnored) {
        report(u"not-ignored"_s, std::nullopt,
               risk.holdsSecrets ? tr("not ignored by git and holds secrets in plain text: `git add -A` would stage it")
                                 : tr("not ignored by git: `git add -A` would stage it"),
               risk.isTemplate ? std::function<std::optional<QString>()>() : std::function<std::optional<QString>()>(ignore));
    }
    struct stat st;
    // stat supplies the mode for the message; if stat fails, no finding is made. The mode is shown
    // as four octal digits, so 0644 reads "0644". The repair sets it to 0600.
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
    // Only a document parsed from text has a source, with line numbers to report.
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
        // The limit is the largest value qsizetype can hold, so every line that was not taken is
        // reported.
        for (const EnvParser::LineNotTaken &line : EnvParser::linesNotTaken(*source, std::numeric_limits<qsizetype>::max()).lines)
            report(u"not-understood"_s, line.lineNumber, line.reason);
    }
}

// Returns false only when the folder does not exist, after printing why. When git cannot list what
// is staged, that becomes a finding and the check still counts as done.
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
    // Only files with an env-file name or a temporary-copy name are looked at. Their content is
    // the staged copy, not the file on disk.
    for (const GitState::Staged &file : staged.value().files) {
        const QString name = QFileInfo(file.path).fileName();
        if (!EnvProjectScanner::isEnvFileName(name) && !FileIO::isTemporaryName(Paths::encode(name)))
            continue;
        const Result<EnvDocument> document = EnvParser::parseUtf8(file.content);
        // A temporary copy of Kelvane's is a whole version of its file: committed, it publishes that.
        const bool copy = FileIO::isTemporaryName(Paths::encode(name));
        // A temporary copy is reported whatever it holds. Any other file is reported only when it
        // parses and holds plain-text secrets, at the line of its first such secret if one is
        // known.
        if (copy || (document && SecretRules::holdsPlaintextSecrets(document.value(), name))) {
            const QList<qsizetype> lines = document ? SecretRules::plaintextSecretLines(document.value()) : QList<qsizetype>();
            findings.append({base.relativeFilePath(file.path), copy ? u"leftover-copy"_s : u"tracked"_s,
                             lines.isEmpty() ? std::nullopt : std::optional(lines.first()),
                             copy ? tr("a temporary copy of an env file is staged") : tr("staged with secrets in plain text")});
        }
    }
    return true;
}

// Looks through `folders`, and through the paths in `alsoListed` whose names are temporary names.
// Each copy FileIO recognizes is removed when `fix` is set, and otherwise reported.
void DoctorChecks::checkLeftoverCopies(const QStringList &folders, const QStringList &alsoListed, const QDir &base, bool fix,
                                       QList<Finding> &findings, QList<Finding> &fixed)
{
    // `seen` holds encoded paths, so a copy that is both found in a folder and listed is handled
    // only once, when the two byte strings match.
    QSet<QByteArray> seen;
    const auto consider = [&](const QByteArray &path) {
        if (seen.contains(path) || !FileIO::isLeftoverCopy(path))
            return;
        seen.insert(path);
        const QString shown = base.relativeFilePath(Paths::decode(path));
        // A copy that could not be removed is reported as still present, with no separate error.
        if (fix && FileIO::removeLeftoverCopy(path))
            fixed.append({shown, u"leftover-copy"_s, std::nullopt, tr("removed")});
        else
            findings.append({shown, u"leftover-copy"_s, std::nullopt,
                             tr("a copy of an env file left by a save that was stopped: it holds the file's values")});
    };
    for (const QString &folder : folders) {
        const QByteArray encoded = Paths::encode(folder);
        // DT_UNKNOWN is accepted because some file systems do not give the entry type. The
        // listing's result is not checked, so a folder that cannot be read adds nothing.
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

namespace {

using EnvReaders::Reader;

// One key's line to rewrite: where it stands and what every reader is to read.
struct Rewrite {
    // value is what every reader is to read. spelling is the text written after "KEY=". span gives
    // byte offsets of the entry in the document's text. comment is the inline comment with its
    // blanks trimmed.
    QString key;
    QString value;
    QString spelling;
    EnvDocument::Span span;
    bool exported = false;
    QString comment;
    DoctorChecks::Finding finding; // what is reported when it cannot be made
    bool refers = false;           // the line may take from another key: it holds "$" or "`"
};

// What a program reading the file gets for each key: its last assignment.
QHash<QString, EnvReaders::Reading> readingsOf(const EnvReaders::FileReading &reading)
{
    // A later assignment of a key replaces an earlier one, so the last one counts.
    QHash<QString, EnvReaders::Reading> readings;
    for (const EnvReaders::Assignment &assignment : reading.assignments)
        readings.insert(assignment.key, assignment.reading);
    return readings;
}

// The keys `text` does not read as meant: those in `meant` some reader does not read as their
// value there, and the others any reader (or dotenv, which Kelvane reads as) reads otherwise than
// in `original`. Nothing when a reader refuses the text.
std::optional<QSet<QString>> misreadKeys(const QByteArray &original, const QByteArray &text, const QList<Reader> &readers,
                                         const QList<QHash<QString, EnvReaders::Reading>> &before,
                                         const QHash<QString, QString> &meant)
{
    QSet<QString> misread;
    // A key in `meant` must pass asMeant. Any other key must read exactly as it did before. A key
    // that disappears, or a meant key that is absent, is misread too.
    const auto compare = [&](const auto &was, const auto &is, const auto &asMeant) {
        for (auto it = is.cbegin(); it != is.cend(); ++it) {
            if (meant.contains(it.key()) ? !asMeant(it.value(), meant.value(it.key()))
                                         : !(was.contains(it.key()) && was.value(it.key()) == it.value()))
                misread.insert(it.key());
        }
        for (auto it = was.cbegin(); it != was.cend(); ++it) {
            if (!is.contains(it.key()))
                misread.insert(it.key());
        }
        for (auto it = meant.cbegin(); it != meant.cend(); ++it) {
            if (!is.contains(it.key()))
                misread.insert(it.key());
        }
    };
    // readers and before run in parallel: before[i] is what readers[i] read from the original
    // text.
    for (qsizetype i = 0; i < readers.size(); ++i) {
        const EnvReaders::FileReading after = EnvReaders::read(readers[i], text);
        if (after.rejected)
            return std::nullopt;
        // A meant key must read as a plain value equal to the meant text, with nothing in the
        // third field.
        compare(before[i], readingsOf(after), [](const EnvReaders::Reading &reading, const QString &value) {
            return reading == EnvReaders::Reading{EnvReaders::Outcome::value, value, {}};
        });
    }
    // For dotenv, the meant keys are dropped from the earlier reading and asMeant accepts
    // anything. A rewritten key then only has to be present, while every other key must keep its
    // value. For example, if rewriting A made dotenv lose B, B is misread.
    QHash<QString, QString> was = DotenvReading::parse(EnvSyntax::decoded(original));
    for (auto it = meant.cbegin(); it != meant.cend(); ++it)
        was.remove(it.key());
    compare(was, DotenvReading::parse(EnvSyntax::decoded(text)), [](const QString &, const QString &) { return true; });
    return misread;
}

// Trims only spaces and tabs, unlike QString::trimmed. "  note\t" gives "note".
QString blankTrimmed(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.sliced(from, to - from);
}

} // namespace

// Findings are per disputed key. When `fix` is set, `mended` pairs each repair with the finding it
// answers, and `text` is set only when at least one line changes.
DoctorChecks::Readings DoctorChecks::checkReadings(const QString &shown, const EnvDocument &document, const QList<Reader> &readers,
                                                   bool fix)
{
    Readings result;
    const QByteArray original = document.text().toByteArray();
    // The readers that take the file; one that refuses it is a finding of its own.
    QList<Reader> taking;
    QList<QHash<QString, EnvReaders::Reading>> before;
    // A reader that rejects the whole file becomes a finding and is left out of `taking`, so the
    // rewriting is checked only against readers that take the file. `before` is kept in step with
    // `taking`.
    for (const Reader reader : readers) {
        EnvReaders::FileReading reading = EnvReaders::read(reader, original);
        if (reading.rejected) {
            result.findings.append({shown, u"file-rejected"_s, std::nullopt,
                                    reading.rejection.isEmpty()
                                            ? tr("%1 refuses the whole file").arg(EnvReaders::idOf(reader))
                                            : tr("%1 refuses the whole file: %2").arg(EnvReaders::idOf(reader), reading.rejection)});
            continue;
        }
        taking << reader;
        before << readingsOf(reading);
    }
    // The differences are computed over every reader given, including any that rejected the file.
    const EnvReaders::Differences differences = EnvReaders::differences(original, readers);

    // The key's active entries of Kelvane's parse, and the line each starts on (from 1).
    QHash<QString, QList<qsizetype>> entriesOf;
    QList<qsizetype> lineNumbers;
    // This is needed only for repairs: each active key's entries and the line each starts on.
    if (fix && document.source()) {
        lineNumbers = EnvParser::entryLineNumbers(*document.source());
        for (qsizetype i = 0; i < document.parsedEntryCount(); ++i) {
            const EditableEnvEntry entry = document.parsedEntry(i);
            if (!entry.isCommentedOut)
                entriesOf[entry.key] << i;
        }
    }

    QList<Rewrite> rewrites;
    for (const EnvReaders::Difference &difference : differences.keys) {
        QList<Reader> firsts;
        // Each group of readers that agree is named by its first reader.
        for (const EnvReaders::Difference::Group &group : difference.groups) {
            if (!group.readers.isEmpty())
                firsts << group.readers.first();
        }
        const QString disagree =
                difference.cause.isEmpty()
                        ? tr("%1: %2 disagree").arg(difference.key, EnvReaders::namesOf(firsts))
                        : tr("%1: %2 disagree (%3)").arg(difference.key, EnvReaders::namesOf(firsts), difference.cause);
        // difference.line counts from 0, while findings count from 1.
        Finding finding{shown, u"read-differently"_s, difference.line + 1, disagree};
        if (!fix) {
            result.findings.append(finding);
            continue;
        }
        // A line that cannot be repaired keeps its finding, with the reason added after "; ".
        const auto notFixed = [&](const QString &why) {
            finding.message += u"; "_s + why;
            result.findings.append(finding);
        };
        // Only where the readers that read a value at all read the same one: the others read
        // nothing, or would run a command or take from the environment.
        QStringList values;
        for (const EnvReaders::Difference::Group &group : difference.groups) {
            if (group.reading.outcome == EnvReaders::Outcome::value && !values.contains(group.reading.value))
                values << group.reading.value;
        }
        if (values.size() > 1) {
            notFixed(tr("not fixed: the readers read different values; choose one in Kelvane"));
            continue;
        }
        if (values.isEmpty()) {
            notFixed(tr("not fixed: no reader reads a value to keep"));
            continue;
        }
        const EnvReaders::Spelling spelling = EnvReaders::spellingFor(values.first(), taking);
        if (!spelling.text) {
            notFixed(tr("not fixed: %1").arg(spelling.whyNot));
            continue;
        }
        const QList<qsizetype> entries = entriesOf.value(difference.key);
        if (entries.size() > 1) {
            notFixed(tr("not fixed: the key is set on more than one line; keep one"));
            continue;
        }
        // The program's own parse must have exactly one active entry for the key, starting on the
        // line the difference names.
        if (entries.isEmpty() || lineNumbers.value(entries.first()) != difference.line + 1) {
            notFixed(tr("not fixed: Kelvane does not read this line as the key's entry; edit it in Kelvane"));
            continue;
        }
        const EditableEnvEntry entry = document.parsedEntry(entries.first());
        if (entry.encryption.kind() != EncryptionState::Kind::plain) {
            notFixed(tr("not fixed: the value is encrypted; dotenvx writes it"));
            continue;
        }
        // refers is true when the value as written holds '$' or '`'.
        rewrites.append({difference.key, values.first(), *spelling.text, document.source()->spans[entries.first()], entry.isExported,
                         entry.inlineComment ? blankTrimmed(*entry.inlineComment) : QString(), finding,
                         entry.value.contains(u'$') || entry.value.contains(u'`')});
    }

    // Sorted by offset so that `rewritten` can copy the gaps between spans in a single forward
    // pass.
    std::sort(rewrites.begin(), rewrites.end(), [](const Rewrite &a, const Rewrite &b) { return a.span.start < b.span.start; });
    // The text with the lines of `chosen` rewritten, "export" kept where `exported` says.
    const auto rewritten = [&](const QList<Rewrite> &chosen, const QHash<QString, bool> &exported) {
        QByteArray text;
        qsizetype from = 0;
        for (const Rewrite &rewrite : chosen) {
            text += QByteArrayView(original).sliced(from, rewrite.span.start - from);
            text += ((exported.value(rewrite.key) ? u"export "_s : QString()) + rewrite.key + u'=' + rewrite.spelling
                     + (rewrite.comment.isEmpty() ? QString() : u"  # "_s + rewrite.comment))
                            .toUtf8();
            from = rewrite.span.start + rewrite.span.length;
        }
        text += QByteArrayView(original).sliced(from);
        return text;
    };
    const auto meantBy = [](const QList<Rewrite> &chosen) {
        QHash<QString, QString> meant;
        for (const Rewrite &rewrite : chosen)
            meant.insert(rewrite.key, rewrite.value);
        return meant;
    };
    const auto leave = [&](const Rewrite &rewrite) {
        Finding finding = rewrite.finding;
        finding.message += u"; "_s
                           + tr("not fixed: no rewriting of the line reads alike for every reader without changing another key; edit "
                                "it in Kelvane");
        result.findings.append(finding);
    };
    // All at once, leaving out each line that does not read as meant ("export" is dropped first,
    // where the line had it) until the rest all do: a large file is read again only a few times.
    QList<Rewrite> chosen = rewrites;
    QHash<QString, bool> exported;
    for (const Rewrite &rewrite : rewrites)
        exported.insert(rewrite.key, rewrite.exported);
    QByteArray text = original;
    // Each pass either stops or, for every misread key, first drops its "export" and then drops
    // its line, so the loop ends. Once every line is dropped, the text is the original again.
    while (!chosen.isEmpty()) {
        text = rewritten(chosen, exported);
        const QHash<QString, QString> meant = meantBy(chosen);
        const std::optional<QSet<QString>> misread = misreadKeys(original, text, taking, before, meant);
        if (misread && misread->isEmpty())
            break;
        // This tells whether only the rewritten keys themselves went wrong, and not some other
        // key, and whether every reader still accepted the text.
        const bool onlyTheirOwn = misread && std::all_of(misread->cbegin(), misread->cend(), [&](const QString &key) {
                                      return meant.contains(key);
                                  });
        if (!onlyTheirOwn) {
            // A rewritten line changes another key, or a reader refuses the text: one at a
            // time, keeping each with those kept before it.
            QList<Rewrite> kept;
            for (const Rewrite &rewrite : std::as_const(chosen)) {
                bool done = false;
                // A line without "export" is tried once. A line with it is tried with it, then
                // without.
                for (const bool withExport : {rewrite.exported, false}) {
                    exported.insert(rewrite.key, withExport);
                    const QList<Rewrite> trying = kept + QList<Rewrite>{rewrite};
                    const std::optional<QSet<QString>> wrong = misreadKeys(original, rewritten(trying, exported), taking, before,
                                                                           meantBy(trying));
                    done = wrong && wrong->isEmpty();
                    if (done || !rewrite.exported)
                        break;
                }
                if (done)
                    kept << rewrite;
                else
                    leave(rewrite);
            }
            chosen = kept;
            text = rewritten(chosen, exported);
            break;
        }
        // Going from the back keeps the indexes valid while entries are removed.
        for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
            const Rewrite &rewrite = chosen[i];
            if (!misread->contains(rewrite.key))
                continue;
            if (exported.value(rewrite.key)) {
                exported.insert(rewrite.key, false);
                continue;
            }
            leave(rewrite);
            chosen.removeAt(i);
        }
        if (chosen.isEmpty())
            text = original;
    }
    // A line that refers to another ("B=${A}") may read alike as it is once the others are
    // rewritten: it is then left as written, reference and all.
    const QHash<QString, QString> meant = meantBy(chosen);
    // `meant` still holds the key being tried, so its line as written must now read as the chosen
    // value. Lines that pass are reported as left as written, not as rewritten.
    for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
        if (!chosen[i].refers)
            continue;
        QList<Rewrite> without = chosen;
        without.removeAt(i);
        QByteArray asWritten = rewritten(without, exported);
        const std::optional<QSet<QString>> misread = misreadKeys(original, asWritten, taking, before, meant);
        if (!misread || !misread->isEmpty())
            continue;
        Finding mended{shown, u"read-differently"_s, chosen[i].finding.line,
                       tr("%1: left as written, which %2 now read alike").arg(chosen[i].key, EnvReaders::namesOf(taking))};
        result.mended.append({mended, chosen[i].finding});
        chosen = std::move(without);
        text = std::move(asWritten);
    }
    for (const Rewrite &rewrite : std::as_const(chosen)) {
        Finding mended{shown, u"read-differently"_s, rewrite.finding.line,
                       tr("%1: rewritten so that %2 read it alike").arg(rewrite.key, EnvReaders::namesOf(taking))};
        result.mended.append({mended, rewrite.finding});
    }
    // With nothing chosen, `text` stays unset and the file is left alone.
    if (!chosen.isEmpty())
        result.text = text;
    // In the order of the file, as the other findings are.
    const auto byLine = [](const Finding &a, const Finding &b) { return a.line.value_or(0) < b.line.value_or(0); };
    std::stable_sort(result.findings.begin(), result.findings.end(), byLine);
    std::stable_sort(result.mended.begin(), result.mended.end(),
                     [&](const auto &a, const auto &b) { return byLine(a.first, b.first); });
    return result;
}
