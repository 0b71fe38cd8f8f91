#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Paths {

// A path is bytes on Linux, and a name need not be UTF-8. Paths are held as text that keeps
// every byte: valid UTF-8 decodes as usual, and each byte that is not part of valid UTF-8
// becomes a lone surrogate U+DC80-U+DCFF (which no decoded text contains); encode turns it back
// into that byte. Every path that reaches the file system goes through these two.
QString decode(QByteArrayView bytes);
QByteArray encode(QStringView path);

// A path or name for people to read: each undecodable byte shown as U+FFFD.
QString displayText(QStringView path);

// The standardized form of a path: absolute (relative paths are taken from the current folder),
// no "." or ".." components, no repeated or trailing "/". Purely lexical: symbolic links are not
// resolved. Paths are compared in this form everywhere.
QString standardized(const QString &path);

// The last component of a standardized path ("/" for the root).
QStringView lastComponent(QStringView path);

// The path without its last component ("/" stays "/", a bare name gives ".").
QStringView parent(QStringView path);

// Whether a standardized path is the folder or lies below it.
bool isWithin(QStringView path, QStringView folder);

// `name` (a file name or a relative path) inside `folder`.
QString child(QStringView folder, QStringView name);

} // namespace Paths
