/*
 * Works out, for the open document, which keys the chosen readers read differently, and keeps one
 * `Mark` per key with its line range and a candidate spelling for each reader group. `update`
 * coalesces edits into one queued `run`. `run` clears the marks, computes them at once, or starts
 * `m_quiet`, whose timeout calls `runInBackground` on a one-thread pool. Each run captures
 * `m_generation`, and a result is applied only if no edit bumped the generation meanwhile. `apply`
 * rebuilds the key and line indexes that `markFor`, `detailFor`, `choicesFor`, `cannotAgreeFor`,
 * `mean` and `nextLine` read. `mean` rewrites the key's lines in the current text.
 */
#include "ReadingMarks.h"

#include "document/EnvRenderer.h"
#include "document/SecretRules.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;
using EnvReaders::Outcome;
using EnvReaders::Reader;

namespace {

// A value in a one-line text: its line breaks shown, a long one cut short.
QString oneLine(const QString &value)
{
    // The limit counts the ellipsis: a 100-character value becomes 79 characters plus one
    // ellipsis, 80 in all.
    constexpr qsizetype longest = 80;
    QString line = value;
    // `\r\n` is replaced first so that a CRLF pair becomes one arrow, not two.
    line.replace(u"\r\n"_s, u"\u21b5"_s).replace(u'\n', u'\u21b5').replace(u'\r', u'\u21b5');
    if (line.size() > longest)
        line = line.left(longest - 1) + u'\u2026';
    return line;
}

bool isEncrypted(const EnvReaders::Difference &difference)
{
    // An encrypted value is recognised by its prefix in any group's reading.
    return std::any_of(difference.groups.cbegin(), difference.groups.cend(),
                       [](const auto &group) { return group.reading.value.startsWith(u"encrypted:"_s); });
}

// The lines of a text, each with its line ending.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        // A last line without `\n` runs to the end of the text. Joining the pieces gives back the
        // exact bytes, endings included.
        const qsizetype next = end < 0 ? text.size() : end + 1;
        lines.append(text.sliced(start, next - start));
        start = next;
    }
    return lines;
}

QByteArray endingOf(const QByteArray &line)
{
    if (line.endsWith("\r\n"))
        return "\r\n";
    // An empty result means the line was the text's last one and had no ending.
    return line.endsWith('\n') ? "\n" : "";
}

bool allRead(const QByteArray &line, const QString &key, const QString &value, const QList<Reader> &readers)
{
    // A reader counts only if it yields a plain value that is equal to `value`.
    // `dependsOnEnvironment` or any other outcome makes the whole check fail.
    return std::all_of(readers.cbegin(), readers.cend(), [&](Reader reader) {
        const EnvReaders::Reading reading = EnvReaders::read(reader, line).valueOf(key);
        return reading.outcome == Outcome::value && reading.value == value;
    });
}

} // namespace

ReadingMarks::ReadingMarks(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace))
{
    // A single thread keeps background computations from running at the same time; `m_running`
    // enforces the same rule.
    m_pool.setMaxThreadCount(1);
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietTime);
    connect(&m_quiet, &QTimer::timeout, this, &ReadingMarks::runInBackground);
}

ReadingMarks::~ReadingMarks()
{
    // Waits until no worker is still computing from this object's state. A result it posted is
    // dropped by Qt along with this object.
    m_pool.waitForDone();
}

QString ReadingMarks::markFor(const QString &key) const
{
    const Mark *mark = markOf(key);
    if (!mark)
        return {};
    // The readers that part from the first group (dotenv's, when chosen: how Kelvane reads).
    QList<Reader> others;
    // Groups after the first are joined into one list. With groups {A,B}, {C} and {D}, the text
    // names C and D and uses the plural form.
    for (qsizetype group = 1; group < mark->difference.groups.size(); ++group)
        others += mark->difference.groups[group].readers;
    return others.size() == 1 ? tr("%1 reads this differently").arg(EnvReaders::namesOf(others))
                              : tr("%1 read this differently").arg(EnvReaders::namesOf(others));
}

QString ReadingMarks::detailFor(const QString &key) const
{
    const Mark *mark = markOf(key);
    if (!mark)
        return {};
    QStringList lines;
    for (const EnvReaders::Difference::Group &group : mark->difference.groups) {
        const QString names = EnvReaders::namesOf(group.readers);
        const bool one = group.readers.size() == 1;
        const EnvReaders::Reading &reading = group.reading;
        QString line;
        switch (reading.outcome) {
        case Outcome::value:
            // The value goes through `shown`, so it is masked under Hide Values and kept to one
            // line.
            line = (one ? tr("%1 reads `%2`") : tr("%1 read `%2`")).arg(names, shown(*mark, reading.value));
            break;
        case Outcome::notSet:
            line = (one ? tr("%1 does not set it") : tr("%1 do not set it")).arg(names);
            break;
        case Outcome::fileRejected:
            line = (one ? tr("%1 refuses the whole file") : tr("%1 refuse the whole file")).arg(names);
            break;
        case Outcome::dependsOnEnvironment:
            line = (one ? tr("%1 takes part of it from the environment (`%2` when that is empty)")
                        : tr("%1 take part of it from the environment (`%2` when that is empty)"))
                           .arg(names, shown(*mark, reading.value));
            break;
        case Outcome::runsCommand:
            line = (one ? tr("%1 runs a command to read it") : tr("%1 run a command to read it")).arg(names);
            break;
        }
        // A reader's reason is appended after a colon, with any quoted file excerpt masked by
        // `shownWhy`.
        if (!reading.why.isEmpty())
            line = tr("%1: %2").arg(line, shownWhy(reading.why));
        lines.append(line);
    }
    // Groups that cannot be written for every reader add their reasons as extra lines.
    if (const QString cannot = cannotAgreeFor(key); !cannot.isEmpty())
        lines.append(cannot);
    return lines.join(u'\n');
}

QStringList ReadingMarks::choicesFor(const QString &key) const
{
    const Mark *mark = markOf(key);
    QStringList choices;
    if (!mark)
        return choices;
    // `spellings` runs parallel to `groups`. Only groups with a spelling give a choice, so choice
    // numbers skip the other groups; `mean` counts them the same way.
    for (qsizetype group = 0; group < mark->difference.groups.size(); ++group) {
        if (mark->spellings[group].text)
            choices.append(tr("Mean `%1`").arg(shown(*mark, mark->difference.groups[group].reading.value)));
    }
    return choices;
}

QString ReadingMarks::cannotAgreeFor(const QString &key) const
{
    const Mark *mark = markOf(key);
    if (!mark)
        return {};
    QStringList reasons;
    for (qsizetype group = 0; group < mark->difference.groups.size(); ++group) {
        const EnvReaders::Reading &reading = mark->difference.groups[group].reading;
        const EnvReaders::Spelling &spelling = mark->spellings[group];
        // Only a plain value without a spelling needs a reason. `compute` also clears the spelling
        // of a duplicate value, so that value can appear here.
        if (reading.outcome != Outcome::value || spelling.text)
            continue;
        const QString reason =
                spelling.whyNot.isEmpty()
                        ? tr("No spelling makes %1 all read `%2`.").arg(EnvReaders::namesOf(m_readers), shown(*mark, reading.value))
                        : spelling.whyNot;
        // Two groups can have the same reason; it is listed once.
        if (!reasons.contains(reason))
            reasons.append(reason);
    }
    return reasons.join(u'\n');
}

bool ReadingMarks::mean(const QString &key, int choice)
{
    const Mark *mark = markOf(key);
    if (!mark || choice < 0 || !m_workspace.hasOpenFile())
        return false;
    QString value;
    QString spelling;
    // `index` counts only groups with a spelling. With spellings at groups 0 and 2, choice 1
    // selects group 2.
    int index = 0;
    for (qsizetype group = 0; group < mark->difference.groups.size(); ++group) {
        if (!mark->spellings[group].text)
            continue;
        if (index++ == choice) {
            value = mark->difference.groups[group].reading.value;
            spelling = *mark->spellings[group].text;
            break;
        }
    }
    // The choice was past the last spelled group. For example, with two choices, choice 2 leaves
    // `index` at 2.
    if (index <= choice)
        return false;
    const QList<Reader> readers = m_readers;

    // Where the key's value is in the text as it is now (the marks may be a run behind it).
    const EnvDocument document = m_workspace.document();
    const QByteArray text = EnvRenderer::renderUtf8(document);
    const EnvReaders::FileReading asRead = EnvReaders::read(Reader::dotenv, text);
    const EnvReaders::Assignment *assignment = nullptr;
    // There is no `break`, so when the key is assigned twice the last assignment is rewritten,
    // which is the one dotenv ends up with.
    for (const EnvReaders::Assignment &each : asRead.assignments) {
        if (each.key == key)
            assignment = &each;
    }
    QList<QByteArray> lines = linesOf(text);
    // Line numbers from the fresh reading have to fit the text just rendered; otherwise the edit
    // is refused.
    if (!assignment || assignment->line < 0 || assignment->lastLine >= lines.size() || assignment->lastLine < assignment->line)
        return false;

    // The line keeps its indent, `export` and the key as written; a byte-order mark stays first.
    const QByteArray first = lines[assignment->line];
    qsizetype start = 0;
    QByteArray lead;
    // `start` starts past the byte-order mark, so `lead = first.left(start)` includes the mark
    // along with the indent.
    if (assignment->line == 0 && first.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < first.size() && (first[start] == ' ' || first[start] == '\t'))
        ++start;
    lead = first.left(start);
    // Both spellings of `export` become `export ` followed by a space.
    if (first.sliced(start).startsWith("export ") || first.sliced(start).startsWith("export\t"))
        lead += "export ";
    QByteArray written = lead + key.toUtf8() + '=' + spelling.toUtf8();

    // A comment the line had stays with it, unless it was part of the value meant: on the line
    // when every chosen reader still reads the value so, else on a line of its own above.
    QByteArray commentAbove;
    std::optional<QString> comment;
    // The document's inline comment is preferred, taken from the last entry with the key that is
    // not commented out.
    for (const EditableEnvEntry &entry : document.entryList()) {
        if (!entry.isCommentedOut && entry.key == key)
            comment = entry.inlineComment;
    }
    // dotenv ends an unquoted value at any "#": what follows it is a comment to Kelvane too.
    if ((!comment || comment->trimmed().isEmpty()) && assignment->line == assignment->lastLine) {
        const QString original = QString::fromUtf8(first);
        const qsizetype equals = original.indexOf(u'=');
        const QString valueText = equals < 0 ? QString() : original.sliced(equals + 1).trimmed();
        const qsizetype hash = equals < 0 ? -1 : original.indexOf(u'#', equals + 1);
        // A quoted value can hold `#`, so the fallback applies only to an unquoted value. For
        // `PASS=abc#def`, the comment is `def`.
        if (hash > equals && !valueText.startsWith(u'"') && !valueText.startsWith(u'\'') && !valueText.startsWith(u'`'))
            comment = original.sliced(hash + 1);
    }
    // When the meant value contains the comment text, as when meaning `abc#def`, the `#def`
    // belongs to the value and is not kept as a comment.
    if (comment && !comment->trimmed().isEmpty() && !value.contains(comment->trimmed())) {
        const QByteArray withComment = written + "  # " + comment->trimmed().toUtf8();
        // The comment stays on the line only if every chosen reader, reading the new line on its
        // own, still gets `value`.
        if (allRead(withComment + '\n', key, value, readers))
            written = withComment;
        else
            commentAbove = lead.left(start) + "# " + comment->trimmed().toUtf8();
    }
    const QByteArray ending = endingOf(lines[assignment->lastLine]);
    // On a last line with no ending, the comment line above still needs a line break, so it uses
    // the document's own line ending.
    const QByteArray newline = ending.isEmpty() ? QByteArray(document.lineEnding().toByteArray()) : ending;
    QByteArray replacement = (commentAbove.isEmpty() ? QByteArray() : commentAbove + newline) + written + ending;
    if (assignment->line == 0 && first.startsWith("\xEF\xBB\xBF") && !replacement.startsWith("\xEF\xBB\xBF"))
        replacement.prepend("\xEF\xBB\xBF");
    // A value spread over several lines is replaced by the single rewritten line. `join()` adds no
    // separator, because each piece keeps its ending.
    lines.remove(assignment->line, assignment->lastLine - assignment->line + 1);
    lines.insert(assignment->line, replacement);
    return m_workspace.replaceText(lines.join());
}

QString ReadingMarks::detailAtLine(int line) const
{
    const auto found = m_byLine.constFind(line);
    // `m_byLine` covers every line of a marked entry, so any of its lines finds the key.
    return found == m_byLine.cend() ? QString() : detailFor(m_marks[*found].difference.key);
}

int ReadingMarks::nextLine(int line, bool forward) const
{
    // Each marked entry is one stop, at its first line.
    if (m_marks.isEmpty())
        return -1;
    if (forward) {
        for (const Mark &mark : m_marks) {
            // Forward, the result is the first mark in list order that starts after `line`. When
            // none does, the search wraps to the first mark's line.
            if (mark.difference.line > line)
                return int(mark.difference.line);
        }
        return int(m_marks.constFirst().difference.line);
    }
    // Backward, the search runs from the end of the list and wraps to the last mark's line.
    for (auto it = m_marks.crbegin(); it != m_marks.crend(); ++it) {
        if (it->difference.line < line)
            return int(it->difference.line);
    }
    return int(m_marks.constLast().difference.line);
}

void ReadingMarks::update()
{
    if (m_updateDue)
        return;
    // Several signals of one edit make one run, once the edit is done.
    m_updateDue = true;
    // The queued call runs once control returns to the event loop, so every signal of one edit has
    // arrived by then.
    QMetaObject::invokeMethod(this, &ReadingMarks::run, Qt::QueuedConnection);
}

void ReadingMarks::run()
{
    m_updateDue = false;
    const QList<Reader> readers = m_workspace.readers();
    if (!m_workspace.hasOpenFile() || readers.size() < 2) {
        // Bumping the generation discards any background result still on its way.
        ++m_generation;
        m_quiet.stop();
        m_readers = readers;
        apply({});
        return;
    }
    // A text being parsed in the background is put in place by then: the marks follow it.
    if (m_workspace.isParsing && m_workspace.isParsing())
        return;
    const EnvDocument document = m_workspace.document();
    ++m_generation; // a run started before this edit is of no use any more
    // For an oversized text, the existing marks are cleared rather than left describing an older
    // text.
    if (document.text().size() > largestText) {
        m_quiet.stop();
        m_readers = readers;
        apply({});
        return;
    }
    if (document.entryCount() < backgroundEntries) {
        m_quiet.stop();
        m_readers = readers;
        apply(compute(document, readers, m_workspace.isKeysFile()));
        return;
    }
    // A large file is read again once the typing pauses: each run is tens of milliseconds a
    // reader that would compete with the keystrokes for the processor.
    m_quiet.start();
    tellBusy();
}

void ReadingMarks::runInBackground()
{
    // `m_runAgain` is checked when the running computation reports back, and that call then starts
    // a new run on the latest document.
    if (m_running > 0) {
        // One run at a time: the one after it takes the newest document.
        m_runAgain = true;
        return;
    }
    const QList<Reader> readers = m_workspace.readers();
    if (!m_workspace.hasOpenFile() || readers.size() < 2 || (m_workspace.isParsing && m_workspace.isParsing())) {
        // The conditions that `run` treats specially are left to `run`, through the usual
        // coalesced update.
        update(); // the document or the choice changed meanwhile: its own run follows
        return;
    }
    const EnvDocument document = m_workspace.document();
    const bool keysFile = m_workspace.isKeysFile();
    const quint64 generation = m_generation;
    ++m_running;
    // Everything the worker needs is captured by value. `compute` is static, so the worker touches
    // no member.
    m_pool.start([this, document, readers, keysFile, generation] {
        Result result = compute(document, readers, keysFile);
        QMetaObject::invokeMethod(
                this,
                [this, readers, generation, result = std::move(result)]() mutable {
                    // The count drops before the rerun check, so `runInBackground` is not blocked
                    // by the run that has just ended.
                    --m_running;
                    if (m_runAgain) {
                        m_runAgain = false;
                        runInBackground();
                    }
                    if (generation == m_generation) {
                        m_readers = readers;
                        apply(std::move(result));
                    } else {
                        // A stale result is thrown away. `busy` may have just turned false, and
                        // this tells the window.
                        tellBusy();
                    }
                },
                Qt::QueuedConnection);
    });
}

void ReadingMarks::fileChanged()
{
    // The marks of the file shown before are no marks of this one.
    ++m_generation;
    m_quiet.stop();
    apply({});
    update();
}

void ReadingMarks::maskingChanged()
{
    // With no marks, no shown text depends on masking, so nothing is emitted.
    if (!m_marks.isEmpty()) {
        emit changed();
        emit marksChanged();
    }
}

ReadingMarks::Result ReadingMarks::compute(const EnvDocument &document, const QList<Reader> &readers, bool keysFile)
{
    Result result;
    if (readers.size() < 2)
        return result;
    const QByteArray text = EnvRenderer::renderUtf8(document);
    EnvReaders::Differences differences = EnvReaders::differences(text, readers);
    result.fileProblem = differences.fileProblem;
    if (differences.keys.isEmpty())
        return result;
    // Where each of the keys' values ends, as Kelvane reads the file.
    QHash<qsizetype, qsizetype> lastLines;
    // Keyed by each assignment's first line, so `compute` can find where a difference's value
    // ends.
    for (const EnvReaders::Assignment &assignment : EnvReaders::read(Reader::dotenv, text).assignments)
        lastLines.insert(assignment.line, assignment.lastLine);
    for (EnvReaders::Difference &difference : differences.keys) {
        // A private key is never shown, and an encrypted value is dotenvx's to read.
        if (keysFile || EditableEnvEntry::isDotenvxPrivateKeyName(difference.key) || isEncrypted(difference))
            continue;
        Mark mark;
        // `max` keeps `lastLine` from falling before the first line when dotenv has no assignment
        // starting there.
        mark.lastLine = std::max(difference.line, lastLines.value(difference.line, difference.line));
        for (const EnvReaders::Difference::Group &group : difference.groups) {
            if (group.reading.outcome == Outcome::value)
                mark.spellings.append(EnvReaders::spellingFor(group.reading.value, readers));
            else
                mark.spellings.append(EnvReaders::Spelling());
        }
        // Each value once among the choices.
        for (qsizetype group = 0; group < difference.groups.size(); ++group) {
            // A later group whose value equals an earlier spelled value loses its own spelling, so
            // `choicesFor` offers the value once.
            for (qsizetype before = 0; before < group; ++before) {
                if (mark.spellings[before].text && difference.groups[before].reading.value == difference.groups[group].reading.value
                    && difference.groups[before].reading.outcome == Outcome::value)
                    mark.spellings[group].text.reset();
            }
        }
        mark.difference = std::move(difference);
        result.marks.append(std::move(mark));
    }
    return result;
}

void ReadingMarks::tellBusy()
{
    // `m_toldBusy` holds what was last told, so `changed` is emitted only when `busy` flips.
    if (busy() != m_toldBusy) {
        m_toldBusy = busy();
        emit changed();
    }
}

bool ReadingMarks::sameMarks(const QList<Mark> &a, const QList<Mark> &b)
{
    const auto sameGroup = [](const EnvReaders::Difference::Group &x, const EnvReaders::Difference::Group &y) {
        // Group readers, readings and their reasons are all compared, so a change in a reason
        // alone still counts as new marks.
        return x.readers == y.readers && x.reading == y.reading && x.reading.why == y.reading.why;
    };
    const auto sameSpelling = [](const EnvReaders::Spelling &x, const EnvReaders::Spelling &y) {
        return x.text == y.text && x.whyNot == y.whyNot;
    };
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [&](const Mark &x, const Mark &y) {
        return x.difference.key == y.difference.key && x.difference.line == y.difference.line && x.lastLine == y.lastLine
               && x.difference.cause == y.difference.cause
               && std::equal(x.difference.groups.cbegin(), x.difference.groups.cend(), y.difference.groups.cbegin(),
                             y.difference.groups.cend(), sameGroup)
               && std::equal(x.spellings.cbegin(), x.spellings.cend(), y.spellings.cbegin(), y.spellings.cend(), sameSpelling);
    });
}

void ReadingMarks::apply(Result result)
{
    // The same marks again (an edit elsewhere in the file) tell the window nothing.
    if (result.fileProblem == m_fileProblem && sameMarks(result.marks, m_marks)) {
        tellBusy();
        return;
    }
    const bool hadMarks = !m_marks.isEmpty();
    m_marks = std::move(result.marks);
    m_fileProblem = result.fileProblem;
    m_byKey.clear();
    m_byLine.clear();
    m_lines.clear();
    for (qsizetype index = 0; index < m_marks.size(); ++index) {
        const Mark &mark = m_marks[index];
        m_byKey.insert(mark.difference.key, index);
        for (qsizetype line = mark.difference.line; line <= mark.lastLine; ++line) {
            m_byLine.insert(int(line), index);
            m_lines.append(int(line));
        }
    }
    m_toldBusy = busy();
    emit changed();
    // `marksChanged` is skipped only when the marks were empty before and are empty still.
    if (hadMarks || !m_marks.isEmpty())
        emit marksChanged();
}

const ReadingMarks::Mark *ReadingMarks::markOf(const QString &key) const
{
    const auto found = m_byKey.constFind(key);
    // The index is valid only until the next `apply` replaces `m_marks`.
    return found == m_byKey.cend() ? nullptr : &m_marks[*found];
}

QString ReadingMarks::shown(const Mark &, const QString &value) const
{
    if (m_workspace.hideValues())
        return SecretRules::mask.toString();
    return oneLine(value);
}

QString ReadingMarks::fileProblem() const
{
    return shownWhy(m_fileProblem);
}

QString ReadingMarks::shownWhy(const QString &why) const
{
    // A reason may quote a piece of the file ("world" where a command should start): hidden too.
    if (!m_workspace.hideValues())
        return why;
    static const QRegularExpression quoted(u"\"[^\"]*\""_s);
    // Every double-quoted run is masked, for example `expected "world"` becomes `expected "`
    // followed by the mask and a closing `"`.
    QString shown = why;
    return shown.replace(quoted, u"\"%1\""_s.arg(SecretRules::mask));
}
