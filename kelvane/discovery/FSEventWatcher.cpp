/*
 * Watches one folder tree with inotify on a thread of its own and hands batches of changes to a
 * handler. create opens an inotify descriptor and an eventfd, has the Reader add a watch for each
 * folder that is not pruned before the thread starts, then runs Reader::run. run polls both
 * descriptors, turns inotify events into Event records, keeps the watches in step with folders
 * created, moved in or moved away, and hands on the pending events at most once per latency. stop
 * sets the stop flag and writes to the eventfd to wake poll, then joins the thread and closes both
 * descriptors. Only the first path given is watched.
 */
#include "FSEventWatcher.h"

#include "EnvProjectScanner.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QThread>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWatcher, "kelvane.discovery.watcher")

namespace {

// IN_ONLYDIR makes a watch fail on anything that is not a folder, and IN_EXCL_UNLINK drops events
// for children after they are unlinked.
constexpr uint32_t watchMask = IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_MODIFY
                               | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR | IN_EXCL_UNLINK;

qint64 monotonicMilliseconds()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The monotonic clock keeps clock changes out of the latency. 5 s and 250000000 ns give 5250
    // ms.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Folders whose changes never matter to a scan are not watched at all.
bool isPrunedName(QStringView name)
{
    return EnvProjectScanner::isPrunedDirectoryName(name, EnvProjectScanner::ignoredDirectoryNames());
}

} // namespace

class FSEventWatcher::Reader
{
public:
    Reader(QString root, Handler handler, double latency, int inotifyFd, int wakeFd)
        : m_root(std::move(root)),
          m_handler(std::move(handler)),
          m_latencyMs(qint64(latency * 1000)),
          m_inotifyFd(inotifyFd),
          m_wakeFd(wakeFd)
    {
    }
    ~Reader() { closeDescriptors(); }

    // Watches the tree; runs before the thread starts.
    void setUp() { addTree(m_root, nullptr); }

    void run()
    {
        QList<Event> pending;
        // Starting far in the past makes the first change count as coming after a quiet period;
        // half of the minimum keeps now - lastDelivery from overflowing.
        qint64 lastDelivery = std::numeric_limits<qint64>::min() / 2;
        qint64 deadline = -1;
        struct pollfd fds[2] = {{m_inotifyFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        while (!m_stopping.load()) {
            int timeout = -1;
            // While events are pending, poll waits only until the deadline; otherwise it waits
            // until an event or a wake-up arrives.
            if (deadline >= 0)
                timeout = int(std::max<qint64>(0, deadline - monotonicMilliseconds()));
            const int ready = ::poll(fds, 2, timeout);
            // EINTR only starts the loop again.
            if (ready < 0 && errno != EINTR) {
                qCWarning(lcWatcher) << "Watching" << m_root << "ended:" << qt_error_string(errno);
                return;
            }
            // Checked straight after poll, since requestStop wakes poll through the eventfd.
            if (m_stopping.load())
                return;
            if (ready > 0 && (fds[0].revents & POLLIN))
                readEvents(pending);

            const qint64 now = monotonicMilliseconds();
            if (pending.isEmpty())
                continue;
            // The first change after a quiet period goes out at once; later ones wait until one
            // latency after the previous batch.
            if (deadline < 0)
                deadline = now - lastDelivery >= m_latencyMs ? now : lastDelivery + m_latencyMs;
            // With a 300 ms latency and a batch at 1000: a change read at 1100 waits until 1300
            // and collects whatever arrives meanwhile, while one read at 1500 goes out at once.
            if (now < deadline)
                continue;
            if (m_stopping.load())
                return;
            // The handler runs on the reader thread; a stop called from inside it only sets the
            // flag.
            m_handler(pending);
            pending.clear();
            lastDelivery = now;
            deadline = -1;
        }
    }

    void requestStop()
    {
        m_stopping.store(true);
        // Adding to the eventfd counter makes it readable, which wakes poll.
        const uint64_t one = 1;
        (void)::write(m_wakeFd, &one, sizeof one);
    }

    void closeDescriptors()
    {
        if (m_inotifyFd >= 0)
            ::close(m_inotifyFd);
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
        // Reset to -1 so that a second call, from stop and then the destructor, closes nothing
        // twice.
        m_inotifyFd = m_wakeFd = -1;
    }

    int watchCount() const { return m_watchCount.load(); }

private:
    void readEvents(QList<Event> &pending)
    {
        // Aligned for inotify_event; each read returns whole events only.
        alignas(struct inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t length = ::read(m_inotifyFd, buffer, sizeof buffer);
            // The descriptor is non-blocking, so EAGAIN ends the drain; any other error ends it
            // too.
            if (length <= 0)
                return; // EAGAIN: drained
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + offset);
                handle(*event, pending);
                // Each record is the header plus len bytes of name padded with null bytes.
                offset += ssize_t(sizeof(struct inotify_event) + event->len);
            }
        }
    }

    void handle(const struct inotify_event &event, QList<Event> &pending)
    {
        // Rescanning from the root adds the missing watches. Watches that already exist are kept,
        // because inotify_add_watch on a watched folder gives back its existing descriptor. The
        // contents are not reported one by one.
        if (event.mask & IN_Q_OVERFLOW) {
            // Events were lost, including perhaps new folders: say so, and watch what is missing.
            pending.append(Event{m_root, false, false, false, false, false, true});
            addTree(m_root, nullptr);
            return;
        }
        const QString folder = m_pathOfWatch.value(event.wd);
        // Events for a watch already forgotten are dropped.
        if (folder.isNull())
            return;
        if (event.mask & IN_IGNORED) { // the folder is gone (or was moved away and unwatched)
            forgetWatch(event.wd);
            return;
        }
        const QString name = event.len > 0 ? Paths::decode(event.name) : QString();
        // An event without a name concerns the watched folder itself, IN_DELETE_SELF for example.
        const QString path = name.isEmpty() ? folder : Paths::child(folder, name);
        const bool isDirectory = event.mask & IN_ISDIR;
        pending.append(Event{path, isDirectory, bool(event.mask & IN_CREATE), bool(event.mask & (IN_DELETE | IN_DELETE_SELF)),
                             bool(event.mask & (IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF)),
                             bool(event.mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)), false});
        // Only folders named inside their parent change the set of watches.
        if (!isDirectory || name.isEmpty())
            return;
        // A folder renamed within the tree arrives as IN_MOVED_FROM under its old path and
        // IN_MOVED_TO under its new one, so its watches are dropped and then added again under the
        // new paths.
        if (event.mask & IN_MOVED_FROM)
            removeTree(path);
        // Pruned folders stay unwatched. For a new folder, addTree reports what is already inside,
        // because it may have been written before the folder's watch existed.
        if ((event.mask & (IN_CREATE | IN_MOVED_TO)) && !isPrunedName(name))
            addTree(path, &pending);
    }

    // Watches `top` and every folder below it that is not pruned. With `found`, everything
    // already inside is reported as created: it may have been written before its folder's
    // watch existed.
    void addTree(const QString &top, QList<Event> *found)
    {
        QStringList folders{top};
        // After ENOSPC, this Reader never tries to add another watch.
        while (!folders.isEmpty() && !m_watchLimitReached) {
            const QString folder = folders.takeLast();
            const QByteArray native = Paths::encode(folder);
            // The root itself may be a link and is followed; the folders below it are not.
            const uint32_t mask = watchMask | (folder == m_root ? 0 : IN_DONT_FOLLOW);
            const int wd = ::inotify_add_watch(m_inotifyFd, native.constData(), mask);
            if (wd < 0) {
                if (errno == ENOSPC) {
                    m_watchLimitReached = true;
                    qCWarning(lcWatcher).noquote() << "The inotify watch limit (fs.inotify.max_user_watches) is reached; changes below"
                                                   << folder << "and other folders of" << m_root << "are not seen.";
                }
                // Any other failure skips the folder without a warning.
                continue; // vanished meanwhile, or not readable
            }
            rememberWatch(wd, folder);
            // The folder is listed after its watch exists, so a file made in between appears in
            // the listing, in an event, or in both.
            FileIO::listFolder(native, true, [&](const char *rawName, unsigned char type) {
                const QString name = Paths::decode(rawName);
                const QString path = Paths::child(folder, name);
                if (found)
                    found->append(Event{path, type == DT_DIR, true, false, false, false, false});
                if (type == DT_DIR && !isPrunedName(name))
                    folders.append(path);
            });
        }
    }

    // A folder moved away keeps its watches (inotify follows the inode); drop them, since the
    // paths they would report are no longer true.
    void removeTree(const QString &top)
    {
        // The "/" in the prefix keeps "/srv/app/a" from taking "/srv/app/ab" with it.
        const QString prefix = top + u'/';
        QList<int> gone;
        for (auto it = m_pathOfWatch.cbegin(); it != m_pathOfWatch.cend(); ++it) {
            if (it.value() == top || it.value().startsWith(prefix))
                gone.append(it.key());
        }
        for (const int wd : gone) {
            ::inotify_rm_watch(m_inotifyFd, wd);
            forgetWatch(wd);
        }
    }

    void rememberWatch(int wd, const QString &folder)
    {
        // A descriptor returned again for a folder already watched is counted once.
        if (!m_pathOfWatch.contains(wd))
            m_watchCount.fetch_add(1);
        m_pathOfWatch.insert(wd, folder);
    }

    void forgetWatch(int wd)
    {
        // The count drops only for a descriptor that was known.
        if (m_pathOfWatch.remove(wd))
            m_watchCount.fetch_sub(1);
    }

    const QString m_root;
    const Handler m_handler;
    const qint64 m_latencyMs;
    int m_inotifyFd;
    int m_wakeFd;
    std::atomic<bool> m_stopping{false};
    // Atomic because watchCount() reads it from other threads.
    std::atomic<int> m_watchCount{0};
    bool m_watchLimitReached = false;
    QHash<int, QString> m_pathOfWatch; // only touched by set-up, then by the reader thread
};

std::unique_ptr<FSEventWatcher> FSEventWatcher::create(const QStringList &paths, Handler handler, double latency)
{
    // Without paths or a handler, no watcher is made.
    if (paths.isEmpty() || !handler)
        return nullptr;
    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        qCWarning(lcWatcher) << "inotify is not available:" << qt_error_string(errno);
        return nullptr;
    }
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        ::close(inotifyFd);
        return nullptr;
    }
    std::unique_ptr<FSEventWatcher> watcher(new FSEventWatcher);
    watcher->m_reader = std::make_unique<Reader>(Paths::standardized(paths.first()), std::move(handler), latency, inotifyFd, wakeFd);
    // Watches are set up before the thread starts, so they exist once create returns and
    // m_pathOfWatch is never touched by two threads at once.
    watcher->m_reader->setUp();
    Reader *reader = watcher->m_reader.get();
    // The thread holds a raw pointer to the Reader, which the watcher owns.
    watcher->m_thread = QThread::create([reader] { reader->run(); });
    watcher->m_thread->setObjectName(QStringLiteral("kelvane.fsevents"));
    watcher->m_thread->start();
    return watcher;
}

FSEventWatcher::~FSEventWatcher()
{
    stop();
}

void FSEventWatcher::stop()
{
    if (!m_thread)
        return;
    m_reader->requestStop();
    // Waiting here would mean the thread waiting for itself. m_thread is kept, so a later stop
    // from another thread still joins it.
    if (QThread::currentThread() == m_thread)
        return; // from the handler: the loop ends as soon as it returns
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The descriptors are closed only after the join, so the reader thread never polls a closed
    // descriptor.
    m_reader->closeDescriptors();
}

int FSEventWatcher::watchCount() const
{
    return m_reader ? m_reader->watchCount() : 0;
}

size_t qHash(const FSEventWatcher::Event &event, size_t seed) noexcept
{
    // Every field of the event takes part in the hash.
    return qHashMulti(seed, event.path, event.isDirectory, event.isCreated, event.isRemoved, event.isRenamed, event.isModified,
                      event.mustScanSubDirs);
}
