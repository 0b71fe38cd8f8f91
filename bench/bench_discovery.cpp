// make bench: the scanner against find(1) with the same pruning on a generated tree of about
// 100,000 entries, the watcher's set-up time and watch count for it, and (the tree made a git
// repository of its 95,000 files) what asking git about every env file adds to a scan. The last
// line is the ratio scan_seconds / find_seconds.
#include "discovery/EnvProjectScanner.h"
#include "discovery/FSEventWatcher.h"
#include "discovery/GitState.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Counts every file makeFile creates in every tree, including the env files, and is never reset,
// so the printed total covers the whole run.
int g_files = 0;

void makeFile(const QByteArray &path)
{
    // O_TRUNC empties a path that already exists, and the count still goes up by one for it; any
    // failure to create a file stops the benchmark through qFatal.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.constData());
    ::close(fd);
    ++g_files;
}

// `count` files spread over folders `fanOut` wide, below `top`.
void makeTree(const QByteArray &top, int folders, int filesPerFolder, int fanOut, QRandomGenerator &random,
              QList<QByteArray> *created = nullptr)
{
    // The list starts with top so that the root itself gets files and can be a parent; it keeps
    // creation order.
    QList<QByteArray> made{top};
    QDir().mkpath(QString::fromUtf8(top));
    for (int i = 1; i < folders; ++i) {
        // Parents are picked only among the first fanOut * 4 folders made, or among all of them
        // while fewer exist. With fanOut 50, only the first 200 folders ever get children, which
        // keeps the tree shallow and wide.
        const QByteArray parent = made[random.bounded(qMin(int(made.size()), fanOut * 4))];
        // The folder index makes every name unique, so mkdir never meets an existing sibling.
        const QByteArray folder = parent + "/d" + QByteArray::number(i);
        ::mkdir(folder.constData(), 0755);
        made.append(folder);
    }
    // Each folder gets filesPerFolder files, and those with f divisible by 3 end in .json. With 10
    // per folder, files 0, 3, 6 and 9 are .json and six are .ts. None of them matches *.env*, so
    // both counts come from the env files alone.
    for (const QByteArray &folder : made) {
        for (int f = 0; f < filesPerFolder; ++f)
            makeFile(folder + "/file" + QByteArray::number(f) + (f % 3 ? ".ts" : ".json"));
    }
    if (created)
        *created = made;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + "/project";
    // A fixed seed makes the tree the same on every run.
    QRandomGenerator random(7);

    // ~30,000 ordinary files in ~3,000 folders, with ~300 env files among them at various depths.
    QList<QByteArray> folders;
    // 3,000 folders × 10 files gives 30,000 files.
    makeTree(root, 3000, 10, 50, random, &folders);
    for (int i = 0; i < 300; ++i) {
        static const char *const names[] = {"/.env", "/.env.local", "/.env.production", "/config.env"};
        // The names cycle with i % 4 into random folders, so two draws of the same folder and name
        // end up as one file.
        makeFile(folders[random.bounded(int(folders.size()))] + names[i % 4]);
    }
    // This tree and the .cache tree below hold no env files, so they only add work that pruning
    // should skip. find prunes .cache through its -name .* test.
    makeTree(root + "/node_modules", 5000, 10, 200, random); // ~50,000
    makeTree(root + "/.cache/objects", 300, 50, 30, random); // ~15,000
    std::printf("tree: %d files, %lld ordinary folders\n", g_files, qlonglong(folders.size()));

    const QString rootPath = QFile::decodeName(root);
    qsizetype found = 0;
    // Each scan is timed five times through bestSeconds; found keeps the env file count of the
    // last run.
    const double scanSeconds = bestSeconds(5, [&] {
        found = EnvProjectScanner::scan(rootPath, EnvProjectScanner::ignoredDirectoryNames()).allFiles().size();
    });

    // Directories named .* or any ignored name are pruned. Regular files whose names match *.env*,
    // ignoring case, are printed one per line.
    QStringList findArguments{rootPath, u"-type"_s, u"d"_s, u"("_s, u"-name"_s, u".*"_s};
    for (const QString &name : EnvProjectScanner::ignoredDirectoryNames())
        findArguments << u"-o"_s << u"-name"_s << name;
    findArguments << u")"_s << u"-prune"_s << u"-o"_s << u"-type"_s << u"f"_s << u"-iname"_s << u"*.env*"_s << u"-print"_s;
    qsizetype findFound = 0;
    const double findSeconds = bestSeconds(5, [&] {
        QProcess find;
        find.start(u"find"_s, findArguments);
        find.waitForFinished(-1);
        findFound = find.readAllStandardOutput().count('\n');
    });

    QElapsedTimer watchTimer;
    watchTimer.start();
    // The timing covers creation alone, and the callback ignores events. A null watcher prints 0
    // watches.
    auto watcher = FSEventWatcher::create({rootPath}, [](const QList<FSEventWatcher::Event> &) {});
    const double watchSeconds = double(watchTimer.nsecsElapsed()) / 1e9;

    std::printf("env files: scan %lld, find %lld\n", qlonglong(found), qlonglong(findFound));
    std::printf("scan_ms %.1f\n", scanSeconds * 1000);
    std::printf("find_ms %.1f\n", findSeconds * 1000);
    std::printf("watcher_setup_ms %.1f, inotify watches %d\n", watchSeconds * 1000, watcher ? watcher->watchCount() : 0);
    // The tree as a repository: every file tracked but the env files, which .gitignore keeps out
    // (a tenth of them tracked all the same).
    const auto git = [&](const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(rootPath);
        // The identity is passed with -c so that the commit works without any git configuration.
        process.start(u"git"_s, QStringList{u"-c"_s, u"user.name=b"_s, u"-c"_s, u"user.email=b@b"_s} + arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            qFatal("git %s failed: %s", qPrintable(arguments.join(u' ')), process.readAllStandardError().constData());
    };
    QFile ignore(rootPath + u"/.gitignore"_s);
    ignore.open(QIODevice::WriteOnly);
    // With these patterns, add -A leaves out .env, .env.local, .env.production and config.env.
    ignore.write(".env*\n*.env\n");
    ignore.close();
    git({u"init"_s, u"-q"_s});
    git({u"add"_s, u"-A"_s});
    // The tree is scanned again to get the env file paths that git is asked about.
    const QList<EnvFile> envFiles = EnvProjectScanner::scan(rootPath, EnvProjectScanner::ignoredDirectoryNames()).allFiles();
    QStringList envPaths;
    for (const EnvFile &file : envFiles)
        envPaths << file.path;
    QStringList forced{u"add"_s, u"-f"_s};
    // Indices 0, 10, 20 and so on are added with -f despite .gitignore. For 300 env files that
    // makes 30 tracked ones.
    for (qsizetype i = 0; i < envPaths.size(); i += 10)
        forced << envPaths[i];
    git(forced);
    git({u"commit"_s, u"-qm"_s, u"tree"_s});
    QProcess count;
    count.setWorkingDirectory(rootPath);
    count.start(u"git"_s, {u"ls-files"_s});
    count.waitForFinished(-1);
    // ls-files prints one tracked path per line, so the newline count is the repository's file
    // count.
    const qsizetype tracked = count.readAllStandardOutput().count('\n');
    QHash<QString, GitState::State> states;
    // Only statesOf is timed; the repository is built beforehand.
    const double gitSeconds = bestSeconds(5, [&] { states = GitState::statesOf(envPaths); });
    const auto trackedEnv = std::count_if(states.cbegin(), states.cend(),
                                          [](GitState::State s) { return s == GitState::State::tracked; });
    std::printf("git_state_ms %.1f for %lld env files (%lld tracked) in a repository of %lld files\n", gitSeconds * 1000,
                qlonglong(envPaths.size()), qlonglong(trackedEnv), qlonglong(tracked));
    // Above 1 means the scanner is slower than find.
    std::printf("scan_seconds / find_seconds = %.2f\n", scanSeconds / findSeconds);
    return 0;
}
