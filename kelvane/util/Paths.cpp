/*
 * Converts path bytes to text and back without losing a byte, and does purely lexical arithmetic
 * on standardized paths. decode accepts UTF-8 only in its shortest, non-surrogate forms up to
 * U+10FFFF and maps every other byte b to U+DC00 + b; encode maps U+DC80-U+DCFF back to one byte
 * and UTF-8 encodes the rest, so encoding decoded bytes gives those bytes back. The remaining
 * functions split and join paths by "/" alone.
 */
#include "Paths.h"

#include <QDir>

#include <climits>
#include <unistd.h>

namespace {

QString currentFolder()
{
    char buffer[PATH_MAX];
    // getcwd fails when the path does not fit PATH_MAX or the folder is gone; Qt's own answer is
    // used then.
    return ::getcwd(buffer, sizeof buffer) ? Paths::decode(buffer) : QDir::currentPath();
}

} // namespace

QString Paths::decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    const auto at = [&](qsizetype i) { return uchar(bytes[i]); };
    // The bound check makes a sequence cut short by the end of the bytes invalid.
    const auto continuation = [&](qsizetype i) { return i < n && (at(i) & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const uchar b = at(i);
        char32_t c = 0;
        qsizetype length = 0;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if (b >= 0xC2 && b < 0xE0 && continuation(i + 1)) {
            // Lead bytes start at 0xC2, which leaves out the overlong forms C0 and C1; e.g. C3 A9
            // gives (0x03 << 6) | 0x29 = U+00E9.
            c = char32_t(b & 0x1F) << 6 | (at(i + 1) & 0x3F);
            length = 2;
        } else if (b >= 0xE0 && b < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            c = char32_t(b & 0x0F) << 12 | char32_t(at(i + 1) & 0x3F) << 6 | (at(i + 2) & 0x3F);
            length = c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0; // no overlong forms, no surrogates
        } else if (b >= 0xF0 && b < 0xF5 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            c = char32_t(b & 0x07) << 18 | char32_t(at(i + 1) & 0x3F) << 12 | char32_t(at(i + 2) & 0x3F) << 6 | (at(i + 3) & 0x3F);
            // F4 90 80 80 and beyond would exceed U+10FFFF, so they are refused.
            length = c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
        }
        // Only the lead byte is escaped; its continuation bytes fit no branch on the next passes
        // and are escaped one by one.
        if (length == 0) {
            // Only bytes 0x80-0xFF reach this, since a byte below 0x80 always decodes, so the
            // result lies in U+DC80-U+DCFF: 0xFF becomes U+DCFF.
            text += QChar(char16_t(0xDC00 + b)); // a byte of its own
            ++i;
            continue;
        }
        text += QChar::fromUcs4(c);
        i += length;
    }
    return text;
}

QByteArray Paths::encode(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // These are exactly the values decode produces for undecodable bytes; other lone
        // surrogates go through toUtf8 below.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            bytes += char(c - 0xDC00);
            continue;
        }
        // A valid pair is encoded together, giving one four-byte sequence.
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            bytes += path.sliced(i, 2).toUtf8();
            ++i;
            continue;
        }
        bytes += path.sliced(i, 1).toUtf8();
    }
    return bytes;
}

QString Paths::displayText(QStringView path)
{
    QString text = path.toString();
    for (QChar &c : text) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QString Paths::standardized(const QString &path)
{
    // An empty path stands for the current folder.
    if (path.isEmpty())
        return currentFolder();
    // e.g. "a/../b" with current folder "/home/u" becomes "/home/u/b".
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : currentFolder() + u'/' + path);
}

QStringView Paths::lastComponent(QStringView path)
{
    // Without this, the empty text after the only slash would be returned.
    if (path == u"/")
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

bool Paths::isWithin(QStringView path, QStringView folder)
{
    if (!path.startsWith(folder))
        return false;
    // The separator test keeps "/ab" from counting as inside "/a"; "/" is a prefix of every
    // absolute path and needs no separator after it.
    return path.size() == folder.size() || folder == u"/" || path[folder.size()] == u'/';
}

QStringView Paths::parent(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return u"."; // a bare name is in the current folder
    // "/etc" gives "/", "/a/b" gives "/a".
    return slash == 0 ? path.first(1) : path.first(slash);
}

QString Paths::child(QStringView folder, QStringView name)
{
    QString path;
    path.reserve(folder.size() + name.size() + 1);
    path += folder;
    // With folder "/" this gives "/name", not "//name".
    if (!folder.endsWith(u'/'))
        path += u'/';
    path += name;
    return path;
}
