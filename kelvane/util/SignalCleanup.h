#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <utility>

// What must be undone even when the process is told to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT and
// every other signal that would end it, SIGPIPE aside) in the middle of a save or a dotenvx call:
// a dotenvx process group still running, a private copy holding a plaintext value, a
// half-written temporary file, a file whose save has begun (it goes back to its backup). Work
// that creates such a thing registers it for as long as it exists; the handler undoes every
// registration with async-signal-safe calls only, then lets the signal end the process as it
// would have.
namespace SignalCleanup {

// Installs the handlers, once per process, and ignores SIGXFSZ: a write beyond `ulimit -f` then
// fails with EFBIG like any failed write instead of killing the process halfway. A crash
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS) undoes the same, on a signal stack of its own
// for the installing thread (so a stack overflow there is handled too), then ends the process as
// the signal would have, and without a core file: the process holds decrypted secrets, so it is not
// dumpable either (no core, and no other process of the user may attach to it or read its memory).
void install();

// Runs first when the process crashes, with the signal; async-signal-safe calls only.
using CrashHook = void (*)(int signal);
void setCrashHook(CrashHook hook);

// write(2) until everything is written; async-signal-safe.
bool writeAll(int fd, const char *data, ssize_t length);

class Registration
{
public:
    Registration() = default;
    Registration(Registration &&other) noexcept : m_slot(std::exchange(other.m_slot, -1)) {}
    Registration &operator=(Registration &&other) noexcept;
    ~Registration() { release(); }
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;

    // The file or (empty) folder is removed.
    static Registration removeFile(const QByteArray &path);
    static Registration removeFolder(const QByteArray &path);
    // The process group gets SIGKILL.
    static Registration killProcessGroup(pid_t group);
    // `target` (a real file, links already resolved) gets the bytes of `backup` back, in place:
    // written through a temporary `scratch` beside it with the target's mode, owner and group;
    // then the backup goes.
    static Registration restoreFile(const QByteArray &backup, const QByteArray &target, const QByteArray &scratch);

    // Done: nothing to undo any more.
    void release();

private:
    explicit Registration(int slot) : m_slot(slot) {}
    int m_slot = -1;
};

} // namespace SignalCleanup
