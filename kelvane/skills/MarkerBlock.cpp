#include "MarkerBlock.h"

#include "document/CharacterClasses.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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
    const QRegularExpression endComment(u"<!--\\s*"_s + escaped + u":end\\s*-->"_s, QRegularExpression::UseUnicodePropertiesOption);
    // The block ends at the first end comment that has a start comment before it, and starts at
    // the start comment nearest to it: a stray start comment further up (an old block whose end
    // was deleted) and the user's lines after it are not swallowed.
    if (startComment.isValid() && endComment.isValid()) {
        for (QRegularExpressionMatch end = endComment.match(existing); end.hasMatch();
             end = endComment.match(existing, end.capturedEnd())) {
            const qsizetype endStart = end.capturedStart();
            for (qsizetype at = endStart > 0 ? existing.lastIndexOf(u"<!--", endStart - 1) : -1; at >= 0;
                 at = at > 0 ? existing.lastIndexOf(u"<!--", at - 1) : -1) {
                const QRegularExpressionMatch start = startComment.match(existing, at, QRegularExpression::NormalMatch,
                                                                         QRegularExpression::AnchorAtOffsetMatchOption);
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

namespace {

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Where a rule file goes: its folder, held open, and its name in it.
struct Placement {
    Fd folder;
    QByteArray name;
};

// The components of a path relative to the root, "." dropped and ".." taken back; false when
// it would leave the root.
bool appendComponents(QList<QByteArray> &components, QByteArrayView path)
{
    for (const QByteArray &part : path.toByteArray().split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (components.isEmpty())
                return false;
            components.removeLast();
        } else {
            components.append(part);
        }
    }
    return true;
}

bool isInside(const QByteArray &path, const QByteArray &root)
{
    return path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
}

QByteArray realPath(const QByteArray &path)
{
    char buffer[PATH_MAX];
    return ::realpath(path.constData(), buffer) ? QByteArray(buffer) : QByteArray();
}

// Finds the rule file's place by walking from the root folder, held open, one component at a
// time without following links (O_NOFOLLOW); a link on the way is read and its target walked
// again from the root, so nothing checked is ever resolved again by path, and a folder swapped
// for a link meanwhile is refused, not followed. Every link must stay inside the root, and every
// folder on the way and the file must belong to the root's owner: a repository (or another user
// who may write into it) could otherwise aim `.rules` at `~/.bashrc`. Missing folders are made.
Result<Placement> place(const QString &root, const QString &path)
{
    const QByteArray rootPath = Paths::encode(root);
    Fd rootFd(::open(rootPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (rootFd.get() < 0 || ::fstat(rootFd.get(), &st) != 0)
        return IoError::fromErrno(errno);
    const uid_t owner = st.st_uid;
    const QByteArray canonicalRoot = realPath(rootPath);
    QList<QByteArray> pending;
    if (!appendComponents(pending, Paths::encode(QDir(root).relativeFilePath(path))) || pending.isEmpty())
        return IoError::withDescription(
                EXDEV, QCoreApplication::translate("InstallWriter", "%1 is outside %2; nothing was written.").arg(path, root));

    QList<QByteArray> walked;
    Fd current(::dup(rootFd.get()));
    const auto shown = [&](const QByteArray &name) {
        QString text = root;
        for (const QByteArray &part : walked)
            text += u'/' + Paths::decode(part);
        return text + u'/' + Paths::decode(name);
    };
    const auto anotherUser = [&](const QString &what) {
        return IoError::withDescription(
                EACCES, QCoreApplication::translate("InstallWriter", "%1 belongs to another user; nothing was written.").arg(what));
    };
    for (int hops = 0; !pending.isEmpty();) {
        const QByteArray name = pending.takeFirst();
        const bool last = pending.isEmpty();
        if (::fstatat(current.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return IoError::fromErrno(errno);
            if (last)
                return Placement{std::move(current), name};
            if (::mkdirat(current.get(), name.constData(), 0777) != 0 && errno != EEXIST)
                return IoError::fromErrno(errno);
            pending.prepend(name); // opened below like any folder
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++hops > 40)
                return IoError::fromErrno(ELOOP);
            QByteArray target(PATH_MAX, Qt::Uninitialized);
            const ssize_t length = ::readlinkat(current.get(), name.constData(), target.data(), size_t(target.size()));
            if (length < 0)
                return IoError::fromErrno(errno);
            target.truncate(length);
            QList<QByteArray> next;
            bool inside;
            if (target.startsWith('/')) {
                const QByteArray base = isInside(target, rootPath) ? rootPath : canonicalRoot;
                inside = isInside(target, base) && appendComponents(next, target.sliced(std::min(base.size(), target.size())));
            } else {
                next = walked;
                inside = appendComponents(next, target);
            }
            if (!inside) {
                return IoError::withDescription(
                        EXDEV, QCoreApplication::translate("InstallWriter", "%1 is a link to %2, outside %3; nothing was written.")
                                       .arg(shown(name), Paths::decode(target), root));
            }
            pending = next + pending;
            walked.clear();
            current = Fd(::dup(rootFd.get()));
            continue;
        }
        if (st.st_uid != owner)
            return anotherUser(shown(name));
        if (last) {
            if (!S_ISREG(st.st_mode))
                return IoError::withDescription(
                        EINVAL, QCoreApplication::translate("InstallWriter", "%1 is not a regular file.").arg(shown(name)));
            return Placement{std::move(current), name};
        }
        if (!S_ISDIR(st.st_mode))
            return IoError::fromErrno(ENOTDIR);
        Fd folder(::openat(current.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.get() < 0)
            return IoError::fromErrno(errno);
        current = std::move(folder);
        walked.append(name);
    }
    return IoError::fromErrno(EINVAL); // not reached: the last component returns
}

// The file's bytes, or empty when it does not exist yet.
Result<QByteArray> readAt(const Placement &placement)
{
    Fd fd(::openat(placement.folder.get(), placement.name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? Result<QByteArray>(QByteArray()) : Result<QByteArray>(IoError::fromErrno(errno));
    return FileIO::readAllFrom(fd.get());
}

// Replaces the file in its folder, atomically, keeping an existing file's mode.
Result<void> writeAt(const Placement &placement, const QByteArray &bytes)
{
    const int folder = placement.folder.get();
    struct stat st;
    const mode_t mode = ::fstatat(folder, placement.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? st.st_mode & 0777 : 0666;
    const QByteArray temporary = FileIO::temporaryNameFor(placement.name);
    Fd fd(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.get() < 0)
        return IoError::fromErrno(errno);
    const auto fail = [&](int code) {
        ::unlinkat(folder, temporary.constData(), 0);
        return IoError::fromErrno(code);
    };
    if (!FileIO::writeFully(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return fail(errno);
    fd.reset();
    if (::renameat(folder, temporary.constData(), folder, placement.name.constData()) != 0)
        return fail(errno);
    Fd sync(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sync.get() >= 0)
        (void)::fsync(sync.get());
    return {};
}

} // namespace

Result<void> InstallWriter::writeDedicated(const QString &root, const QString &path, const QString &content)
{
    const Result<Placement> placement = place(root, path);
    if (!placement)
        return placement.error();
    return writeAt(placement.value(), content.toUtf8());
}

Result<MarkerBlock::Action> InstallWriter::upsertMarker(const QString &root, const QString &path, const QString &content,
                                                        const QString &id)
{
    const Result<Placement> placement = place(root, path);
    if (!placement)
        return placement.error();
    const Result<QByteArray> bytes = readAt(placement.value());
    if (!bytes)
        return bytes.error();
    const Result<QString> current = FileIO::decodeUtf8(bytes.value());
    if (!current)
        return current.error();
    const QString existing = current.value();
    MarkerBlock::UpsertResult result = MarkerBlock::upsert(existing, content, id);
    // A file whose lines all end in CR LF gets its block in CR LF too.
    if (existing.contains(u"\r\n"_s) && existing.count(u'\n') == existing.count(u"\r\n"_s)) {
        result.text.replace(u"\r\n"_s, u"\n"_s);
        result.text.replace(u"\n"_s, u"\r\n"_s);
    }
    if (const Result<void> written = writeAt(placement.value(), result.text.toUtf8()); !written)
        return written.error();
    return result.action;
}
