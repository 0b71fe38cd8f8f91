#include "MarkerBlock.h"

#include "document/CharacterClasses.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString MarkerBlock::block(const QString &body, const QString &id)
{
    return u"<!-- "_s + id + u":start (managed by Quorvalent.app, do not edit) -->\n"_s
            + CharacterClasses::trimmedBlankAndNewline(body).toString() + u"\n<!-- "_s + id + u":end -->"_s;
}

namespace {

// A line feed at the end that is not the second half of a CR LF pair (which counts as one line
// break of its own kind).
bool endsWithLineFeeds(const QString &text, int count)
{
    const QString feeds(count, u'\n');
    return text.endsWith(feeds) && !text.endsWith(u'\r' + feeds);
}

} // namespace

MarkerBlock::UpsertResult MarkerBlock::upsert(const QString &existing, const QString &body, const QString &id)
{
    const QString newBlock = block(body, id);
    const QString escaped = QRegularExpression::escape(id);
    const QRegularExpression startComment(u"<!--\\s*"_s + escaped + u":start[^>]*-->"_s,
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpression endComment(u"<!--\\s*"_s + escaped + u":end\\s*-->"_s,
                                        QRegularExpression::UseUnicodePropertiesOption);
    // The block ends at the first end comment that has a start comment before it, and starts at
    // the start comment nearest to it: a stray start comment further up (an old block whose end
    // was deleted) and the user's lines after it are not swallowed.
    if (startComment.isValid() && endComment.isValid()) {
        for (QRegularExpressionMatch end = endComment.match(existing); end.hasMatch();
             end = endComment.match(existing, end.capturedEnd())) {
            const qsizetype endStart = end.capturedStart();
            for (qsizetype at = endStart > 0 ? existing.lastIndexOf(u"<!--", endStart - 1) : -1; at >= 0;
                 at = at > 0 ? existing.lastIndexOf(u"<!--", at - 1) : -1) {
                const QRegularExpressionMatch start =
                        startComment.match(existing, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (start.hasMatch() && start.capturedEnd() <= endStart) {
                    QString text = existing;
                    text.replace(at, end.capturedEnd() - at, newBlock);
                    return {text, Action::replaced};
                }
            }
        }
    }
    if (existing.isEmpty())
        return {newBlock + u'\n', Action::created};
    const QString separator = endsWithLineFeeds(existing, 2) ? QString() : endsWithLineFeeds(existing, 1) ? u"\n"_s : u"\n\n"_s;
    return {existing + separator + newBlock + u'\n', Action::created};
}

std::optional<IoError> InstallWriter::writeDedicated(const QString &path, const QString &content)
{
    if (const std::optional<IoError> error = FileIO::makeDirectories(Paths::parent(path).toString()))
        return error;
    return FileIO::writeAtomically(path, content.toUtf8());
}

Result<MarkerBlock::Action> InstallWriter::upsertMarker(const QString &path, const QString &content, const QString &id)
{
    if (const std::optional<IoError> error = FileIO::makeDirectories(Paths::parent(path).toString()))
        return *error;
    QString existing;
    const Result<QString> current = FileIO::readUtf8(path);
    if (current)
        existing = current.value();
    else if (current.error().code != ENOENT)
        return current.error();
    MarkerBlock::UpsertResult result = MarkerBlock::upsert(existing, content, id);
    // A file whose lines all end in CR LF gets its block in CR LF too.
    if (existing.contains(u"\r\n"_s) && existing.count(u'\n') == existing.count(u"\r\n"_s)) {
        result.text.replace(u"\r\n"_s, u"\n"_s);
        result.text.replace(u"\n"_s, u"\r\n"_s);
    }
    if (const std::optional<IoError> error = FileIO::writeAtomically(path, result.text.toUtf8()))
        return *error;
    return result.action;
}

namespace {

QByteArray realPath(const QByteArray &path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

bool isInside(const QByteArray &path, const QByteArray &root)
{
    return path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
}

} // namespace

std::optional<QString> InstallWriter::linkProblem(const QString &root, const QString &path)
{
    const QByteArray canonicalRoot = realPath(Paths::encode(root));
    struct stat st;
    if (canonicalRoot.isEmpty() || ::stat(canonicalRoot.constData(), &st) != 0)
        return std::nullopt; // nothing there yet: the folders are created as real folders
    const uid_t owner = st.st_uid;
    const QString relative = QDir(root).relativeFilePath(path);
    QByteArray current = canonicalRoot;
    QString shown = root; // the path as the user knows it, for the message
    for (const QString &component : relative.split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray candidate = current + '/' + Paths::encode(component);
        shown += u'/' + component;
        if (::lstat(candidate.constData(), &st) != 0)
            return std::nullopt; // the rest does not exist and is created below `current`
        if (!S_ISLNK(st.st_mode)) {
            current = candidate;
            continue;
        }
        QByteArray target = realPath(candidate);
        QByteArray ownerPath = target;
        if (target.isEmpty()) {
            // Dangling: the file at the end of the chain (every hop followed, as the writer will)
            // would be created. Its folder must be checked instead.
            const Result<QByteArray> named = FileIO::resolvedPath(candidate);
            if (!named)
                return QCoreApplication::translate("InstallWriter", "%1 is a link that cannot be followed.").arg(shown);
            const QByteArray end = named.value();
            const qsizetype slash = end.lastIndexOf('/');
            ownerPath = realPath(slash > 0 ? end.left(slash) : QByteArray("/"));
            if (ownerPath.isEmpty())
                return QCoreApplication::translate("InstallWriter", "%1 is a link to a place that does not exist.").arg(shown);
            target = ownerPath + end.sliced(slash);
        }
        if (!isInside(target, canonicalRoot)) {
            return QCoreApplication::translate("InstallWriter", "%1 is a link to %2, outside %3; nothing was written.")
                    .arg(shown, Paths::decode(target), root);
        }
        if (::stat(ownerPath.constData(), &st) != 0 || st.st_uid != owner) {
            return QCoreApplication::translate("InstallWriter", "%1 is a link to %2, which belongs to another user; "
                                                                "nothing was written.")
                    .arg(shown, Paths::decode(target));
        }
        current = target;
    }
    return std::nullopt;
}
