#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the npm dotenv package (and dotenvx, which reads files the same way) hands a program for
// a text: its line pattern, trimming, outer quotes and "\n" escapes, with JavaScript's meaning of
// white space, "." and line ends. A value Kelvane writes must read back here as it was meant.
namespace DotenvReading {

// Every key the text assigns, with its value; a later assignment of a key wins.
QHash<QString, QString> parse(const QString &text);

// The value the text gives `key`, if it assigns it.
std::optional<QString> valueOf(const QString &text, QStringView key);

// Where dotenv reads an assignment: the line of its name and the line its value ends on (lines
// counted from 0, each ended by LF, CR LF or a lone CR, as EnvSyntax cuts them). A quoted value
// may run over several lines (CERT: "-----BEGIN...), and every line after the first is then
// part of the value, whatever it looks like.
struct Assignment {
    QString key;
    qsizetype keyLine = 0;
    qsizetype lastLine = 0;
};
QList<Assignment> assignments(const QString &text);

// A key both dotenv and the shells take as a variable name: [A-Za-z_][A-Za-z0-9_.]*.
bool isPortableKey(QStringView key);

// What dotenvx hands a program. It reads the same lines and takes off the same quotes as dotenv,
// but unescapes \' inside single quotes and \t too inside double quotes; and outside single quotes
// it replaces references ($NAME, ${NAME}, "\$" by "$") and runs commands ($(...)) through the
// shell, with the program's environment.
struct DotenvxValue {
    QString value;         // quotes and escapes taken off, nothing replaced
    bool isLiteral = true; // nothing in it is replaced or run: the program gets `value` exactly
};
QHash<QString, DotenvxValue> dotenvxParse(const QString &text);
std::optional<DotenvxValue> dotenvxValueOf(const QString &text, QStringView key);
// Whether dotenvx, outside single quotes, would replace or run anything in the value: it holds
// "$(", "${", "$" before a letter or "_", or "\$". (More than dotenvx replaces, such as "${"
// without "}", counts too: such a value is never written where dotenvx might touch it.)
bool dotenvxReplacesIn(QStringView value);

// Every assignment in file order, with what dotenv and dotenvx make of its value: one pass for
// the readers' models, which need the order and the lines.
struct Read {
    Assignment where;
    QString value;             // as dotenv reads it
    DotenvxValue dotenvx;      // as dotenvx reads it before replacing anything
    bool singleQuoted = false; // dotenvx's quote is "'": it replaces nothing in it
};
QList<Read> reads(const QString &text);

} // namespace DotenvReading
