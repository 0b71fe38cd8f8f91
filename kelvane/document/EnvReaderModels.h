#pragma once

#include "DotenvReading.h"
#include "EnvReaders.h"

#include <QList>
#include <QString>

// The models behind EnvReaders::read: one hand-written scanner per reader, each following the
// real program's own parser step by step (the quirks included), linear in the file's size.
namespace EnvReaderModels {

// The file as the models get it: decoded once, for all readers.
struct Source {
    QString text;             // the UTF-8 decoded, a byte-order mark kept as U+FEFF
    bool bom = false;         // the file starts with a byte-order mark
    bool invalidUtf8 = false; // some bytes are no UTF-8 (decoded as U+FFFD)
    qsizetype longestLineBytes = 0;
    QList<qsizetype> lineStarts; // where each line starts in `text`: lines end in LF, CR LF or a lone CR

    QByteArrayView bytes;   // the file itself, for as long as the Source lives
    bool keptBytes = false; // bytes that are not UTF-8 are lone surrogates (below)

    // Bytes that are not UTF-8 are U+FFFD, as a JavaScript, Python or Ruby reader decodes them;
    // with `keepBytes`, each is a lone surrogate as Paths::decode has it, for the readers that
    // hand a program the bytes themselves (the shell): Paths::encode gives them back.
    explicit Source(QByteArrayView utf8, bool keepBytes = false);
    // The line (from 0) that holds text[position].
    qsizetype lineAt(qsizetype position) const;
};

// Each is empty of `why`: EnvReaders fills it in from what the line holds.
EnvReaders::FileReading dotenv(const Source &source);
EnvReaders::FileReading dotenvx(const Source &source);
// dotenv and dotenvx read the same lines: one pass of dotenv's pattern serves both.
QList<DotenvReading::Read> dotenvReads(const Source &source);
EnvReaders::FileReading dotenv(const QList<DotenvReading::Read> &reads);
EnvReaders::FileReading dotenvx(const QList<DotenvReading::Read> &reads);
EnvReaders::FileReading node(const Source &source);
EnvReaders::FileReading pythonDotenv(const Source &source, bool asCompose);
EnvReaders::FileReading rubyDotenv(const Source &source);
EnvReaders::FileReading godotenv(const Source &source);
EnvReaders::FileReading docker(const Source &source);
EnvReaders::FileReading sh(const Source &source);
EnvReaders::FileReading systemd(const Source &source);

} // namespace EnvReaderModels
