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

} // namespace DotenvReading
