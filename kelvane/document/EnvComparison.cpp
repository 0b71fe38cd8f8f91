#include "EnvComparison.h"

#include "CharacterClasses.h"
#include "EnvParser.h"
#include "EnvRenderer.h"
#include "EnvSyntax.h"
#include "ValueFreeCopy.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The title of the section each parsed entry belongs to ("" for none), as the document's sections
// have it: a section is closed by a blank line and by a comment after its entries, and takes the
// first comment line above it as its title.
QList<QString> sectionTitlesByEntry(const EnvDocument &document)
{
    QList<QString> titles;
    const EnvSource *source = document.source();
    if (!source)
        return titles;
    titles.reserve(source->spans.size());
    const QByteArrayView text(source->text);
    std::optional<QByteArrayView> firstComment;
    bool open = false;
    QString title;
    EnvSyntax::forEachLine(text, source->bodyStart, source->spans, [&](const EnvSyntax::Line &line, qsizetype index) {
        if (index >= 0) {
            if (!open) {
                title = firstComment ? EnvSyntax::decoded(EnvSyntax::trimmedBlank(firstComment->sliced(1))) : QString();
                open = true;
            }
            titles.append(title);
            return;
        }
        const QByteArrayView t = EnvSyntax::trimmedBlank(text.sliced(line.start, line.end - line.start));
        if (t.isEmpty()) {
            open = false;
            firstComment.reset();
        } else if (t.startsWith('#') && !t.startsWith("#/")) {
            if (open) {
                open = false;
                firstComment.reset();
            }
            if (!firstComment)
                firstComment = t;
        }
    });
    return titles;
}

// What one entry says of its key, read from the file's bytes (or from an edited entry).
struct Fact {
    QByteArrayView key;
    bool isCommentedOut = false;
    bool isEncrypted = false;
    QByteArrayView value; // what the value means: without white space around and one pair of quotes
    qsizetype parsedIndex = -1;
};

// Characters, not bytes: a UTF-8 sequence counts once.
qsizetype characterCount(QByteArrayView utf8)
{
    return std::count_if(utf8.cbegin(), utf8.cend(), [](char c) { return (uchar(c) & 0xC0) != 0x80; });
}

// The facts of every entry of a document, in order; edited entries keep their bytes in `kept`.
QList<Fact> factsOf(const EnvDocument &document, QList<QByteArray> &kept)
{
    const EntryList entries = document.entryList();
    const EnvSource *source = entries.source();
    QList<Fact> facts;
    facts.reserve(entries.size());
    for (qsizetype row = 0; row < entries.size(); ++row) {
        Fact fact;
        if (const qsizetype index = entries.parsedIndexAt(row); index >= 0 && source) {
            const QByteArrayView bytes(source->text);
            const std::optional<EnvSyntax::Entry> found = EnvSyntax::entryAt(bytes,
                                                                             EnvSyntax::lineAt(bytes, source->spans[index].start));
            if (!found)
                continue;
            fact.key = bytes.sliced(found->keyStart, found->keyLength);
            fact.parsedIndex = index;
            fact.isCommentedOut = found->isCommentedOut;
            const QByteArrayView value = bytes.sliced(found->valueStart, found->valueLength);
            fact.isEncrypted = value.contains("encrypted:") && EnvParser::isEncryptedValue(EnvSyntax::decoded(value));
            fact.value = EnvSyntax::valueMeaning(value);
        } else {
            const EditableEnvEntry entry = entries.at(row);
            kept.append(CharacterClasses::trimmedBlankAndNewline(entry.key).toUtf8());
            fact.key = kept.last();
            fact.isCommentedOut = entry.isCommentedOut;
            fact.isEncrypted = entry.encryption.storedCiphertext().has_value();
            kept.append(entry.value.toUtf8());
            fact.value = EnvSyntax::valueMeaning(kept.last());
        }
        if (!fact.key.isEmpty())
            facts.append(fact);
    }
    return facts;
}

QString sectionTitleText(const QString &line)
{
    QStringView t = CharacterClasses::trimmedBlankAndNewline(line);
    if (t.startsWith(u'#'))
        t = t.sliced(1);
    return CharacterClasses::trimmedBlankAndNewline(t).toString();
}

// Where each entry of a parsed text stands, and the comment lines directly above it.
struct Placed {
    QString key;
    bool isCommentedOut = false;
    EnvSyntax::Line line;     // its (last) line and where the next begins
    QStringList commentLines; // directly above, as written
    bool blankBefore = false; // a blank line stands directly above it (and its comments)
    // Its comment lines stand apart (after a blank line, a banner or nothing) and head its
    // section; comment lines right below another entry are a note on this one.
    bool headed = false;
    QString sectionTitle;
    bool firstOfSection = false;
    bool insideValue = false; // a line dotenv reads as part of another entry's value: no entry
};

QList<Placed> placedEntries(const EnvDocument &document)
{
    QList<Placed> placed;
    const EnvSource *source = document.source();
    if (!source)
        return placed;
    const QByteArrayView text(source->text);
    QStringList comments;
    bool blankAboveComments = false;
    bool commentsApart = false; // the line above the comments is blank, a banner, or none
    bool previousBlank = false;
    bool previousApart = true; // the line before is blank, a banner, or none
    bool sawLine = false;
    QString pendingTitle; // the first comment of the block that heads the next entries
    bool sectionOpen = false;
    const QSet<qsizetype> continuation = ValueFreeCopy::continuationLineStarts(text);
    EnvSyntax::forEachLine(text, source->bodyStart, source->spans, [&](const EnvSyntax::Line &line, qsizetype index) {
        const QByteArrayView content = text.sliced(line.start, line.end - line.start);
        const QByteArrayView trimmed = EnvSyntax::trimmedBlank(content);
        if (continuation.contains(line.start)) {
            // Part of a value, whatever it looks like: neither a comment above the next entry
            // nor an entry of its own.
            if (index >= 0) {
                Placed p;
                p.key = document.parsedEntry(index).key;
                p.line = line;
                p.insideValue = true;
                placed.append(std::move(p));
            }
            comments.clear();
            previousBlank = false;
            previousApart = false;
            sawLine = true;
            return;
        }
        if (index >= 0) {
            const EditableEnvEntry entry = document.parsedEntry(index);
            Placed p;
            p.key = entry.key;
            p.isCommentedOut = entry.isCommentedOut;
            p.line = line;
            p.commentLines = std::exchange(comments, {});
            p.blankBefore = p.commentLines.isEmpty() ? previousBlank && sawLine : blankAboveComments;
            p.headed = !p.commentLines.isEmpty() && commentsApart;
            if (!sectionOpen) {
                p.firstOfSection = true;
                p.sectionTitle = p.commentLines.isEmpty() ? QString() : sectionTitleText(p.commentLines.first());
                pendingTitle = p.sectionTitle;
                sectionOpen = true;
            } else {
                p.sectionTitle = pendingTitle;
            }
            placed.append(std::move(p));
            previousBlank = false;
            previousApart = false;
        } else if (trimmed.isEmpty()) {
            comments.clear();
            previousBlank = true;
            previousApart = true;
            sectionOpen = false; // a blank line closes a section
        } else if (trimmed.startsWith('#') && !trimmed.startsWith("#/")) {
            if (comments.isEmpty()) {
                blankAboveComments = previousBlank && sawLine;
                commentsApart = previousApart;
            }
            if (sectionOpen && !placed.isEmpty() && comments.isEmpty())
                sectionOpen = false; // a comment after a section's entries closes it
            comments.append(EnvSyntax::decoded(content));
            previousBlank = false;
            previousApart = false;
        } else {
            comments.clear();
            previousBlank = false;
            previousApart = trimmed.startsWith("#/"); // a banner (dotenvx's) heads nothing itself
        }
        sawLine = true;
    });
    return placed;
}

} // namespace

EnvComparison::LengthClass EnvComparison::lengthClassOf(qsizetype length)
{
    if (length <= 0)
        return LengthClass::none;
    if (length < 8)
        return LengthClass::shortValue;
    return length < 32 ? LengthClass::mediumValue : LengthClass::longValue;
}

QList<EnvComparison::Row> EnvComparison::compare(const QList<EnvDocument> &documents)
{
    const qsizetype fileCount = documents.size();
    QList<Row> rows;
    QHash<QByteArray, qsizetype> rowOf; // looked up with views of the files' bytes
    struct Held {
        KeyState state = KeyState::missing;
        QByteArrayView value;
    };
    QList<Held> held; // row * fileCount + file
    // What each file says, read on two threads when there is much to read.
    QList<QList<Fact>> factsByFile(fileCount);
    QList<QList<QString>> titlesByFile(fileCount);
    QList<QList<QByteArray>> kept(fileCount);
    const auto read = [&](qsizetype first, qsizetype step) {
        for (qsizetype file = first; file < fileCount; file += step) {
            factsByFile[file] = factsOf(documents[file], kept[file]);
            titlesByFile[file] = sectionTitlesByEntry(documents[file]);
        }
    };
    const qsizetype entryCount = std::accumulate(documents.cbegin(), documents.cend(), qsizetype(0),
                                                 [](qsizetype n, const EnvDocument &d) { return n + d.entryCount(); });
    if (fileCount > 1 && entryCount > 20000 && std::thread::hardware_concurrency() > 1) {
        std::thread helper(read, 1, 2);
        read(0, 2);
        helper.join();
    } else {
        read(0, 1);
    }
    for (qsizetype file = 0; file < fileCount; ++file) {
        const QList<Fact> &facts = factsByFile[file];
        const QList<QString> &titles = titlesByFile[file];
        rowOf.reserve(rowOf.size() + facts.size());
        for (const Fact &fact : facts) {
            auto found = rowOf.constFind(QByteArray::fromRawData(fact.key.data(), fact.key.size()));
            qsizetype row;
            if (found == rowOf.cend()) {
                row = rows.size();
                rowOf.insert(fact.key.toByteArray(), row);
                // The section of the entry in the file that has the key first.
                const bool titled = fact.parsedIndex >= 0 && fact.parsedIndex < titles.size();
                rows.append({EnvSyntax::decoded(fact.key), titled ? titles[fact.parsedIndex] : QString(), {}, false, false});
                held.resize(held.size() + fileCount);
            } else {
                row = *found;
            }
            Held &h = held[row * fileCount + file];
            if (fact.isCommentedOut) {
                if (h.state == KeyState::missing)
                    h.state = KeyState::commentedOut;
                continue;
            }
            // The last active entry is the one read.
            h.state = fact.isEncrypted ? KeyState::encrypted : fact.value.isEmpty() ? KeyState::empty : KeyState::set;
            h.value = fact.value;
        }
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Row &row = rows[r];
        row.cells.resize(fileCount);
        QVarLengthArray<QByteArrayView, 16> values;
        bool anyActive = false;
        bool anyInactive = false;
        for (qsizetype file = 0; file < fileCount; ++file) {
            const Held &h = held[r * fileCount + file];
            Cell &cell = row.cells[file];
            cell.state = h.state;
            const bool active = h.state != KeyState::missing && h.state != KeyState::commentedOut;
            anyActive |= active;
            anyInactive |= !active;
            if (h.state == KeyState::set) {
                cell.length = lengthClassOf(characterCount(h.value));
                qsizetype group = std::find(values.cbegin(), values.cend(), h.value) - values.cbegin();
                if (group == values.size())
                    values.append(h.value);
                cell.valueGroup = qint8(qMin<qsizetype>(group, 127));
            }
            if (file > 0 && cell.state != row.cells[0].state)
                row.differs = true;
        }
        row.differs |= values.size() > 1;
        row.lacking = anyActive && anyInactive;
    }
    return rows;
}

QList<EnvComparison::Lack> EnvComparison::lacks(const QList<Row> &rows, qsizetype fileCount)
{
    QList<Lack> result(fileCount);
    for (const Row &row : rows) {
        if (!row.lacking)
            continue;
        for (qsizetype file = 0; file < fileCount; ++file) {
            // Active in another file: the row lacks somewhere, so some file has it active.
            const KeyState state = row.cells[file].state;
            bool activeElsewhere = false;
            for (qsizetype other = 0; other < fileCount && !activeElsewhere; ++other) {
                const KeyState s = row.cells[other].state;
                activeElsewhere = other != file && s != KeyState::missing && s != KeyState::commentedOut;
            }
            if (!activeElsewhere)
                continue;
            if (state == KeyState::missing)
                result[file].missing.append(row.key);
            else if (state == KeyState::commentedOut)
                result[file].inactive.append(row.key);
        }
    }
    return result;
}

QList<EnvComparison::Addition> EnvComparison::additions(const EnvDocument &target, const EnvDocument &templateDocument)
{
    QSet<QString> inTarget;
    const EntryList targetEntries = target.entryList();
    const QList<Placed> targetPlaced = placedEntries(target);
    for (qsizetype i = 0; i < targetEntries.size(); ++i) {
        const qsizetype index = targetEntries.parsedIndexAt(i);
        if (index >= 0 && index < targetPlaced.size() && targetPlaced[index].insideValue)
            continue;
        inTarget.insert(CharacterClasses::trimmedBlankAndNewline(targetEntries.at(i).key).toString());
    }
    QList<Addition> result;
    QHash<QString, qsizetype> indexOf;
    const QList<Placed> placed = placedEntries(templateDocument);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        if (p.isCommentedOut || p.insideValue || p.key.isEmpty() || inTarget.contains(p.key))
            continue;
        const EditableEnvEntry entry = templateDocument.parsedEntry(i);
        const bool encrypted = entry.encryption.storedCiphertext().has_value();
        if (const auto found = indexOf.constFind(p.key); found != indexOf.cend()) {
            // A later active entry is the one read: its value is the template's.
            result[*found].templateValue = encrypted ? QString() : entry.value;
            result[*found].templateValueIsEncrypted = encrypted;
            continue;
        }
        indexOf.insert(p.key, result.size());
        result.append({p.key, encrypted ? QString() : entry.value, encrypted, p.headed ? p.commentLines : QStringList()});
    }
    return result;
}

namespace {

// fill(), and with `shared` for a file meant to be committed: the comment lines that come along
// keep no value and nothing that looks like a credential.
EnvComparison::Filled filledText(const EnvDocument &target, const EnvDocument &templateDocument,
                                 const QList<EnvComparison::Chosen> &chosen, bool shared)
{
    using namespace EnvComparison;
    Filled filled;
    const EnvSource *targetSource = target.source();
    const QByteArray text = targetSource ? targetSource->text : QByteArray();
    const qsizetype bodyStart = targetSource ? targetSource->bodyStart : 0;
    filled.text = text;

    // The lines to add, checked before anything is placed.
    QHash<QString, QString> lineOf;
    QHash<QString, QString> valueChosen; // a lookup per addition: a file may add many thousands
    for (const Chosen &c : chosen) {
        if (!valueChosen.contains(c.key)) // the first choice of a key counts
            valueChosen.insert(c.key, c.value);
    }
    for (const Addition &addition : additions(target, templateDocument)) {
        const auto pick = valueChosen.constFind(addition.key);
        if (pick == valueChosen.cend())
            continue;
        // A line that assigns the key inside another key's value (to dotenv) stands for it: the
        // user sees it there, and an entry added elsewhere would leave it standing.
        if (const std::optional<EnvParser::AssignmentInValue> inValue = targetSource ? EnvParser::assignmentInValue(*targetSource,
                                                                                                                    addition.key)
                                                                                     : std::nullopt) {
            filled.problem = QCoreApplication::translate(
                                     "EnvComparison",
                                     "%1 cannot be added: line %2 assigns it, but dotenv reads that line as part of the "
                                     "value of %3, which begins on line %4. Close that value's quote first.")
                                     .arg(addition.key)
                                     .arg(inValue->lineNumber)
                                     .arg(inValue->valueKey)
                                     .arg(inValue->valueLineNumber);
            return filled;
        }
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = addition.key;
        entry.value = *pick;
        // The template's own value goes in as the template has it, references to other variables
        // and all; a value typed for the target means its text.
        const bool asRead = *pick == addition.templateValue;
        if (const std::optional<QString> problem = EnvRenderer::readBackProblem(entry, asRead)) {
            filled.problem = QCoreApplication::translate("EnvComparison", "%1 cannot be added: %2").arg(addition.key, *problem);
            return filled;
        }
        lineOf.insert(addition.key, EnvRenderer::renderedLine(entry, asRead));
    }
    if (lineOf.isEmpty())
        return filled;

    // Where the target's keys and titled sections are.
    const QList<Placed> targetPlaced = placedEntries(target);
    QHash<QString, qsizetype> afterKey;        // key -> where the line after its last entry begins
    QHash<QString, qsizetype> afterKeySection; // key -> where the line after the section of its
                                               // last entry begins
    QHash<QString, qsizetype> afterSection;    // title -> where the line after the last entry of
                                               // the first section with that header begins
    QString section;                           // the title followed now, if it is the first with it
    QStringList sectionKeys;                   // the keys of the section followed now
    const auto closeSection = [&](qsizetype end) {
        for (const QString &key : std::as_const(sectionKeys))
            afterKeySection.insert(key, end);
        sectionKeys.clear();
    };
    qsizetype sectionEnd = -1;
    for (const Placed &p : targetPlaced) {
        if (p.insideValue)
            continue;
        afterKey.insert(p.key, p.line.next);
        if (p.firstOfSection) {
            closeSection(sectionEnd);
            section = afterSection.contains(p.sectionTitle) ? QString() : p.sectionTitle;
        }
        sectionKeys.append(p.key);
        sectionEnd = p.line.next;
        if (!section.isEmpty())
            afterSection.insert(section, p.line.next);
    }
    closeSection(sectionEnd);

    struct Block {
        QStringList lines;
        bool blankBefore = false;
    };
    QMap<qsizetype, QList<Block>> blocks; // by where they go
    QHash<QString, qsizetype> placedAt;   // added key -> where its block went
    const QList<Placed> templatePlaced = placedEntries(templateDocument);
    QSet<QString> done;
    for (qsizetype i = 0; i < templatePlaced.size(); ++i) {
        const Placed &p = templatePlaced[i];
        if (p.isCommentedOut || p.insideValue || !lineOf.contains(p.key) || done.contains(p.key))
            continue;
        done.insert(p.key);
        std::optional<qsizetype> at;
        // One rule for the comments that come along: only a heading that stands apart above the
        // first key of its section, and only where the key starts that section in the target
        // too. A comment between entries heads a section wherever it goes, so a note copied in
        // there would pull the key (and those after it) out of the section they are in.
        const bool opensSection = p.firstOfSection && (p.commentLines.isEmpty() ? p.blankBefore : p.headed);
        const auto titled = p.sectionTitle.isEmpty() ? afterSection.cend() : afterSection.constFind(p.sectionTitle);
        // Into the target's section with that header, where it has one.
        if (opensSection && titled != afterSection.cend())
            at = *titled;
        const bool startsSection = opensSection && !at;
        for (qsizetype j = i - 1; j >= 0 && !at; --j) {
            if (templatePlaced[j].insideValue)
                continue;
            const QString &before = templatePlaced[j].key;
            // A section of its own goes after the whole section of its neighbour, not into it.
            const QHash<QString, qsizetype> &after = startsSection ? afterKeySection : afterKey;
            if (const auto found = after.constFind(before); found != after.cend())
                at = *found;
            else if (const auto added = placedAt.constFind(before); added != placedAt.cend())
                at = *added;
        }
        if (!at && !startsSection && titled != afterSection.cend())
            at = *titled;
        const bool keepComments = startsSection && p.headed;
        const qsizetype position = at.value_or(text.size());
        Block block;
        if (keepComments && !shared)
            block.lines = p.commentLines;
        for (qsizetype c = 0; keepComments && shared && c < p.commentLines.size(); ++c) {
            if (const std::optional<QByteArray> line = ValueFreeCopy::lineWithoutValue(p.commentLines[c].toUtf8()))
                block.lines.append(QString::fromUtf8(*line));
        }
        // At the end, a block with a header stands apart from the section before it.
        block.blankBefore = startsSection && (p.blankBefore || (!at && !p.commentLines.isEmpty()));
        block.lines.append(lineOf.value(p.key));
        blocks[position].append(block);
        placedAt.insert(p.key, position);
        filled.added.append(p.key);
    }

    // The text with the blocks in place.
    const QByteArray ending = target.lineEnding().toByteArray();
    QByteArray out;
    out.reserve(text.size() + 256);
    qsizetype copied = 0;
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        const qsizetype position = it.key();
        out += QByteArrayView(text).sliced(copied, position - copied);
        copied = position;
        // A last line without an ending gets one first; the file then still ends without one.
        const bool unended = position == text.size() && position > bodyStart && !text.endsWith('\n') && !text.endsWith('\r');
        // Whether the line before is blank (or there is none).
        bool blankAbove = position <= bodyStart;
        if (!blankAbove) {
            qsizetype end = position;
            if (!unended)
                end -= (end >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n') ? 2 : 1;
            qsizetype start = end;
            while (start > bodyStart && text[start - 1] != '\n' && text[start - 1] != '\r')
                --start;
            blankAbove = EnvSyntax::trimmedBlank(QByteArrayView(text).sliced(start, end - start)).isEmpty();
        }
        QStringList lines;
        for (const Block &block : it.value()) {
            if (block.blankBefore && !blankAbove)
                lines.append(QString());
            lines.append(block.lines);
            blankAbove = false;
        }
        for (const QString &line : lines) {
            if (unended)
                out += ending + line.toUtf8();
            else
                out += line.toUtf8() + ending;
        }
    }
    out += QByteArrayView(text).sliced(copied);

    // Read back: every key added reads as written, and nothing else moved.
    const EnvDocument reread = EnvParser::parseValidUtf8(out);
    if (reread.parsedEntryCount() != target.parsedEntryCount() + filled.added.size()) {
        filled.problem = QCoreApplication::translate("EnvComparison", "the keys would not read back as added");
        filled.added.clear();
        return filled;
    }
    filled.text = out;
    return filled;
}

} // namespace

EnvComparison::Filled EnvComparison::fill(const EnvDocument &target, const EnvDocument &templateDocument, const QList<Chosen> &chosen)
{
    return filledText(target, templateDocument, chosen, false);
}

EnvComparison::Example EnvComparison::updateExample(const EnvDocument &source, const EnvDocument *example)
{
    Example result;
    const QList<Addition> all = additions(EnvDocument(), source);
    if (all.isEmpty()) {
        result.problem = QCoreApplication::translate("EnvComparison", "the source has no keys");
        if (example && example->source())
            result.text = example->source()->text;
        return result;
    }
    if (!example) {
        result.created = true;
        const EnvDocument blank = EnvRenderer::withBlankValues(source);
        result.text = EnvRenderer::renderUtf8(blank);
        // The keys the copy holds, also those only other tools read as keys (CERT: "...).
        QSet<QString> seen;
        for (const EditableEnvEntry &entry : blank.entries()) {
            if (!entry.isCommentedOut && !seen.contains(entry.key)) {
                seen.insert(entry.key);
                result.added.append(entry.key);
            }
        }
        return result;
    }
    QList<Chosen> chosen;
    for (const Addition &addition : additions(*example, source)) {
        // "QWxhZGRpbg==" reads as a key with the value "=": the end of a base64 body, no key.
        const QString &value = addition.templateValue;
        if (value.isEmpty() || value.count(u'=') != value.size())
            chosen.append({addition.key, QString()});
    }
    static_cast<Filled &>(result) = filledText(*example, source, chosen, true);
    return result;
}
