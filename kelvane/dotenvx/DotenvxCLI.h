#pragma once

#include "DotenvxInterface.h"

#include <QStringList>

#include <optional>
#include <vector>

// What a finished child process left behind.
struct ProcessOutput {
    QString standardOutput; // UTF-8; empty when the stream was not valid UTF-8
    QString standardError;
    int exitStatus = 0;

    bool operator==(const ProcessOutput &) const = default;
};

// Runs the real dotenvx command-line tool, one short-lived process per call.
//
// dotenvx evaluates the files it reads: `$VAR` is expanded and `$(command)` is run in unquoted
// and double-quoted values. It is therefore never pointed at the user's file. Each call writes
// a private copy holding only the file's DOTENV_PUBLIC_KEY lines and the one entry needed, its
// value in single quotes, which dotenvx takes literally, under the user's file name (dotenvx
// derives key names from it) in a private folder. The copy lives only in memory: a file in
// $XDG_RUNTIME_DIR, or, when there is no private runtime folder, a memory file the child inherits
// and reads through a link to /proc/self/fd/N; never on a disk. Secrets never appear on a command line, where
// every local user could read them. The copy is removed when the call ends, and on every signal
// that can be caught (a process killed outright takes its memory files with it).
class DotenvxCLI : public DotenvxInterface
{
public:
    // The program and arguments that find dotenvx through the user's login shell.
    struct Lookup {
        QString program;
        QStringList arguments;
    };

    // The standard locations and lookup.
    DotenvxCLI();
    // For tests: other candidates, another lookup, a shorter time limit.
    DotenvxCLI(QStringList candidates, Lookup lookup, int timeoutMilliseconds = 60000);

    bool isAvailable() const override;
    using DotenvxInterface::decrypt;
    DotenvxResult<QString> decrypt(const QString &key, const QString &path,
                                   const std::optional<QString> &storedCiphertext) const override;
    using DotenvxInterface::encrypt;
    DotenvxResult<QString> encrypt(const QString &key, const QString &value, const QString &path,
                                   const std::optional<QByteArray> &expectedDigest) const override;
    DotenvxResult<QString> ciphertextFor(const QString &key, const QString &value, const QString &path) const override;

    // /opt/homebrew/bin, /usr/local/bin, ~/.local/bin and ~/.bun/bin, built once per process.
    static const QStringList &candidatePaths();
    // The first executable candidate, else what the login shell's `command -v dotenvx` names
    // (trimmed) when that is an executable file. Looked up afresh on every call.
    std::optional<QString> locateExecutable() const;
    // Runs the program directly (no shell) with stdin from /dev/null, reading both pipes until it
    // exits. A child still running after the time limit is killed and the call fails.
    // `inherited`: descriptors the child is to have open (they close on exec elsewhere).
    Result<ProcessOutput> runTool(const QString &executable, const QStringList &arguments, const QString &workingDirectory,
                                  const std::vector<int> &inherited = {}) const;

private:
    QStringList m_candidates;
    Lookup m_lookup;
    int m_timeoutMilliseconds;
};
