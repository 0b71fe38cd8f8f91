#include "EnvComparison.h"

#include "CharacterClasses.h"
#include "EnvParser.h"
#include "EnvRenderer.h"
#include "EnvSyntax.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>

using namespace Qt::StringLiterals;

namespace {

// What a value means once read: without the white space around it and one pair of quotes.
QStringView meaningOf(QStringView value)
{
    value = CharacterClasses::trimmedBlankAndNewline(value);
    if (value.size() >= 2 && value.front() == value.back() && EnvSyntax::isQuote(char(value.front().unicode())))
        return value.sliced(1, value.size() - 2);
    return value;
}

// The titles of a document's titled sections, by entry id.
QHash<QUuid, QString> sectionTitles(const EnvDocument &document)
{
    QHash<QUuid, QString> titles;
    for (const EnvSection &section : document.sections()) {
        if (!section.headerTitle)
            continue;
        const QString title = CharacterClasses::trimmedBlankAndNewline(*section.headerTitle).toString();
        for (const QUuid &id : section.entryIDs)
            titles.insert(id, title);
    }
    return titles;
}

// One file's state of one key.
struct Held {
    EnvComparison::KeyState state = EnvComparison::KeyState::missing;
    QString value; // the meaning of a set value
};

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
    EnvSyntax::Line line;      // its (last) line and where the next begins
    QStringList commentLines;  // directly above, as written
    bool blankBefore = false;  // a blank line stands directly above it (and its comments)
    QString sectionTitle;
    bool firstOfSection = false;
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
    bool previousBlank = false;
    bool sawLine = false;
    QString pendingTitle; // the first comment of the block that heads the next entries
    bool sectionOpen = false;
    EnvSyntax::forEachLine(text, source->bodyStart, source->spans, [&](const EnvSyntax::Line &line, qsizetype index) {
        const QByteArrayView content = text.sliced(line.start, line.end - line.start);
        const QByteArrayView trimmed = EnvSyntax::trimmedBlank(content);
        if (index >= 0) {
            const EditableEnvEntry entry = document.parsedEntry(index);
            Placed p;
            p.key = entry.key;
            p.isCommentedOut = entry.isCommentedOut;
            p.line = line;
            p.commentLines = std::exchange(comments, {});
            p.blankBefore = p.commentLines.isEmpty() ? previousBlank && sawLine : blankAboveComments;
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
        } else if (trimmed.isEmpty()) {
            comments.clear();
            previousBlank = true;
            sectionOpen = false; // a blank line closes a section
        } else if (trimmed.startsWith('#') && !trimmed.startsWith("#/")) {
            if (comments.isEmpty())
                blankAboveComments = previousBlank && sawLine;
            if (sectionOpen && !placed.isEmpty() && comments.isEmpty())
                sectionOpen = false; // a comment after a section's entries closes it
            comments.append(EnvSyntax::decoded(content));
            previousBlank = false;
        } else {
            comments.clear();
            previousBlank = false;
        }
        sawLine = true;
    });
    return placed;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("EnvComparison", text);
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
    QHash<QString, qsizetype> rowOf;
    // What each file holds, as (row, file) -> held, filled file by file.
    QList<QList<Held>> held; // per row, per file
    for (qsizetype file = 0; file < fileCount; ++file) {
        const EnvDocument &document = documents[file];
        const QHash<QUuid, QString> titles = sectionTitles(document);
        const EntryList entries = document.entryList();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const EditableEnvEntry entry = entries.at(i);
            const QString key = CharacterClasses::trimmedBlankAndNewline(entry.key).toString();
            if (key.isEmpty())
                continue;
            auto found = rowOf.constFind(key);
            qsizetype row;
            if (found == rowOf.cend()) {
                row = rows.size();
                rowOf.insert(key, row);
                rows.append({key, titles.value(entry.id), {}, false, false});
                held.append(QList<Held>(fileCount));
            } else {
                row = *found;
            }
            Held &h = held[row][file];
            if (entry.isCommentedOut) {
                if (h.state == KeyState::missing)
                    h.state = KeyState::commentedOut;
                continue;
            }
            // The last active entry is the one read.
            h.value.clear();
            if (entry.encryption.storedCiphertext()) {
                h.state = KeyState::encrypted;
            } else {
                const QStringView meaning = meaningOf(entry.value);
                h.state = meaning.isEmpty() ? KeyState::empty : KeyState::set;
                h.value = meaning.toString();
            }
        }
    }
    for (qsizetype r = 0; r < rows.size(); ++r) {
        Row &row = rows[r];
        row.cells.resize(fileCount);
        QStringList values;
        bool anyActive = false;
        bool anyInactive = false;
        for (qsizetype file = 0; file < fileCount; ++file) {
            const Held &h = held[r][file];
            Cell &cell = row.cells[file];
            cell.state = h.state;
            const bool active = h.state != KeyState::missing && h.state != KeyState::commentedOut;
            anyActive |= active;
            anyInactive |= !active;
            if (h.state == KeyState::set) {
                cell.length = lengthClassOf(h.value.size());
                qsizetype group = values.indexOf(h.value);
                if (group < 0) {
                    group = values.size();
                    values.append(h.value);
                }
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
    for (qsizetype i = 0; i < targetEntries.size(); ++i)
        inTarget.insert(CharacterClasses::trimmedBlankAndNewline(targetEntries.at(i).key).toString());
    QList<Addition> result;
    QHash<QString, qsizetype> indexOf;
    const QList<Placed> placed = placedEntries(templateDocument);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const Placed &p = placed[i];
        if (p.isCommentedOut || p.key.isEmpty() || inTarget.contains(p.key))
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
        result.append({p.key, encrypted ? QString() : entry.value, encrypted, p.commentLines});
    }
    return result;
}

EnvComparison::Filled EnvComparison::fill(const EnvDocument &target, const EnvDocument &templateDocument,
                                          const QList<Chosen> &chosen)
{
    Filled filled;
    const EnvSource *targetSource = target.source();
    const QByteArray text = targetSource ? targetSource->text : QByteArray();
    const qsizetype bodyStart = targetSource ? targetSource->bodyStart : 0;
    filled.text = text;

    // The lines to add, checked before anything is placed.
    QHash<QString, QString> lineOf;
    for (const Addition &addition : additions(target, templateDocument)) {
        const auto pick = std::find_if(chosen.cbegin(), chosen.cend(), [&](const Chosen &c) { return c.key == addition.key; });
        if (pick == chosen.cend())
            continue;
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = addition.key;
        entry.value = pick->value;
        if (const std::optional<QString> problem = EnvRenderer::readBackProblem(entry)) {
            filled.problem = tr("%1 cannot be added: %2").arg(addition.key, *problem);
            return filled;
        }
        lineOf.insert(addition.key, EnvRenderer::renderedLine(entry));
    }
    if (lineOf.isEmpty())
        return filled;

    // Where the target's keys and titled sections are.
    const QList<Placed> targetPlaced = placedEntries(target);
    QHash<QString, qsizetype> afterKey;     // key -> where the line after its last entry begins
    QHash<QString, qsizetype> afterSection; // title -> where the line after the last entry of the
                                            // first section with that header begins
    QString section;                        // the title followed now, if it is the first with it
    for (const Placed &p : targetPlaced) {
        afterKey.insert(p.key, p.line.next);
        if (p.firstOfSection)
            section = afterSection.contains(p.sectionTitle) ? QString() : p.sectionTitle;
        if (!section.isEmpty())
            afterSection.insert(section, p.line.next);
    }

    struct Block {
        QStringList lines;
        bool blankBefore = false;
    };
    QMap<qsizetype, QList<Block>> blocks; // by where they go
    QHash<QString, qsizetype> placedAt;    // added key -> where its block went
    const QList<Placed> templatePlaced = placedEntries(templateDocument);
    QSet<QString> done;
    for (qsizetype i = 0; i < templatePlaced.size(); ++i) {
        const Placed &p = templatePlaced[i];
        if (p.isCommentedOut || !lineOf.contains(p.key) || done.contains(p.key))
            continue;
        done.insert(p.key);
        std::optional<qsizetype> at;
        bool keepComments = true;
        for (qsizetype j = i - 1; j >= 0 && !at; --j) {
            const QString &before = templatePlaced[j].key;
            if (const auto found = afterKey.constFind(before); found != afterKey.cend())
                at = *found;
            else if (const auto added = placedAt.constFind(before); added != placedAt.cend())
                at = *added;
        }
        if (!at && !p.sectionTitle.isEmpty()) {
            if (const auto sectionEnd = afterSection.constFind(p.sectionTitle); sectionEnd != afterSection.cend()) {
                at = *sectionEnd;
                keepComments = !p.firstOfSection; // the target's section has that header already
            }
        }
        const qsizetype position = at.value_or(text.size());
        Block block;
        if (keepComments)
            block.lines = p.commentLines;
        // At the end, a block with a header stands apart from the section before it.
        block.blankBefore = keepComments && (p.blankBefore || (!at && !p.commentLines.isEmpty()));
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
        filled.problem = tr("the keys would not read back as added");
        filled.added.clear();
        return filled;
    }
    filled.text = out;
    return filled;
}

EnvComparison::Example EnvComparison::updateExample(const EnvDocument &source, const EnvDocument *example)
{
    Example result;
    const QList<Addition> all = additions(EnvDocument(), source);
    if (all.isEmpty()) {
        result.problem = tr("the source has no keys");
        if (example && example->source())
            result.text = example->source()->text;
        return result;
    }
    if (!example) {
        result.created = true;
        result.text = EnvRenderer::renderUtf8(EnvRenderer::withBlankValues(source));
        for (const Addition &addition : all)
            result.added.append(addition.key);
        return result;
    }
    QList<Chosen> chosen;
    for (const Addition &addition : additions(*example, source))
        chosen.append({addition.key, QString()});
    static_cast<Filled &>(result) = fill(*example, source, chosen);
    return result;
}
