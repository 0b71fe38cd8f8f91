#include "EnvParser.h"

#include "CharacterClasses.h"
#include "EnvSyntax.h"
#include "util/FileIO.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <cerrno>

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
    return EnvParser::EntryMatch{match->isExported, at(match->keyStart),
                                 at(match->keyStart + match->keyLength) - at(match->keyStart), at(match->restStart),
                                 at(match->restStart + match->restLength) - at(match->restStart)};
}

IoError tooLarge()
{
    return IoError::withDescription(
            EFBIG, QCoreApplication::translate("EnvParser", "The file is larger than 64 MiB, too large to edit here"));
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
    // closes on a later one).
    qsizetype endings[3] = {0, 0, 0}; // LF, CR LF, CR
    qsizetype pos = source->bodyStart;
    while (pos < n) {
        EnvSyntax::Line line = EnvSyntax::lineAt(text, pos);
        if (const std::optional<EnvSyntax::Entry> entry = EnvSyntax::entryAt(text, line)) {
            source->spans.append({quint32(line.start), quint32(entry->end - line.start)});
            line.end = entry->end;
            line.next = line.end + EnvSyntax::endingLengthAt(text, line.end);
        }
        if (line.hasEnding())
            ++endings[line.next - line.end == 2 ? 1 : text[line.end] == '\r' ? 2 : 0];
        pos = line.next;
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
    const auto because = [](const char *reason) { return QCoreApplication::translate("EnvParser", reason); };
    QStringView rest = trimmed;
    if (rest.startsWith(u"export") && rest.size() > 6 && rest[6].isSpace())
        rest = rest.sliced(6).trimmed();
    const qsizetype equals = rest.indexOf(u'=');
    if (equals < 0)
        return because("not an entry: there is no '=' after the key");
    const QStringView key = rest.first(equals).trimmed();
    if (key.isEmpty())
        return because("not an entry: there is no key before '='");
    const QList<uint> characters = key.toUcs4();
    if (EnvSyntax::isDigit(characters.front()))
        return because("not an entry: a key may not start with a digit");
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (i == 0 ? EnvSyntax::isKeyStart(c) : EnvSyntax::isKeyPart(c))
            continue;
        if (CharacterClasses::isWhiteSpace(c))
            return because("not an entry: a key may not contain a space");
        return QCoreApplication::translate("EnvParser", "not an entry: a key may not contain '%1'").arg(QString::fromUcs4(&c, 1));
    }
    return because("not an entry: the line cannot be read as KEY=value");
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

} // namespace

EnvParser::LinesNotTaken EnvParser::linesNotTaken(const EnvSource &source, qsizetype limit)
{
    LinesNotTaken result;
    const QByteArrayView text(source.text);
    forEachNumberedLine(source, [&](const EnvSyntax::Line &line, qsizetype entry, qsizetype lineNumber) {
        if (entry >= 0)
            return;
        const QString lineText = QString::fromUtf8(text.sliced(line.start, line.end - line.start));
        if (QString reason = whyNotAnEntry(lineText); !reason.isEmpty()) {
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
    return (quote == u'"' || quote == u'\'') && v.size() >= prefix.size() + 2 && v.sliced(1).startsWith(prefix)
            && v.back() == quote && lastCharacterStandsAlone(v);
}
