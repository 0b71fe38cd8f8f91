/*
 * Keeps 64 fixed slots, each one cleanup action with its paths copied into fixed buffers, so the
 * signal handler reads them without allocating. A registration claims a free slot by
 * compare-and-swap from free to filling, copies its data, then marks it ready; release marks it
 * free again. On a stopping signal the handler runs each ready slot once, grouped by kind, then
 * ends the process through the signal's default action. A crash first runs the crash hook, at most
 * once, then takes the same path.
 */
#include "SignalCleanup.h"

#include <QtGlobal>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { killGroup, removeFile, removeFolder, restore };
// The filling state hides a slot whose paths are half copied: undoAll acts only on ready slots.
enum State { slotFree = 0, slotFilling = 1, slotReady = 2 };

struct Slot {
    std::atomic<int> state{slotFree};
    Kind kind = Kind::removeFile;
    pid_t group = 0;
    // Each path is stored NUL-terminated; unused ones hold an empty string.
    char first[PATH_MAX] = {};
    char second[PATH_MAX] = {};
    char third[PATH_MAX] = {};
};

constexpr int slotCount = 64;
Slot g_slots[slotCount];

bool copyPath(char *to, const QByteArray &from)
{
    // A path of PATH_MAX bytes or more leaves no room for the NUL and is refused.
    if (from.size() >= PATH_MAX)
        return false;
    std::memcpy(to, from.constData(), size_t(from.size()));
    to[from.size()] = '\0';
    return true;
}

int acquire(Kind kind, pid_t group, const QByteArray &a, const QByteArray &b = {}, const QByteArray &c = {})
{
    for (int i = 0; i < slotCount; ++i) {
        int expected = slotFree;
        // Only one thread can move a given slot from free to filling.
        if (!g_slots[i].state.compare_exchange_strong(expected, slotFilling))
            continue;
        Slot &slot = g_slots[i];
        slot.kind = kind;
        slot.group = group;
        // On a path too long the slot is freed and -1 returned; a Registration holding -1 does
        // nothing on release.
        if (!copyPath(slot.first, a) || !copyPath(slot.second, b) || !copyPath(slot.third, c)) {
            slot.state.store(slotFree);
            return -1;
        }
        slot.state.store(slotReady);
        return i;
    }
    return -1; // more at once than any real run has; such work is then not undone on a signal
}

// Async-signal-safe from here on.

using SignalCleanup::writeAll;

void restore(const Slot &slot)
{
    // Static, so 64 KiB is not taken from the handler's stack, which for a crash is the 64 KiB
    // alternate one.
    static char buffer[64 * 1024];
    const int in = ::open(slot.first, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    struct stat st;
    if (::stat(slot.second, &st) != 0) {
        ::close(in); // deleted meanwhile: it stays deleted
        ::unlink(slot.first);
        return;
    }
    // O_EXCL: if anything already has the scratch name the open fails, and target and backup stay
    // as they are.
    const int out = ::open(slot.third, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        ::close(in);
        return;
    }
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        // An interrupted read is retried; a read of 0 is the end and counts as success.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer, got)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // 07777 keeps the set-user-ID, set-group-ID and sticky bits along with the permissions.
    mode_t mode = st.st_mode & 07777;
    // The owner and group come back too; when they cannot, the group bits would apply to the
    // wrong group, so they go (as in every write).
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(out, st.st_uid, st.st_gid) != 0
        && ::fchown(out, uid_t(-1), st.st_gid) != 0)
        mode &= ~mode_t(0070);
    // The mode is set after fchown, since a change of owner can clear the set-ID bits; fsync comes
    // before the rename so the content is on disk before it takes the target's name.
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
    // close runs even when the copy already failed, and its own failure counts.
    ok = ::close(out) == 0 && ok;
    // rename replaces the target in one step; only then is the backup removed.
    if (ok && ::rename(slot.third, slot.second) == 0)
        ::unlink(slot.first);
    else
        ::unlink(slot.third); // the backup stays: nothing is lost
}

void undoAll()
{
    // Groups are killed before any file work, so a running child stops writing while files are
    // restored or removed; files go before folders because rmdir removes only an empty folder.
    for (const Kind kind : {Kind::killGroup, Kind::restore, Kind::removeFile, Kind::removeFolder}) {
        for (Slot &slot : g_slots) {
            if (slot.state.load() != slotReady || slot.kind != kind)
                continue;
            switch (kind) {
            case Kind::killGroup:
                // kill(-0, ...) would be kill(0, ...), which signals this process's own group.
                if (slot.group > 0)
                    ::kill(-slot.group, SIGKILL);
                break;
            case Kind::restore:
                restore(slot);
                break;
            case Kind::removeFile:
                ::unlink(slot.first);
                break;
            case Kind::removeFolder:
                ::rmdir(slot.first);
                break;
            }
        }
    }
}

std::atomic<SignalCleanup::CrashHook> g_crashHook{nullptr};

void onSignal(int signal)
{
    static std::atomic<bool> running{false};
    // A second signal while cleanup runs skips undoAll and goes straight on to the default action.
    if (!running.exchange(true))
        undoAll();
    // End the way the signal would have ended the process.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void onCrash(int signal)
{
    static std::atomic<bool> crashing{false};
    if (!crashing.exchange(true)) {
        if (const SignalCleanup::CrashHook hook = g_crashHook.load())
            hook(signal);
    }
    // A crash then gets the same undo and re-raise as a stopping signal.
    onSignal(signal);
}

void installSignalStack()
{
    // The alternate stack is per thread: only the thread that calls install gets it.
    static char stack[64 * 1024];
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
}

} // namespace

void SignalCleanup::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        ::signal(SIGXFSZ, SIG_IGN);
        // Blocking every stop signal during the handler keeps one from interrupting the undo of
        // another.
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Every signal that ends the process unless caught, but SIGPIPE (a closed output ends a
        // command only when it writes, after its work is done) and the profilers' timers.
        const auto stops = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
        for (const int signal : stops) {
            sigaddset(&action.sa_mask, signal);
        }
        for (const int signal : stops) {
            // A signal the parent chose to ignore (nohup) stays ignored.
            struct sigaction current = {};
            // The current disposition is read before it is replaced.
            if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
                continue;
            ::sigaction(signal, &action, nullptr);
        }
        installSignalStack();
        struct sigaction crash = {};
        crash.sa_handler = onCrash;
        // SA_ONSTACK runs the handler on the alternate stack, so a stack overflow still reaches
        // it.
        crash.sa_flags = SA_ONSTACK;
        sigemptyset(&crash.sa_mask);
        for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS})
            ::sigaction(signal, &crash, nullptr);
    });
}

bool SignalCleanup::writeAll(int fd, const char *data, ssize_t length)
{
    while (length > 0) {
        // An interrupted write is retried; a write of 0 counts as failure, which keeps the loop
        // from spinning.
        const ssize_t written = ::write(fd, data, size_t(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        length -= written;
    }
    return true;
}

void SignalCleanup::setCrashHook(CrashHook hook)
{
    g_crashHook.store(hook);
}

SignalCleanup::Registration &SignalCleanup::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        release();
        // The other Registration is left with -1, so its destructor frees nothing.
        m_slot = std::exchange(other.m_slot, -1);
    }
    return *this;
}

SignalCleanup::Registration SignalCleanup::Registration::removeFile(const QByteArray &path)
{
    return Registration(acquire(Kind::removeFile, 0, path));
}

SignalCleanup::Registration SignalCleanup::Registration::removeFolder(const QByteArray &path)
{
    return Registration(acquire(Kind::removeFolder, 0, path));
}

SignalCleanup::Registration SignalCleanup::Registration::killProcessGroup(pid_t group)
{
    return Registration(acquire(Kind::killGroup, group, {}));
}

SignalCleanup::Registration SignalCleanup::Registration::restoreFile(const QByteArray &backup, const QByteArray &target,
                                                                     const QByteArray &scratch)
{
    // The arguments fill first, second and third in the order restore reads them: backup, target,
    // scratch.
    return Registration(acquire(Kind::restore, 0, backup, target, scratch));
}

void SignalCleanup::Registration::release()
{
    // After this the slot may be claimed again by any thread.
    if (m_slot >= 0)
        g_slots[m_slot].state.store(slotFree);
    m_slot = -1;
}
