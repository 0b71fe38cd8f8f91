/*
 * Launches kelvane-cli as a child process and gathers its exit code and both output streams into a
 * CliRun. The launch can take an optional environment overlay, working folder and standard input,
 * and can run as the nobody user through setpriv. A run that ends by signal reports -1. A run
 * still going after two minutes returns a default CliRun, with exitCode -1 and empty output.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// Runs kelvane-cli as a whole process: its exit code (-1 when it did not exit normally) and
// everything it printed.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct CliOptions {
    QByteArray standardInput;
    QString workingDirectory;
    bool asNobody = false;        // through setpriv, as a second local user
    QStringList environment = {}; // NAME=VALUE, over the test's own
};

inline CliRun runCli(const QStringList &arguments, const CliOptions &options = {})
{
    QProcess process;
    // The environment is replaced only when settings are given. Each setting splits at its first
    // '=', so 'A=b=c' sets A to 'b=c'. An entry without '=' sets that name to an empty value.
    if (!options.environment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &setting : options.environment)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        process.setProcessEnvironment(environment);
    }
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (options.asNobody) {
        process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                             QStringLiteral("--clear-groups"), QStringLiteral(KELVANE_CLI_PATH)}
                                                         + arguments);
    } else {
        process.start(QStringLiteral(KELVANE_CLI_PATH), arguments);
    }
    // Input is always written and the channel closed, so a command that reads standard input sees
    // end of file even when no input was given.
    process.write(options.standardInput);
    process.closeWriteChannel();
    // Two minutes covers the slowest commands; a timeout is reported as the empty default result
    // rather than as partial output.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}
