#include "EnvRenderer.h"

#include "CharacterClasses.h"
#include "DotenvReading.h"
#include "EnvParser.h"
#include "EnvSyntax.h"
#include "SecretRules.h"
#include "ValueFreeCopy.h"
#include "util/FileIO.h"

#include <QAnyStringView>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using CharacterClasses::trimmedBlank;
using CharacterClasses::trimmedBlankAndNewline;

namespace {

QStringView keyOf(const EditableEnvEntry &entry)
{
    return trimmedBlankAndNewline(entry.key);
}

const QString &valueTextOf(const EditableEnvEntry &entry)
{
    // Only re-encryption replaces a ciphertext; a pending or revealed plaintext is never written.
    switch (entry.encryption.kind()) {
    case EncryptionState::Kind::encrypted:
        return entry.encryption.get<EncryptionState::Encrypted>()->ciphertext;
    case EncryptionState::Kind::encryptedPending:
        return entry.encryption.get<EncryptionState::EncryptedPending>()->ciphertext;
    case EncryptionState::Kind::revealed:
        return entry.encryption.get<EncryptionState::Revealed>()->ciphertext;
    case EncryptionState::Kind::plain:
        break;
    }
    return entry.value;
}

QStringView commentOf(const EditableEnvEntry &entry)
{
    return entry.inlineComment ? trimmedBlank(*entry.inlineComment) : QStringView();
}

bool equals(QStringView text, QByteArrayView utf8)
{
    return QAnyStringView::equal(text, QUtf8StringView(utf8));
}

// Whether the entry would be written as the parsed line says anyway: then the line is kept as it
// stands, spacing, quotes and comment included.
bool readsAsParsed(QByteArrayView text, const EnvSyntax::Entry &parsed, const EditableEnvEntry &entry)
{
    return entry.isExported == parsed.isExported && entry.isCommentedOut == parsed.isCommentedOut
           && equals(keyOf(entry), text.sliced(parsed.keyStart, parsed.keyLength))
           && equals(valueTextOf(entry), text.sliced(parsed.valueStart, parsed.valueLength))
           && equals(commentOf(entry),
                     parsed.commentLength < 0 ? QByteArrayView() : text.sliced(parsed.commentStart, parsed.commentLength));
}

// Lines joined the way the file had them: each line is followed by its own ending when another
// line comes after it (a line without one, such as a new row, takes the file's prevailing
// ending), and the last line by an ending only when the file ended with one.
class LineWriter
{
public:
    LineWriter(QByteArray &out, QByteArrayView newline) : m_out(out), m_newline(newline) {}

    void line(QByteArrayView content, QByteArrayView ending = {})
    {
        if (m_any)
            m_out += m_ending.isEmpty() ? m_newline : m_ending;
        m_out += content;
        m_ending = ending;
        m_any = true;
    }
    void finish(bool trailingNewline)
    {
        if (m_any && trailingNewline)
            m_out += m_ending.isEmpty() ? m_newline : m_ending;
    }

private:
    QByteArray &m_out;
    QByteArrayView m_newline;
    QByteArrayView m_ending;
    bool m_any = false;
};

// Whether the text's last line (before its final line ending) is blank.
bool endsInBlankLine(QByteArrayView body)
{
    if (body.endsWith("\r\n"))
        body.chop(2);
    else if (body.endsWith('\n') || body.endsWith('\r'))
        body.chop(1);
    const qsizetype lineStart = std::max(body.lastIndexOf('\n'), body.lastIndexOf('\r')) + 1;
    return EnvSyntax::trimmedBlank(body.sliced(lineStart)).isEmpty() && !body.isEmpty();
}

// Whether the document's last entry belongs to no titled section.
bool endsUntitled(const EnvDocument &document)
{
    const QList<EnvSection> sections = document.sections();
    return !sections.isEmpty() && !sections.last().headerTitle
           && sections.last().entryIDs.last() == document.parsedEntryID(document.parsedEntryCount() - 1);
}

} // namespace

QString EnvRenderer::renderedLine(const EditableEnvEntry &entry, bool valueAsRead)
{
    return renderedLine(entry, valueAsRead, EnvReaders::defaultReaders());
}

QString EnvRenderer::renderedLine(const EditableEnvEntry &entry, bool valueAsRead, const QList<EnvReaders::Reader> &readers)
{
    const QStringView key = keyOf(entry);
    QString line;
    if (key.isEmpty())
        return line;
    if (entry.isCommentedOut)
        line += u"# ";
    if (entry.isExported)
        line += u"export ";
    line += key;
    line += u'=';
    line += writtenValueText(entry, valueAsRead, readers);
    const QStringView comment = commentOf(entry);
    if (!comment.isEmpty()) {
        line += u"  # ";
        line += comment;
    }
    return line;
}

namespace {

// Whether the list holds the parse's entries, each unchanged and in its place, and besides them
// only keyless rows (never written): rendered, it is the parse's text as it was.
bool isParsedListUnchanged(const EntryList &entries, const EnvSource &source)
{
    if (entries.source() != &source)
        return false;
    qsizetype next = 0;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        if (const EditableEnvEntry *held = entries.heldAt(row)) {
            if (!keyOf(*held).isEmpty())
                return false;
        } else if (entries.parsedIndexAt(row) != next++) {
            return false;
        }
    }
    return next == source.spans.size();
}

} // namespace

QByteArray EnvRenderer::renderUtf8(const EnvDocument &document, const std::optional<EntryList> &replacement)
{
    const std::optional<EntryList> &given = replacement ? replacement : document.replacedEntries();
    const EnvDocument::Source *source = document.source();
    // Nothing edited: the text as it was read, shared rather than copied (a large file's text is
    // tens of megabytes, rendered at every save).
    if (!given || (source && isParsedListUnchanged(*given, *source)))
        return source ? source->text : QByteArray();
    const EntryList &entries = *given;
    const QByteArrayView text = document.text();
    const QList<EnvReaders::Reader> readers = document.readers();
    // The parse's index of a row that is its parsed entry unchanged, or -1.
    const auto unchanged = [&](qsizetype row) -> qsizetype {
        return source && entries.source() == source ? entries.parsedIndexAt(row) : -1;
    };

    // Keyless rows are never written (a parsed entry always has a key). `pending` marks the kept
    // entries not yet placed.
    QList<qsizetype> kept;
    kept.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const EditableEnvEntry *held = entries.heldAt(i);
        if (!held || !keyOf(*held).isEmpty())
            kept.append(i);
    }
    QList<bool> pending(kept.size(), true);

    // The entries normally come in the parse's order, so a cursor finds each one; the hash is
    // only built when an id is not where the cursor expects it.
    QHash<QUuid, qsizetype> positionOfID;
    auto lookUp = [&](const QUuid &id, qsizetype cursor) -> qsizetype {
        if (cursor < kept.size() && entries.idAt(kept[cursor]) == id)
            return pending[cursor] ? cursor : -1;
        if (positionOfID.isEmpty()) {
            positionOfID.reserve(kept.size());
            for (qsizetype k = kept.size() - 1; k >= 0; --k) // the first of equal ids wins
                positionOfID.insert(entries.idAt(kept[k]), k);
        }
        const auto found = positionOfID.constFind(id);
        return found != positionOfID.cend() && pending[*found] ? *found : -1;
    };

    QByteArray out;
    out.reserve(text.size() + 256);
    LineWriter writer(out, document.lineEnding());
    const bool emptyText = !source || text.size() == source->bodyStart;
    bool endsInEntry = false; // the file's last entry is kept, and nothing follows its line
    if (source) {
        out += text.first(source->bodyStart); // a byte-order mark stays where it was
        const qsizetype n = text.size();
        const auto endingBefore = [&](qsizetype position, qsizetype from) -> qsizetype {
            if (position <= from)
                return 0;
            if (text[position - 1] == '\n')
                return position - 2 >= from && text[position - 2] == '\r' ? 2 : 1;
            return text[position - 1] == '\r' ? 1 : 0;
        };
        // The lines between two entries are written as one piece: only the last one's ending
        // depends on what follows.
        const auto preserved = [&](qsizetype from, qsizetype to) {
            const qsizetype ending = endingBefore(to, from);
            writer.line(text.sliced(from, to - ending - from), text.sliced(to - ending, ending));
        };
        qsizetype pos = source->bodyStart;
        qsizetype cursor = 0;
        bool lastEntryWritten = false;
        for (qsizetype index = 0; index < source->spans.size(); ++index) {
            const EnvDocument::Span span = source->spans[index];
            if (span.start > pos)
                preserved(pos, span.start);
            const qsizetype end = span.start + span.length;
            const qsizetype ending = EnvSyntax::endingLengthAt(text, end);
            pos = end + ending;
            const qsizetype k = lookUp(document.parsedEntryID(index), cursor);
            lastEntryWritten = k >= 0;
            if (k < 0)
                continue; // deleted, or now keyless: its line goes
            pending[k] = false;
            cursor = k + 1;
            if (unchanged(kept[k]) == index) {
                writer.line(text.sliced(span.start, span.length), text.sliced(end, ending));
                continue;
            }
            const EditableEnvEntry entry = entries[kept[k]];
            const std::optional<EnvSyntax::Entry> parsed = EnvSyntax::entryAt(text, EnvSyntax::lineAt(text, span.start));
            if (parsed && readsAsParsed(text, *parsed, entry)) {
                writer.line(text.sliced(span.start, span.length), text.sliced(end, ending));
            } else {
                const bool valueAsRead = parsed && equals(valueTextOf(entry), text.sliced(parsed->valueStart, parsed->valueLength));
                writer.line(renderedLine(entry, valueAsRead, readers).toUtf8(), text.sliced(end, ending));
            }
        }
        endsInEntry = lastEntryWritten && pos >= n;
        if (pos < n)
            preserved(pos, n);
        else if (source->spans.isEmpty() && kept.isEmpty())
            writer.line({}); // the empty text is one empty line
    }
    // Rows the file did not have yet go together at the end. An empty file takes them as its only
    // lines. Otherwise a blank line comes first, so that they join no titled section, unless the
    // file already ends in a blank line or in an entry no title holds (they belong with it).
    bool any = false;
    for (qsizetype k = 0; k < kept.size(); ++k) {
        if (!pending[k])
            continue;
        if (!any && !emptyText && !endsInBlankLine(text.sliced(source->bodyStart)) && !(endsInEntry && endsUntitled(document)))
            writer.line({});
        any = true;
        writer.line(renderedLine(entries[kept[k]], false, readers).toUtf8());
    }
    writer.finish(document.hadTrailingNewline() || (emptyText && any));
    return out;
}

QString EnvRenderer::render(const EnvDocument &document, const std::optional<EntryList> &entries)
{
    return EnvSyntax::decoded(renderUtf8(document, entries)); // keeps a byte-order mark
}

Result<void> EnvRenderer::write(const EnvDocument &document, const QString &path, const std::optional<EntryList> &entries)
{
    return FileIO::writeAtomically(path, renderUtf8(document, entries));
}

QByteArray EnvRenderer::withStoredCiphertext(const EnvDocument &document, const QString &key, const QString &ciphertext)
{
    EntryList entries = document.entryList();
    bool found = false;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        EditableEnvEntry entry = entries[row];
        if (!entry.isCommentedOut && entry.key == key) {
            entry.value = ciphertext;
            entry.encryption = EncryptionState::encrypted(ciphertext);
            entries.replace(row, std::move(entry));
            found = true;
        }
    }
    if (!found) {
        EditableEnvEntry entry = EditableEnvEntry::blank();
        entry.key = key;
        entry.value = ciphertext;
        entry.encryption = EncryptionState::encrypted(ciphertext);
        entries.append(entry);
    }
    return renderUtf8(document, entries);
}

EnvDocument EnvRenderer::withBlankValues(const EnvDocument &document)
{
    const EnvDocument::Source *source = document.source();
    if (!source)
        return document;
    const QByteArrayView text(source->text);
    QByteArray out;
    out.reserve(text.size());
    out += text.first(source->bodyStart);
    // A value dotenv reads over several lines, whatever this parser makes of them
    // (MY-KEY="-----BEGIN..., CERT: "...): every line after the first goes.
    const QSet<qsizetype> continuation = ValueFreeCopy::continuationLineStarts(text);
    EnvSyntax::forEachLine(text, source->bodyStart, source->spans, [&](const EnvSyntax::Line &line, qsizetype index) {
        if (continuation.contains(line.start))
            return;
        QByteArray kept;
        if (index >= 0) {
            EditableEnvEntry entry = document.parsedEntry(index);
            // "QWxhZGRpbg==" reads as a key with the value "=": the end of a base64 body.
            if (!entry.value.isEmpty() && entry.value.count(u'=') == entry.value.size())
                return;
            entry.value.clear();
            entry.encryption = EncryptionState::plain();
            entry.inlineComment.reset();
            kept = renderedLine(entry).toUtf8();
        } else if (std::optional<QByteArray> copied = ValueFreeCopy::lineWithoutValue(
                           text.sliced(line.start, line.end - line.start))) {
            kept = std::move(*copied);
        } else {
            return; // with its line ending
        }
        out += kept;
        out += text.sliced(line.end, line.next - line.end);
    });
    return EnvParser::parseValidUtf8(out);
}

namespace {

bool hasLineBreak(QStringView text)
{
    for (const QChar c : text) {
        if (CharacterClasses::isLineTerminator(c.unicode()))
            return true;
    }
    return false;
}

bool isWrappedInQuotes(QStringView value)
{
    return value.size() >= 2 && EnvSyntax::isQuote(char(value.front().unicode())) && value.back() == value.front();
}

// What the user means a program to get for a value they typed: the text inside the quotes when
// they wrote one quoted piece (with dotenv's "\n" in double quotes), else the text exactly.
QString meantValue(const QString &value)
{
    if (!isWrappedInQuotes(value))
        return value;
    QString inner = value.sliced(1, value.size() - 2);
    if (value.front() == u'"')
        inner.replace(u"\\n"_s, u"\n"_s).replace(u"\\r"_s, u"\r"_s);
    return inner;
}

// Why dotenvx would not hand a program `meant` for the line's K, or nothing.
std::optional<QString> dotenvxProblem(const QString &line, const QString &meant)
{
    const std::optional<DotenvReading::DotenvxValue> read = DotenvReading::dotenvxValueOf(line, u"K");
    if (read && read->isLiteral && read->value == meant)
        return std::nullopt;
    if (read && !read->isLiteral)
        return QCoreApplication::translate("EnvRenderer",
                                           "dotenvx replaces “$NAME” and “${NAME}” in a value and runs “$(…)” as a command, except "
                                           "in single quotes.");
    return QCoreApplication::translate("EnvRenderer", "dotenvx reads “\\'” in single quotes and “\\t” in double quotes as escapes.");
}

// Why `KEY=value` (with the entry's inline comment after it) on a line of its own would not give
// `meant` to Kelvane's own reading and to dotenv's (and, with `dotenvxToo`, to dotenvx's), or
// nothing.
std::optional<QString> valueProblem(const QString &value, QStringView comment, const QString &meant, bool dotenvxToo)
{
    QByteArray line = "K=" + value.toUtf8();
    const qsizetype valueEnd = line.size();
    if (!comment.isEmpty())
        line += "  # " + comment.toUtf8();
    const std::optional<EnvSyntax::Entry> parsed = EnvSyntax::entryAt(line, EnvSyntax::lineAt(line, 0));
    const bool readsBack = parsed && parsed->end == line.size() && (parsed->commentLength >= 0) == !comment.isEmpty()
                           && QByteArrayView(line).sliced(parsed->valueStart, parsed->valueLength)
                                      == QByteArrayView(line).sliced(2, valueEnd - 2);
    if (parsed && parsed->isUnterminatedQuote && !value.isEmpty() && EnvSyntax::isQuote(value.toUtf8()[0]))
        return QCoreApplication::translate("EnvRenderer",
                                           "The value opens a quote that it does not close, so it could take in the lines below it.");
    if (readsBack && !value.startsWith(u'#') && DotenvReading::valueOf(QString::fromUtf8(line), u"K") == meant)
        return dotenvxToo ? dotenvxProblem(QString::fromUtf8(line), meant) : std::nullopt;
    if (value.contains(u'\r'))
        return QCoreApplication::translate("EnvRenderer", "A carriage return in a value is read as a line break.");
    if (hasLineBreak(value))
        return QCoreApplication::translate(
                "EnvRenderer", "A line break in a value needs quotes around the whole value; without them the rest becomes lines of "
                               "their own.");
    if (!value.isEmpty() && CharacterClasses::isWhiteSpace(value[0].unicode()))
        return QCoreApplication::translate("EnvRenderer", "Blanks at the start of a value are dropped when the file is read.");
    if (value.startsWith(u'#'))
        return QCoreApplication::translate("EnvRenderer", "A value that starts with “#” reads as empty.");
    if (!value.isEmpty() && CharacterClasses::isWhiteSpace(value.back().unicode()))
        return QCoreApplication::translate("EnvRenderer", "Blanks at the end of a value are dropped when the file is read.");
    if (value.contains(u'#'))
        return QCoreApplication::translate("EnvRenderer", "“#” in a value starts a comment, so the rest of the value would be lost.");
    return QCoreApplication::translate("EnvRenderer", "This value would not read back the same from the file.");
}

// The value as it must stand in the file to read back as meant: as typed when it does, else in
// the first quotes that carry it exactly (single quotes first: dotenvx expands nothing in them).
// A value the user typed or changed means its text to dotenvx too, so one with "$" or a backtick
// goes in single quotes where they carry it; a value as the file had it keeps its references.
// Whether the value must read back as its text to dotenvx too: a value typed or changed, and one
// the file holds with a command in it ("$(...)"), which dotenvx would run once its line is written
// active. (References the file holds, such as "${DB_USER}", are left to expand.)
bool meansItsTextToDotenvx(const QString &meant, bool valueAsRead)
{
    return !valueAsRead || meant.contains(u"$(");
}

std::optional<QString> writableValue(const QString &value, QStringView comment, bool valueAsRead)
{
    const QString meant = meantValue(value);
    const bool dotenvxToo = meansItsTextToDotenvx(meant, valueAsRead);
    if (dotenvxToo && (meant.contains(u'$') || meant.contains(u'`'))) {
        const QString quoted = u'\'' + meant + u'\'';
        if (!valueProblem(quoted, comment, meant, true))
            return quoted;
    }
    if (!valueProblem(value, comment, meant, dotenvxToo))
        return value;
    for (const QChar quote : {u'\'', u'"', u'`'}) {
        const QString quoted = quote + meant + quote;
        if (!valueProblem(quoted, comment, meant, dotenvxToo))
            return quoted;
    }
    return std::nullopt;
}

// Whether the readers are more than those Kelvane writes for anyway: dotenv and dotenvx.
bool beyondDefaults(const QList<EnvReaders::Reader> &readers)
{
    return std::any_of(readers.cbegin(), readers.cend(),
                       [](EnvReaders::Reader r) { return r != EnvReaders::Reader::dotenv && r != EnvReaders::Reader::dotenvx; });
}

// The value typed as every reader (and dotenv) reads what it means, with the inline comment after
// it, or nothing: then it is written for dotenv as it always is.
std::optional<QString> spellingForReaders(const QString &value, QStringView comment, const QList<EnvReaders::Reader> &readers)
{
    if (!beyondDefaults(readers))
        return std::nullopt;
    const QString meant = meantValue(value);
    QList<EnvReaders::Reader> all = readers;
    if (!all.contains(EnvReaders::Reader::dotenv))
        all.prepend(EnvReaders::Reader::dotenv);
    const std::optional<QString> spelling = EnvReaders::spellingFor(meant, all).text;
    if (!spelling || valueProblem(*spelling, comment, meant, all.contains(EnvReaders::Reader::dotenvx)))
        return std::nullopt;
    if (comment.isEmpty())
        return spelling;
    const QByteArray line = "K=" + spelling->toUtf8() + "  # " + comment.toUtf8() + '\n';
    for (const EnvReaders::Reader reader : std::as_const(all)) {
        const EnvReaders::Reading read = EnvReaders::read(reader, line).valueOf(u"K");
        if (read.outcome != EnvReaders::Outcome::value || read.value != meant)
            return std::nullopt;
    }
    return spelling;
}

} // namespace

QString EnvRenderer::withMaskedValues(const QString &text, bool privateKeysOnly, bool *maskedAny)
{
    static const QByteArray mask = SecretRules::mask.toUtf8();
    if (maskedAny)
        *maskedAny = false;
    // Most files hold no private key: no need to read them.
    if (privateKeysOnly && !SecretRules::mayNamePrivateKey(text))
        return text;
    const QByteArray bytes = text.toUtf8();
    const EnvDocument document = EnvParser::parseValidUtf8(bytes);
    const EnvSource *source = document.source();
    if (!source)
        return text;
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype copied = 0;
    const auto maskRange = [&](qsizetype from, qsizetype to) {
        out += QByteArrayView(bytes).sliced(copied, from - copied);
        out += mask;
        copied = to;
    };
    const auto isMasked = [&](QByteArrayView key) {
        return !privateKeysOnly || SecretRules::isPrivateKeyName(QString::fromUtf8(key));
    };
    EnvSyntax::forEachLine(bytes, source->bodyStart, source->spans, [&](const EnvSyntax::Line &line, qsizetype index) {
        if (index >= 0) {
            const std::optional<EnvSyntax::Entry> entry = EnvSyntax::entryAt(bytes, EnvSyntax::lineAt(bytes, line.start));
            // A value over several lines goes whole; its inline comment stays.
            if (entry && entry->valueLength > 0 && isMasked(QByteArrayView(bytes).sliced(entry->keyStart, entry->keyLength)))
                maskRange(entry->valueStart, entry->valueStart + entry->valueLength);
            return;
        }
        // A line that is no entry may still be read as one by other tools: what follows its
        // first "=" may be a secret. Without anything but "=" after it, it may be one whole (the
        // body of a key or certificate that was not quoted, its padding, "API_KEY: ..."): all of
        // it goes.
        const QByteArrayView content = QByteArrayView(bytes).sliced(line.start, line.end - line.start);
        const QByteArrayView trimmed = EnvSyntax::trimmedBlank(content);
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            return;
        const qsizetype equals = trimmed.indexOf('=');
        const bool onlyPadding = equals < 0 || std::all_of(trimmed.begin() + equals, trimmed.end(), [](char c) { return c == '='; });
        if (!onlyPadding) {
            if (!privateKeysOnly || SecretRules::mayNamePrivateKey(trimmed.first(equals))) {
                const qsizetype from = line.start + (trimmed.data() - content.data()) + equals + 1;
                maskRange(from, line.end);
            }
        } else if (!privateKeysOnly) {
            const qsizetype from = line.start + (trimmed.data() - content.data());
            maskRange(from, from + trimmed.size());
        }
    });
    if (copied == 0)
        return text;
    if (maskedAny)
        *maskedAny = true;
    out += QByteArrayView(bytes).sliced(copied);
    return EnvSyntax::decoded(out);
}

QString EnvRenderer::writtenValueText(const EditableEnvEntry &entry, bool valueAsRead)
{
    if (entry.encryption.kind() != EncryptionState::Kind::plain)
        return valueTextOf(entry);
    return writableValue(entry.value, commentOf(entry), valueAsRead).value_or(entry.value);
}

QString EnvRenderer::writtenValueText(const EditableEnvEntry &entry, bool valueAsRead, const QList<EnvReaders::Reader> &readers)
{
    if (entry.encryption.kind() == EncryptionState::Kind::plain && !valueAsRead)
        if (std::optional<QString> spelled = spellingForReaders(entry.value, commentOf(entry), readers))
            return *spelled;
    return writtenValueText(entry, valueAsRead);
}

bool EnvRenderer::holdsValueAsRead(const EnvDocument &document, const EditableEnvEntry &entry)
{
    const qsizetype parsed = document.parsedIndexOf(entry.id);
    return parsed >= 0 && entry.encryption.kind() == EncryptionState::Kind::plain && document.parsedEntry(parsed).value == entry.value;
}

QString EnvRenderer::storedCiphertext(const QString &ciphertext, const QString &plaintext)
{
    // dotenvx expands and runs what the plaintext holds as it would a plain value's, unless the
    // ciphertext stands in single quotes.
    if (!plaintext.contains(u'$'))
        return ciphertext;
    const QString bare = meantValue(ciphertext);
    return u'\'' + bare + u'\'';
}

std::optional<QString> EnvRenderer::readBackProblem(const EditableEnvEntry &entry)
{
    return readBackProblem(entry, false);
}

std::optional<QString> EnvRenderer::readBackProblem(const EditableEnvEntry &entry, bool valueAsRead)
{
    if (keyOf(entry).isEmpty())
        return std::nullopt;
    if (!DotenvReading::isPortableKey(entry.key))
        return QCoreApplication::translate(
                "EnvRenderer",
                "A key starts with a letter (A–Z) or “_” and holds only letters A–Z, digits, “_” and “.”: other programs "
                "do not read any other key.");
    if (entry.encryption.kind() != EncryptionState::Kind::plain)
        return std::nullopt; // the ciphertext is written as it was read
    const QStringView comment = commentOf(entry);
    if (writableValue(entry.value, comment, valueAsRead))
        return std::nullopt;
    const QString meant = meantValue(entry.value);
    const bool dotenvxToo = meansItsTextToDotenvx(meant, valueAsRead);
    const QString problem = *valueProblem(entry.value, comment, meant, dotenvxToo);
    if (dotenvxToo && DotenvReading::dotenvxReplacesIn(meant)) {
        return problem + u' '
               + QCoreApplication::translate(
                       "EnvRenderer",
                       "Only single quotes keep dotenvx from changing it, and they cannot hold this value: leave out its "
                       "single quotes, or its “#” and line breaks.");
    }
    return problem + u' '
           + QCoreApplication::translate(
                   "EnvRenderer",
                   "No quotes keep it exactly: leave out one kind of quote (', \" or `) and Kelvane quotes it with that kind.");
}

namespace {

bool hasQuote(QStringView text)
{
    return text.contains(u'"') || text.contains(u'\'') || text.contains(u'`');
}

// What a file of these entries holds, order aside: the written key and value of each, summed up
// in a digest that does not depend on their order (two seeded 64-bit hashes of each reading,
// added), so that a file of a million entries is compared without keeping a copy of it. With
// `document`, a row typed is taken as its line written for the document's readers is read back.
std::array<quint64, 3> readings(const EntryList &entries, const EnvDocument *document = nullptr)
{
    std::array<quint64, 3> sum = {0, 0, 0};
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const EditableEnvEntry entry = entries[row];
        const QStringView key = keyOf(entry);
        if (key.isEmpty())
            continue;
        QString value = EnvRenderer::writtenValueText(entry);
        if (document && entries.heldAt(row)) {
            // The file holds the value in the readers' spelling: its parse has that text.
            EditableEnvEntry written = entry;
            written.value = EnvRenderer::writtenValueText(entry, EnvRenderer::holdsValueAsRead(*document, entry), document->readers());
            value = EnvRenderer::writtenValueText(written);
        }
        const QString reading = (entry.isCommentedOut ? QStringLiteral("#") : QString()) + key.toString() + u'=' + value;
        sum[0] += 1;
        sum[1] += qHash(reading, size_t(0x9E3779B97F4A7C15ull));
        sum[2] += qHash(reading, size_t(0xC2B2AE3D27D4EB4Full));
    }
    return sum;
}

} // namespace

std::optional<QString> EnvRenderer::readBackProblem(const EnvDocument &document, const EntryList &entries, qsizetype index)
{
    const EditableEnvEntry entry = entries[index];
    const bool valueAsRead = holdsValueAsRead(document, entry);
    if (std::optional<QString> problem = readBackProblem(entry, valueAsRead))
        return problem;
    // Only quotes reach beyond a line: without one in the new value or in the line it replaces,
    // no other line can read differently.
    bool quotes = hasQuote(EnvRenderer::writtenValueText(entry, valueAsRead, document.readers()));
    if (const qsizetype parsed = document.parsedIndexOf(entry.id); !quotes && parsed >= 0) {
        const EnvDocument::Span span = document.source()->spans[parsed];
        const QByteArrayView line = document.text().sliced(span.start, span.length);
        quotes = line.contains('"') || line.contains('\'') || line.contains('`');
    }
    if (!quotes || keyOf(entry).isEmpty())
        return std::nullopt;
    const EnvDocument written = EnvParser::parseValidUtf8(renderUtf8(document, entries));
    if (readings(written.entryList()) == readings(entries, &document))
        return std::nullopt;
    return QCoreApplication::translate(
            "EnvRenderer", "An unclosed quote on an earlier line would run on into this value and take in the lines around it. "
                           "Close that quote first, or leave quotes out of this value.");
}
