#include "FileLoader.h"

#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <sys/stat.h>

namespace {

// What tells one version of a file from another without reading it: a program that writes the
// file in place changes its modification time and size, one that replaces it changes its inode.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    int error = 0;

    static Stamp of(const QString &path)
    {
        Stamp stamp;
        struct stat st;
        if (::stat(Paths::encode(path).constData(), &st) != 0) {
            stamp.error = errno;
            return stamp;
        }
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
        stamp.changed = st.st_ctim;
        return stamp;
    }
    bool operator==(const Stamp &other) const
    {
        return device == other.device && inode == other.inode && size == other.size && error == other.error
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

} // namespace

// What the window's thread and the worker share. The worker posts to `owner` only under the
// lock, and the owner clears it under the lock before it goes, so nothing is posted to an object
// being destroyed.
struct FileLoader::Shared {
    QMutex lock;
    FileLoader *owner = nullptr;
    // The load the window wants; a worker whose load is older stops at its next step.
    std::atomic<quint64> wanted{0};
    // The version of the file the current attempt began reading.
    Stamp stamp;

    // Runs `call` on the owner's thread, unless the owner is gone.
    template <typename Call>
    void post(Call call)
    {
        QMutexLocker locked(&lock);
        if (owner)
            QMetaObject::invokeMethod(owner, std::move(call), Qt::QueuedConnection);
    }
};

bool FileLoader::readsInBackground(const QString &path)
{
    struct stat st;
    return ::stat(Paths::encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > backgroundSize;
}

FileLoader::FileLoader(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
    // One file at a time: an abandoned load ends at its next step, and two large files are not
    // held at once.
    m_pool.setMaxThreadCount(1);
}

FileLoader::~FileLoader()
{
    {
        QMutexLocker locked(&m_shared->lock);
        m_shared->owner = nullptr;
    }
    m_shared->wanted = 0;
    m_pool.waitForDone();
}

void FileLoader::start(const QString &path, const QString &name)
{
    const bool was = isLoading();
    m_loading = path;
    m_fileName = name;
    setProgress(0);
    begin(path);
    if (!was)
        emit loadingChanged();
}

void FileLoader::begin(const QString &path)
{
    const quint64 generation = ++m_generation;
    m_shared->wanted = generation;
    const std::shared_ptr<Shared> shared = m_shared;
    const std::function<void(const QString &, int)> afterRead = m_afterRead;
    m_pool.start([shared, generation, path, afterRead] {
        const auto stillWanted = [&] { return shared->wanted == generation; };
        const auto report = [&](double progress) {
            shared->post([shared, generation, progress] {
                if (shared->owner && shared->wanted == generation)
                    shared->owner->setProgress(progress);
            });
        };
        auto loaded = std::make_shared<Loaded>();
        loaded->path = path;
        for (int attempt = 0; stillWanted(); ++attempt) {
            const Stamp before = Stamp::of(path);
            {
                QMutexLocker locked(&shared->lock);
                shared->stamp = before;
            }
            if (attempt > 0)
                shared->post([shared, generation] {
                    if (shared->owner && shared->wanted == generation)
                        emit shared->owner->restarted();
                });
            report(0.02);
            Result<QByteArray> bytes = EnvParser::read(path);
            if (afterRead)
                afterRead(path, attempt);
            if (!stillWanted())
                return;
            if (!bytes) {
                loaded->error = bytes.error();
            } else {
                report(0.15);
                loaded->digest = FileIO::digestOf(bytes.value());
                report(0.3);
                if (!stillWanted())
                    return;
                Result<EnvDocument> document = EnvParser::parseUtf8(bytes.value());
                if (!stillWanted())
                    return;
                if (!document) {
                    loaded->error = document.error();
                } else {
                    report(0.7);
                    loaded->bytes = std::move(bytes).value();
                    loaded->document = std::move(document).value();
                    report(0.95);
                }
            }
            // Changed while it was read (or is gone now): read again what is there now.
            if (Stamp::of(path) == before)
                break;
            *loaded = Loaded{path, std::nullopt, {}, {}, {}};
        }
        shared->post([shared, generation, loaded] {
            FileLoader *owner = shared->owner;
            if (!owner || shared->wanted != generation)
                return;
            owner->stop();
            emit owner->loaded(*loaded);
        });
    });
}

void FileLoader::stop()
{
    m_shared->wanted = 0;
    if (!isLoading())
        return;
    m_loading.reset();
    m_fileName.clear();
    setProgress(0);
    emit loadingChanged();
}

void FileLoader::cancel()
{
    if (!isLoading())
        return;
    stop();
    emit cancelled();
}

void FileLoader::recheck()
{
    if (!m_loading)
        return;
    Stamp began;
    {
        QMutexLocker locked(&m_shared->lock);
        began = m_shared->stamp;
    }
    if (Stamp::of(*m_loading) == began)
        return;
    setProgress(0);
    begin(*m_loading);
    emit restarted();
}

void FileLoader::setProgress(double progress)
{
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    emit progressChanged();
}

void FileLoader::readContent(const QString &path, std::function<void(std::optional<Content>)> done,
                             const std::optional<QByteArray> &known)
{
    const quint64 generation = ++m_contentGeneration;
    const std::shared_ptr<Shared> shared = m_shared;
    // Not on the load's worker: a comparison is quick and must not wait behind a load.
    QThreadPool::globalInstance()->start([shared, generation, path, known, done = std::move(done)] {
        const auto read = [&]() -> std::optional<Content> {
            // The digest first, read in pieces: unchanged, the file is not held whole at all.
            if (known) {
                if (const Result<QByteArray> digest = FileIO::digestOfFile(path); digest && digest.value() == *known)
                    return Content{digest.value(), {}};
            }
            const Result<QByteArray> bytes = FileIO::readAll(path);
            if (!bytes)
                return std::nullopt;
            Content content{FileIO::digestOf(bytes.value()), {}};
            if (content.digest != known) {
                if (const Result<QString> text = FileIO::decodeUtf8(bytes.value()))
                    content.text = text.value();
            }
            return content;
        };
        std::optional<Content> content = read();
        shared->post([shared, generation, content = std::move(content), done] {
            FileLoader *owner = shared->owner;
            if (!owner || owner->m_contentGeneration != generation)
                return;
            owner->m_contentDone = generation;
            done(content);
        });
    });
}
