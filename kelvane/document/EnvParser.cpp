#include "EnvParser.h"

#include "CharacterClasses.h"
#include "DotenvReading.h"
#include "EnvSyntax.h"
#include "util/FileIO.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <iterator>

using CharacterClasses::trimmedBlank;

namespace {

// Whether the last character of s is a cluster of its own (nothing before it joins it).
bool lastCharacterStandsAlone(QStringView s)
{
    const qsizetype n = s.size();
    if (n < 2 || s[n - 2].unicode() < 0x80)
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), n);
    finder.setPosition(n - 1);
    return finder.isAtBoundary();
}

// UTF-16 length of the first `bytes` bytes of a UTF-8 text.
qsizetype utf16Length(QByteArrayView utf8, qsizetype bytes)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        const uchar b = uchar(utf8[i]);
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::optional<EnvParser::EntryMatch> toUtf16(QByteArrayView utf8, const std::optional<EnvSyntax::Match> &match)
{
    if (!match)
        return std::nullopt;
    const auto at = [&](qsizetype bytes) { return utf16Length(utf8, bytes); };
    return EnvParser::EntryMatch{match->isExported, at(match->keyStart), at(match->keyStart + match->keyLength) - at(match->keyStart),
                                 at(match->restStart), at(match->restStart + match->restLength) - at(match->restStart)};
}

// Whether dotenv might read an entry's value on over later lines where this parser stops: its
// quote stays open here, or a backslash stands before a quote (dotenv skips only \", \' and \`
// inside the same quotes, this parser any escaped character).
bool mayRunOnEntry(QByteArrayView lines, const EnvSyntax::Entry &entry)
{
    if (entry.isUnterminatedQuote)
        return true;
    for (qsizetype i = lines.indexOf('\\'); i >= 0 && i + 1 < lines.size(); i = lines.indexOf('\\', i + 1)) {
        if (EnvSyntax::isQuote(lines[i + 1]))
            return true;
    }
    return false;
}

// Whether a line that is no entry might begin a value dotenv reads over later lines: an
// assignment of its own (MY-KEY="..., CERT: "..., KEY= followed by a quote on the next line)
// holds a quote. A comment never does.
bool mayRunOnLine(QByteArrayView line)
{
    const QByteArrayView trimmed = EnvSyntax::trimmedBlank(line);
    return !trimmed.startsWith('#') && (trimmed.contains('"') || trimmed.contains('\'') || trimmed.contains('`'));
}

IoError tooLarge()
{
    return IoError::withDescription(EFBIG, QCoreApplication::translate("EnvParser",
                                                                       "The file is larger than 64 MiB, too large to edit here"));
}

} // namespace

EnvDocument EnvParser::parse(const QString &text)
{
    return parseValidUtf8(text.toUtf8());
}

Result<EnvDocument> EnvParser::parseUtf8(QByteArray bytes)
{
    if (!QByteArrayView(bytes).isValidUtf8())
        return IoError::withDescription(EILSEQ, QCoreApplication::translate("FileIO", "The file is not valid UTF-8 text"));
    if (bytes.size() > maximumFileSize)
        return tooLarge();
    return parseValidUtf8(std::move(bytes));
}

EnvDocument EnvParser::parseValidUtf8(QByteArray bytes)
{
    auto source = std::make_shared<EnvDocument::Source>();
    source->idSalt = EnvDocument::makeID();
    source->text = std::move(bytes);
    const QByteArrayView text(source->text);
    const qsizetype n = text.size();
    source->bodyStart = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    source->hadTrailingNewline = n > source->bodyStart && (text[n - 1] == '\n' || text[n - 1] == '\r');

    // Cut at every CR LF, lone CR and LF; an entry may take several lines (a quoted value that
    // closes on a later one). A line that dotenv reads as part of a value begun on an earlier
    // line is no entry, whatever it looks like: an edit to it would change that value. Only when
    // a line might begin such a value is the text read as dotenv reads it, and cut again.
    qsizetype endings[3] = {0, 0, 0}; // LF, CR LF, CR
    bool mayRunOn = false;
    for (bool again = false;; again = true) {
        source->spans.clear();
        std::fill(std::begin(endings), std::end(endings), 0);
        const QList<EnvSource::ValueOverLines> &inside = source->valuesOverLines;
        qsizetype lineNumber = 0;
        qsizetype range = 0; // the first value over lines that does not end before lineNumber
        qsizetype pos = source->bodyStart;
        while (pos < n) {
            EnvSyntax::Line line = EnvSyntax::lineAt(text, pos);
            while (range < inside.size() && inside[range].lastLine < lineNumber)
                ++range;
            const bool partOfValue = range < inside.size() && inside[range].keyLine < lineNumber;
            std::optional<EnvSyntax::Entry> entry = partOfValue ? std::nullopt : EnvSyntax::entryAt(text, line);
            qsizetype lastLine = lineNumber;
            for (qsizetype at = line.next; entry && at <= entry->end && at < n; ++lastLine)
                at = EnvSyntax::lineAt(text, at).next;
            // Nor is an entry whose value dotenv reads on over lines after its own (KEY= with the
            // quote on the next line, a backslash before its closing quote).
            const bool runsOn = range < inside.size() && inside[range].keyLine == lineNumber && inside[range].lastLine > lastLine;
            if (entry && runsOn)
                entry.reset();
            if (entry) {
                source->spans.append({quint32(line.start), quint32(entry->end - line.start)});
                mayRunOn = mayRunOn || mayRunOnEntry(text.sliced(line.start, entry->end - line.start), *entry);
                lineNumber = lastLine;
                line.end = entry->end;
                line.next = line.end + EnvSyntax::endingLengthAt(text, line.end);
            } else {
                mayRunOn = mayRunOn || mayRunOnLine(text.sliced(line.start, line.end - line.start));
            }
            if (line.hasEnding())
                ++endings[line.next - line.end == 2 ? 1 : text[line.end] == '\r' ? 2 : 0];
            ++lineNumber;
            pos = line.next;
        }
        if (again || !mayRunOn)
            break;
        const QString decoded = EnvSyntax::decoded(text.sliced(source->bodyStart));
        for (const DotenvReading::Assignment &assignment : DotenvReading::assignments(decoded)) {
            if (assignment.lastLine > assignment.keyLine)
                source->valuesOverLines.append({assignment.key, assignment.keyLine, assignment.lastLine});
        }
        if (source->valuesOverLines.isEmpty())
            break;
    }
    source->spans.squeeze();
    if (endings[1] > endings[0] && endings[1] >= endings[2])
        source->lineEnding = "\r\n";
    else if (endings[2] > endings[0] && endings[2] > endings[1])
        source->lineEnding = "\r";
    return EnvDocument(std::move(source));
}

QString EnvParser::tooLargeToWrite()
{
    return QCoreApplication::translate("EnvParser", "Not saved: with this edit the file would be larger than 64 MiB, "
                                                    "which Kelvane does not open. Make it smaller to save it.");
}

Result<QByteArray> EnvParser::read(const QString &path)
{
    Result<QByteArray> bytes = FileIO::readAll(path, maximumFileSize);
    if (!bytes && bytes.error().code == EFBIG)
        return tooLarge();
    return bytes;
}

Result<EnvDocument> EnvParser::load(const QString &path)
{
    Result<QByteArray> bytes = read(path);
    if (!bytes)
        return bytes.error();
    return parseUtf8(std::move(bytes).value());
}

QString EnvParser::whyNotAnEntry(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#') || matchActiveEntry(line))
        return {};
    QStringView rest = trimmed;
    if (rest.startsWith(u"export") && rest.size() > 6 && rest[6].isSpace())
        rest = rest.sliced(6).trimmed();
    const qsizetype equals = rest.indexOf(u'=');
    if (equals < 0)
        return QCoreApplication::translate("EnvParser", "not an entry: there is no '=' after the key");
    const QStringView key = rest.first(equals).trimmed();
    if (key.isEmpty())
        return QCoreApplication::translate("EnvParser", "not an entry: there is no key before '='");
    const QList<uint> characters = key.toUcs4();
    if (EnvSyntax::isDigit(characters.front()))
        return QCoreApplication::translate("EnvParser", "not an entry: a key may not start with a digit");
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (i == 0 ? EnvSyntax::isKeyStart(c) : EnvSyntax::isKeyPart(c))
            continue;
        if (CharacterClasses::isWhiteSpace(c))
            return QCoreApplication::translate("EnvParser", "not an entry: a key may not contain a space");
        return QCoreApplication::translate("EnvParser", "not an entry: a key may not contain '%1'").arg(QString::fromUcs4(&c, 1));
    }
    return QCoreApplication::translate("EnvParser", "not an entry: the line cannot be read as KEY=value");
}

namespace {

// Walks the parse's lines with the number (from 1) each starts on: an entry whose quoted value
// spans several lines counts each of them.
template <typename Visit>
void forEachNumberedLine(const EnvSource &source, Visit visit)
{
    const QByteArrayView text(source.text);
    qsizetype lineNumber = 0;
    EnvSyntax::forEachLine(text, source.bodyStart, source.spans, [&](const EnvSyntax::Line &line, qsizetype entry) {
        visit(line, entry, lineNumber + 1);
        if (entry < 0) {
            ++lineNumber;
            return;
        }
        for (qsizetype at = line.start;;) {
            ++lineNumber;
            const qsizetype next = EnvSyntax::lineAt(text, at).next;
            if (next >= line.end || next == at)
                return;
            at = next;
        }
    });
}

// The value over several lines that the line (from 1) is part of, after its first line.
const EnvSource::ValueOverLines *valueHolding(const EnvSource &source, qsizetype lineNumber)
{
    const auto &values = source.valuesOverLines;
    const auto startsAfter = [](qsizetype line, const EnvSource::ValueOverLines &value) { return line < value.keyLine; };
    const auto found = std::upper_bound(values.cbegin(), values.cend(), lineNumber - 1, startsAfter);
    if (found == values.cbegin())
        return nullptr;
    const EnvSource::ValueOverLines &value = *std::prev(found);
    return lineNumber - 1 > value.keyLine && lineNumber - 1 <= value.lastLine ? &value : nullptr;
}

// The value over several lines whose key stands on the line (from 1).
const EnvSource::ValueOverLines *valueStartingOn(const EnvSource &source, qsizetype lineNumber)
{
    const auto &values = source.valuesOverLines;
    const auto reaches = [&](const EnvSource::ValueOverLines &value) { return value.keyLine >= lineNumber - 1; };
    const auto found = std::find_if(values.cbegin(), values.cend(), reaches);
    return found != values.cend() && found->keyLine == lineNumber - 1 ? &*found : nullptr;
}

// Why a line that reads as an entry on its own is none: dotenv reads it as part of a value.
QString partOfValue(const EnvSource::ValueOverLines &value)
{
    return QCoreApplication::translate("EnvParser", "not an entry: dotenv reads this line as part of the value of %1, "
                                                    "which begins on line %2")
            .arg(value.key)
            .arg(value.keyLine + 1);
}

} // namespace

std::optional<EnvParser::AssignmentInValue> EnvParser::assignmentInValue(const EnvSource &source, QStringView key)
{
    std::optional<AssignmentInValue> found;
    if (source.valuesOverLines.isEmpty())
        return found;
    const QByteArrayView text(source.text);
    forEachNumberedLine(source, [&](const EnvSyntax::Line &line, qsizetype entry, qsizetype lineNumber) {
        const EnvSource::ValueOverLines *value = entry < 0 && !found ? valueHolding(source, lineNumber) : nullptr;
        if (!value)
            return;
        const std::optional<EnvSyntax::Entry> assignment = EnvSyntax::entryAt(text, line);
        if (assignment && !assignment->isCommentedOut
            && QString::fromUtf8(text.sliced(assignment->keyStart, assignment->keyLength)) == key)
            found = AssignmentInValue{lineNumber, value->key, value->keyLine + 1};
    });
    return found;
}

EnvParser::LinesNotTaken EnvParser::linesNotTaken(const EnvSource &source, qsizetype limit)
{
    LinesNotTaken result;
    const QByteArrayView text(source.text);
    forEachNumberedLine(source, [&](const EnvSyntax::Line &line, qsizetype entry, qsizetype lineNumber) {
        if (entry >= 0)
            return;
        const QString lineText = QString::fromUtf8(text.sliced(line.start, line.end - line.start));
        QString reason = whyNotAnEntry(lineText);
        // A line that would be an entry on its own is listed too, with the value it is part of
        // (or the lines its own value runs on over).
        if (const EnvSource::ValueOverLines *value = valueHolding(source, lineNumber); value && EnvSyntax::entryAt(text, line))
            reason = partOfValue(*value);
        else if (const EnvSource::ValueOverLines *own = valueStartingOn(source, lineNumber); own && EnvSyntax::entryAt(text, line))
            reason = QCoreApplication::translate("EnvParser", "not an entry: dotenv reads its value on over the lines "
                                                              "up to line %1")
                             .arg(own->lastLine + 1);
        if (!reason.isEmpty()) {
            if (result.lines.size() < limit)
                result.lines.append({lineNumber, lineText, std::move(reason)});
            ++result.total;
        }
    });
    return result;
}

QList<qsizetype> EnvParser::entryLineNumbers(const EnvSource &source)
{
    QList<qsizetype> numbers;
    numbers.reserve(source.spans.size());
    forEachNumberedLine(source, [&](const EnvSyntax::Line &, qsizetype entry, qsizetype lineNumber) {
        if (entry >= 0)
            numbers.append(lineNumber);
    });
    return numbers;
}

std::optional<EnvParser::EntryMatch> EnvParser::matchActiveEntry(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    return toUtf16(utf8, EnvSyntax::matchActive(utf8));
}

std::optional<EnvParser::EntryMatch> EnvParser::matchCommentedOutEntry(QStringView line)
{
    const QByteArray utf8 = line.toUtf8();
    return toUtf16(utf8, EnvSyntax::matchCommentedOut(utf8));
}

bool EnvParser::isEncryptedValue(QStringView value)
{
    static constexpr QStringView prefix = u"encrypted:";
    const QStringView v = trimmedBlank(value);
    if (v.startsWith(prefix))
        return true; // no outer quotes to remove: the first character is not a quote
    // Quoted: the quotes come off only when the last character is the same quote, standing alone.
    const QChar quote = v.isEmpty() ? QChar() : v[0];
    return (quote == u'"' || quote == u'\'') && v.size() >= prefix.size() + 2 && v.sliced(1).startsWith(prefix) && v.back() == quote
           && lastCharacterStandsAlone(v);
}
