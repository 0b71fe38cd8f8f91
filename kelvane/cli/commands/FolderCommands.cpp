/*
 * scan and watch both take a project folder checked by Common::checkFolder. scan runs
 * EnvProjectScanner over the folder, warns about each subfolder it could not read, and prints the
 * found files both as a tree of directory nodes and as a flat list of display paths. watch starts
 * an FSEventWatcher on the standardized folder and writes each batch of events as one JSON line
 * from the watcher's thread, while the calling thread waits on a condition variable until the time
 * runs out or a write fails. The flags guarded by the mutex are how the watcher's thread tells the
 * waiting thread to stop.
 */
#include "Commands.h"
#include "Common.h"
#include "JsonWriter.h"
#include "discovery/EnvProjectScanner.h"
#include "discovery/FSEventWatcher.h"
#include "util/Paths.h"

#include <QElapsedTimer>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

// Writes one directory node and, recursively, each of its children, so the JSON nests as deep as
// the folders do; each file lists its name, relative directory and display path.
void writeNode(JsonWriter &json, const EnvDirectoryNode &node)
{
    json.beginObject();
    json.key(u"relativePath");
    json.value(node.relativePath);
    json.key(u"name");
    json.value(node.name());
    json.key(u"directFiles");
    json.beginArray();
    for (const EnvFile &file : node.directFiles) {
        json.beginObject();
        json.key(u"name");
        json.value(file.name());
        json.key(u"relativeDirectory");
        json.value(file.relativeDirectory);
        json.key(u"displayPath");
        json.value(file.displayPath());
        json.endObject();
    }
    json.endArray();
    json.key(u"children");
    json.beginArray();
    for (const EnvDirectoryNode &child : node.children)
        writeNode(json, child);
    json.endArray();
    json.endObject();
}

QString scanJson(const EnvDirectoryNode &root)
{
    JsonWriter json;
    json.beginObject();
    json.key(u"root");
    writeNode(json, root);
    json.key(u"allFiles");
    json.beginArray();
    // allFiles repeats the files of the whole tree as display paths only, for a consumer that does
    // not need the nesting.
    for (const EnvFile &file : root.allFiles())
        json.value(file.displayPath());
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}

QString batchJson(qint64 ms, const QList<FSEventWatcher::Event> &events, const QString &project)
{
    // A batch is relevant when at least one event path counts for the project under the same
    // ignored folder names the scan uses; an empty batch is never relevant.
    const bool relevant = std::any_of(events.cbegin(), events.cend(), [&](const FSEventWatcher::Event &event) {
        return EnvProjectScanner::isRelevantEventPath(event.path, project, EnvProjectScanner::ignoredDirectoryNames());
    });
    // Compact layout plus the trailing newline added below keep each batch to a single line of
    // output.
    JsonWriter json(JsonWriter::Layout::compact);
    json.beginObject();
    json.key(u"ms");
    json.value(ms);
    json.key(u"relevant");
    json.value(relevant);
    json.key(u"events");
    json.beginArray();
    for (const FSEventWatcher::Event &event : events) {
        json.beginObject();
        json.key(u"path");
        json.value(event.path);
        // The six flags go out in this fixed order as boolean keys, so a new event flag needs a
        // pair added here.
        const std::pair<const char16_t *, bool> flags[] = {
                {u"isDirectory", event.isDirectory}, {u"isCreated", event.isCreated},   {u"isRemoved", event.isRemoved},
                {u"isRenamed", event.isRenamed},     {u"isModified", event.isModified}, {u"mustScanSubDirs", event.mustScanSubDirs},
        };
        for (const auto &[name, flag] : flags) {
            json.key(name);
            json.value(flag);
        }
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.text() + u'\n';
}

const Command::Argument folderArgument{.name = "DIR",
                                       .kind = ValueKind::folder,
                                       .help = QT_TRANSLATE_NOOP("CommandLine", "the project folder")};

} // namespace

ScanCommand::ScanCommand()
    : Command({.name = "scan",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "print the env files found in a project folder as JSON"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Print the env files found in a project folder and its subfolders, as "
                                                               "the window lists them, as JSON. Folders such as node_modules and .git "
                                                               "are left out."),
               .arguments = {folderArgument},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the folder was scanned")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "the folder could not be read, or the output could not be written")}},
               .examples = {{"scan ~/src/shop", "list the env files of a project"}}})
{
}

int ScanCommand::execute(const Invocation &invocation) const
{
    const QString &folder = invocation.arguments[0];
    if (!Common::checkFolder(folder, "scan", invocation.err))
        return failure;
    const EnvProject project = EnvProjectScanner::scanProject(folder, EnvProjectScanner::ignoredDirectoryNames());
    // An unreadable subfolder only warns; the scan still succeeds as long as the project as a
    // whole is readable.
    for (const QString &skipped : project.unreadableFolders)
        Common::print(invocation.err, tr("kelvane-cli: warning: cannot read %1, its files are not listed\n").arg(skipped));
    if (!project.isReadable())
        return failure;
    return Common::finish(invocation.out, invocation.err, scanJson(project.root));
}

WatchCommand::WatchCommand()
    : Command({.name = "watch",
               .summary = QT_TRANSLATE_NOOP("CommandLine", "print the folder's changes, one JSON line per batch"),
               .description = QT_TRANSLATE_NOOP("CommandLine", "Watch a project folder and print its changes as the window sees them, "
                                                               "one JSON line per batch of events, until interrupted or for the "
                                                               "given number of seconds."),
               .arguments = {folderArgument},
               .options = {{.name = "--seconds",
                            .valueName = "N",
                            .kind = ValueKind::number,
                            .help = QT_TRANSLATE_NOOP("CommandLine", "stop after N seconds (default: until interrupted)")}},
               .outcomes = {{0, QT_TRANSLATE_NOOP("CommandLine", "the time ran out")},
                            {1, QT_TRANSLATE_NOOP("CommandLine", "the folder could not be watched, or the output could not be "
                                                                 "written")}},
               .examples = {{"watch . --seconds 10", "print what changes in the current folder "
                                                     "during ten seconds"}}})
{
}

int WatchCommand::execute(const Invocation &invocation) const
{
    std::optional<double> seconds;
    if (const std::optional<QString> text = invocation.value(u"--seconds")) {
        bool ok = false;
        seconds = text->toDouble(&ok);
        // A century at most: beyond that the wait's clock would overflow.
        if (!ok || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 3.2e9) {
            return usageError(invocation, tr("'--seconds' needs a number of seconds from 0 to 3200000000, not '%1'").arg(*text));
        }
    }
    const QString &folder = invocation.arguments[0];
    std::FILE *out = invocation.out;
    if (!Common::checkFolder(folder, "watch", invocation.err))
        return failure;
    // batchJson checks relevance against this same standardized path, so the watcher and the
    // relevance check see the folder in one form.
    const QString project = Paths::standardized(folder);
    QElapsedTimer clock;
    // Started before the watcher is created, so each batch's ms counts from the start of watching.
    clock.start();
    // Batches arrive on the watcher's thread; a batch that cannot be written ends the command.
    std::mutex mutex;
    std::condition_variable stopped;
    bool outputFailed = false;
    int outputError = 0;
    auto watcher = FSEventWatcher::create({project}, [&](const QList<FSEventWatcher::Event> &events) {
        const QByteArray bytes = batchJson(clock.elapsed(), events, project).toUtf8();
        // errno is cleared so that a failed write or flush leaves its own code for the message,
        // not one left from earlier.
        errno = 0;
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
        if (std::fflush(out) != 0 || std::ferror(out)) {
            std::lock_guard lock(mutex);
            outputError = errno;
            outputFailed = true;
            stopped.notify_all();
        }
    });
    if (!watcher) {
        Common::print(invocation.err, tr("kelvane-cli: cannot watch %1: inotify is not available\n").arg(folder));
        return failure;
    }
    {
        // The predicate covers spurious wake-ups and a failure signalled before the wait began,
        // since outputFailed is read under the lock either way.
        std::unique_lock lock(mutex);
        if (seconds)
            stopped.wait_for(lock, std::chrono::duration<double>(*seconds), [&] { return outputFailed; });
        else
            stopped.wait(lock, [&] { return outputFailed; }); // until interrupted
    }
    // The watcher is stopped before outputFailed is read to choose the result.
    watcher->stop();
    if (outputFailed) {
        Common::print(invocation.err, tr("kelvane-cli: cannot write the output: %1\n").arg(qt_error_string(outputError)));
        return failure;
    }
    // Success is reached only when the given time ran out with no failed write; without --seconds
    // the command ends only by a write failure or by being interrupted.
    return success;
}
