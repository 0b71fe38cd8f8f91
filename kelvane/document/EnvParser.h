#pragma once

#include "EnvDocument.h"
#include "util/IoError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace EnvParser {

// The largest file Kelvane opens as a document. A .env file is a few kilobytes; the limit keeps
// every document a desktop editor can show within a few times its file's size.
inline constexpr qint64 maximumFileSize = qint64(64) * 1024 * 1024;
// Why an edit that would take a file past that size is not written.
QString tooLargeToWrite();

// Parses .env text. Total: every text gives a document, every line that is not an entry is kept
// verbatim, and rendering the document unchanged gives the text back. Every call makes fresh ids.
EnvDocument parse(const QString &text);

// The same on a file's bytes, which must be valid UTF-8 (EILSEQ otherwise) and within the limit.
Result<EnvDocument> parseUtf8(QByteArray bytes);

// Parses bytes known to be valid UTF-8, of any size.
EnvDocument parseValidUtf8(QByteArray bytes);

// Reads a file that is to be parsed: the reading error, or EFBIG with a clear message for a file
// beyond the limit.
Result<QByteArray> read(const QString &path);

// Reads a file and parses it; fails with the reading error (invalid UTF-8 and oversize included).
Result<EnvDocument> load(const QString &path);

// The two entry patterns, public so they can be checked against reference regular expressions.
// Positions are UTF-16 offsets into the line given.
struct EntryMatch {
    bool isExported = false;
    qsizetype keyStart = 0;
    qsizetype keyLength = 0;
    qsizetype restStart = 0; // everything after "=" and the white space after it
    qsizetype restLength = 0;
};

// ^\s*(export\s+)?([\p{L}_][\p{L}\p{N}_\.]*)\s*=\s*(.*)$ with ICU's meaning of \s, ".", "$".
std::optional<EntryMatch> matchActiveEntry(QStringView line);
// The same with "#" and optional white space in front of the optional "export".
std::optional<EntryMatch> matchCommentedOutEntry(QStringView line);

// A line that is neither an entry, a comment nor blank: where it stands and why it is no entry.
struct LineNotTaken {
    qsizetype lineNumber = 0; // from 1
    QString text;
    QString reason; // "not an entry: a key may not contain '-'"
};
// Why a line is not an entry ("" for an entry, a comment or a blank line).
QString whyNotAnEntry(QStringView line);
// The parse's lines that are not taken, in order: the first `limit` of them, and how many there
// are in all.
struct LinesNotTaken {
    QList<LineNotTaken> lines;
    qsizetype total = 0;
};
LinesNotTaken linesNotTaken(const EnvSource &source, qsizetype limit);
// An active assignment of `key` on a line that dotenv reads as part of another key's value
// (MY-KEY="start / B=2 / end"): where it stands, and whose value it is part of (lines from 1).
struct AssignmentInValue {
    qsizetype lineNumber = 0;
    QString valueKey;
    qsizetype valueLineNumber = 0;
};
std::optional<AssignmentInValue> assignmentInValue(const EnvSource &source, QStringView key);
// The line (from 1) each parsed entry starts on.
QList<qsizetype> entryLineNumbers(const EnvSource &source);

// Whether a value is a dotenvx ciphertext: trimmed, one pair of outer quotes removed, it starts
// with "encrypted:".
bool isEncryptedValue(QStringView value);

} // namespace EnvParser
