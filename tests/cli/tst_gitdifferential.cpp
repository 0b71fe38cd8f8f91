// What git would do with env files, asked of Kelvane and of git itself on the same repositories:
// the states (tracked, ignored, would be added) and what `kelvane-cli doctor` reports must be
// git's own answers on every repository shape, and the pre-commit hook must block what git would
// commit.

#include "CliRun.h"
#include "common/TestEnvironment.h"
#include "common/TestResults.h"
#include "discovery/GitState.h"
#include "util/FileIO.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;
using GitState::State;

namespace {

// Result of one git run; exitCode keeps -1 when git does not finish within the wait, so a check
// for exit code 0 also treats a hang as a failure.
struct GitRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs git in folder with fixed -c settings placed before the arguments: an identity so commits
// work without user configuration, "main" as the first branch, and local-path transport allowed so
// "submodule add" can clone from a folder. The process environment is replaced only when a
// non-empty one is given; otherwise git inherits this process's environment.
GitRun git(const QString &folder, const QStringList &arguments, const QProcessEnvironment &env = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(u"git"_s, QStringList{u"-c"_s, u"user.name=t"_s, u"-c"_s, u"user.email=t@t"_s, u"-c"_s, u"init.defaultBranch=main"_s,
                                        u"-c"_s, u"protocol.file.allow=always"_s}
                                    + arguments);
    // Gives up after 60 seconds and returns the default GitRun, with exit code -1 and both outputs
    // empty.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Fails the current test when git exits non-zero, and puts git's stderr in the message; because
// QVERIFY2 only returns from this helper, callers that must stop afterwards check
// QTest::currentTestFailed themselves.
void must(const QString &folder, const QStringList &arguments)
{
    const GitRun run = git(folder, arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(arguments.join(u' ') + u": "_s + QString::fromUtf8(run.err)));
}

void write(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so shapes can write deep paths such as a/b/c/.env in one
    // call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Private, so that what doctor says is about git alone.
    QVERIFY(FileIO::writeAtomically(path, bytes, 0600));
}

// The token-shaped line that every secret file holds; templates and harmless files use an empty
// GITHUB_TOKEN= instead.
const QByteArray secret = "GITHUB_TOKEN=ghp_0123456789abcdef\n";

// git's own verdict for one file, from `git status` in the innermost repository (a different
// question from the ones Kelvane asks).
State gitVerdict(const QString &path)
{
    // The question is asked from the file's own folder, so a nested repository, submodule or
    // worktree answers for its own files.
    const QString folder = QFileInfo(path).absolutePath();
    // A non-zero exit from rev-parse means no repository encloses the folder, which maps to
    // outside.
    const GitRun top = git(folder, {u"rev-parse"_s, u"--show-toplevel"_s});
    if (top.exitCode != 0)
        return State::outside;
    // Both the top-level folder and the file's folder are made canonical before relativeFilePath,
    // which compares strings; if the temporary path passed through a link, the two spellings would
    // differ and the relative path would start with "..".
    const QString root = QFileInfo(QString::fromUtf8(top.out.trimmed())).canonicalFilePath();
    const QString relative = QDir(root).relativeFilePath(QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() + u'/'
                                                         + QFileInfo(path).fileName());
    // --error-unmatch exits 0 only when the path is in the index, so a file that is staged but
    // never committed counts as tracked as well.
    if (git(root, {u"ls-files"_s, u"--error-unmatch"_s, u"--"_s, relative}).exitCode == 0)
        return State::tracked;
    const GitRun status = git(root, {u"status"_s, u"--porcelain=v1"_s, u"-z"_s, u"--ignored=traditional"_s, u"--untracked-files=all"_s,
                                     u"--"_s, relative});
    for (const QByteArray &entry : status.out.split('\0')) {
        if (entry.mid(3) != relative.toUtf8())
            continue;
        if (entry.startsWith("??"))
            return State::untracked;
        if (entry.startsWith("!!"))
            return State::ignored;
    }
    return State::ignored; // in an ignored folder: status names the folder only
}

// Every env-named file of the tree, pruned and hidden folders included, .git excepted.
QStringList envFilesIn(const QString &root)
{
    // Files, including hidden ones, below root, found by walking every subfolder.
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The name test is a substring match, so .env.local, #.env, comment.env and
        // .env.__kelvane_x.tmp all count; anything under a .git folder, a nested repository's
        // included, is skipped.
        if (path.contains(u"/.git/"_s) || !QFileInfo(path).fileName().contains(u".env"_s))
            continue;
        // Linked files are skipped, so a link named like an env file is never compared.
        if (QFileInfo(path).isSymLink())
            continue;
        found << path;
    }
    // Sorted so rows report their files in the same order on every run.
    found.sort();
    return found;
}

using Shape = std::function<void(const QString &root)>;

} // namespace

// Each slot builds its own repositories in a fresh temporary folder; sameAsGit runs once for every
// row of sameAsGit_data.
class TestGitDifferential : public QObject
{
    Q_OBJECT

private slots:
    void sameAsGit_data();
    void sameAsGit();
    void unreadableRepositoryIsNeverFine();
    void preCommitHookBlocksWhatGitCommits();
    void stagedNeedsAnExistingPath();
    void untrackRefusesToLoseAStagedVersion();
    void gitignoreLinkIsNeverWritten();
    void appendLosesNothingAnotherProgramWrote();
    void leftoverCopiesAreFoundAndRemoved();
};

// Each row is a Shape that fills a repository which sameAsGit has just initialised at r; the
// expected answers always come from git, so a row only has to build the case. Writes to r + "/../"
// land beside the repository, still inside the temporary folder.
void TestGitDifferential::sameAsGit_data()
{
    QTest::addColumn<Shape>("shape");
    const auto row = [](const char *name, Shape shape) { QTest::newRow(name) << shape; };

    row("untracked at the top", [](const QString &r) { write(r + u"/.env"_s, secret); });
    row("ignored at the top", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env\n");
        write(r + u"/.env"_s, secret);
    });
    row("negated in a sub-folder", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env\n");
        write(r + u"/sub/.gitignore"_s, "!.env\n");
        write(r + u"/.env"_s, secret);
        write(r + u"/sub/.env"_s, secret);
    });
    // The rules live in an ordinary file and .gitignore only links to it.
    row("gitignore is a link inside", [](const QString &r) {
        write(r + u"/rules"_s, ".env\n");
        QVERIFY(QFile::link(u"rules"_s, r + u"/.gitignore"_s));
        write(r + u"/.env"_s, secret);
    });
    row("gitignore is a link outside", [](const QString &r) {
        write(r + u"/../outside-rules"_s, ".env\n");
        QVERIFY(QFile::link(r + u"/../outside-rules"_s, r + u"/.gitignore"_s));
        write(r + u"/.env"_s, secret);
    });
    // The ignore rule arrives after the commit, and a committed file stays tracked even though a
    // rule matches it.
    row("tracked and ignored", [](const QString &r) {
        write(r + u"/.env"_s, secret);
        must(r, {u"add"_s, u".env"_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
        write(r + u"/.gitignore"_s, ".env\n");
    });
    row("staged only", [](const QString &r) {
        write(r + u"/.env.local"_s, secret);
        must(r, {u"add"_s, u".env.local"_s});
    });
    // rm --cached keeps the file on disk and leaves it in HEAD, but takes it out of the index.
    row("taken out of the index", [](const QString &r) {
        write(r + u"/.env"_s, secret);
        must(r, {u"add"_s, u".env"_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
        must(r, {u"rm"_s, u"--cached"_s, u"-q"_s, u".env"_s});
    });
    // After --split-index the entries are kept across a shared index and .git/index; b/.env is
    // written afterwards, so it is untracked.
    row("split index", [](const QString &r) {
        write(r + u"/.env"_s, secret);
        write(r + u"/a/.env.prod"_s, secret);
        must(r, {u"config"_s, u"core.splitIndex"_s, u"true"_s});
        must(r, {u"add"_s, u"."_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
        must(r, {u"update-index"_s, u"--split-index"_s});
        write(r + u"/b/.env"_s, secret);
    });
    // Narrowing the cone to "in" takes out/.env off the disk, so only the files git keeps checked
    // out are compared.
    row("sparse index", [](const QString &r) {
        write(r + u"/.env"_s, secret);
        write(r + u"/in/.env"_s, secret);
        write(r + u"/out/.env"_s, secret);
        must(r, {u"add"_s, u"."_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
        must(r, {u"sparse-checkout"_s, u"init"_s, u"--cone"_s, u"--sparse-index"_s});
        must(r, {u"sparse-checkout"_s, u"set"_s, u"in"_s});
    });
    // The excludes file ignores only .env.local, so .env beside it stays untracked.
    row("core.excludesFile", [](const QString &r) {
        write(r + u"/../excludes"_s, ".env.local\n");
        must(r, {u"config"_s, u"core.excludesFile"_s, r + u"/../excludes"_s});
        write(r + u"/.env.local"_s, secret);
        write(r + u"/.env"_s, secret);
    });
    row("info/exclude", [](const QString &r) {
        write(r + u"/.git/info/exclude"_s, ".env\n");
        write(r + u"/.env"_s, secret);
        write(r + u"/.env.dev"_s, secret);
    });
    // The upper-case rule matches .env only because core.ignorecase is true.
    row("ignorecase", [](const QString &r) {
        must(r, {u"config"_s, u"core.ignorecase"_s, u"true"_s});
        write(r + u"/.gitignore"_s, ".ENV\n");
        write(r + u"/.env"_s, secret);
    });
    // Each rule ends in CR LF; whether the CR belongs to the pattern is left for git to decide.
    row("CR LF ignore file", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env\r\n.env.local\r\n");
        write(r + u"/.env"_s, secret);
        write(r + u"/.env.local"_s, secret);
    });
    // Folders with these names are built and tooling folders; three are committed, the others stay
    // untracked, and doctor must still report both kinds.
    row("pruned folders", [](const QString &r) {
        for (const QString &folder : {u".devcontainer"_s, u"build"_s, u"vendor"_s, u"out"_s, u"target"_s, u"node_modules/x"_s})
            write(r + u'/' + folder + u"/.env"_s, secret);
        must(r, {u"add"_s, u".devcontainer"_s, u"build"_s, u"vendor"_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
    });
    // A rule that excludes a folder cannot be undone for a file inside it, so config/.env stays
    // ignored despite the exception.
    row("folder ignored, file re-included", [](const QString &r) {
        write(r + u"/.gitignore"_s, "config/\n!config/.env\n");
        write(r + u"/config/.env"_s, secret);
    });
    row("double star", [](const QString &r) {
        write(r + u"/.gitignore"_s, "**/.env\n");
        write(r + u"/a/b/c/.env"_s, secret);
        write(r + u"/a/.env.x"_s, secret);
    });
    row("wildcard with exception", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env*\n!.env.example\n");
        write(r + u"/.env"_s, secret);
        write(r + u"/.env.example"_s, "GITHUB_TOKEN=\n");
        write(r + u"/.env.prod"_s, secret);
    });
    // The leading slash ties the rule to the top folder, leaving sub/.env untracked.
    row("anchored at the top only", [](const QString &r) {
        write(r + u"/.gitignore"_s, "/.env\n");
        write(r + u"/.env"_s, secret);
        write(r + u"/sub/.env"_s, secret);
    });
    row("trailing blanks", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env   \n");
        write(r + u"/.env"_s, secret);
    });
    // The backslash makes the first # part of the pattern; the second line is a comment, so
    // comment.env stays untracked.
    row("escaped hash", [](const QString &r) {
        write(r + u"/.gitignore"_s, "\\#.env\n#comment.env\n");
        write(r + u"/#.env"_s, secret);
        write(r + u"/comment.env"_s, secret);
    });
    row("user's global ignore", [](const QString &r) {
        // The global ignore file under XDG_CONFIG_HOME, which git reads when core.excludesFile is
        // not set.
        write(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/git/ignore"_s, ".env.global\n");
        write(r + u"/.env.global"_s, secret);
    });
    // The outer rule ignores .env, but nested/.env belongs to the inner repository, where no rule
    // matches it.
    row("nested repository", [](const QString &r) {
        write(r + u"/.gitignore"_s, ".env\n");
        QDir().mkpath(r + u"/nested"_s);
        must(r + u"/nested"_s, {u"init"_s, u"-q"_s});
        write(r + u"/nested/.env"_s, secret);
    });
    row("submodule", [](const QString &r) {
        const QString origin = r + u"/../origin"_s;
        QDir().mkpath(origin);
        must(origin, {u"init"_s, u"-q"_s});
        write(origin + u"/README"_s, "x\n");
        must(origin, {u"add"_s, u"."_s});
        must(origin, {u"commit"_s, u"-qm"_s, u"x"_s});
        write(r + u"/.gitignore"_s, ".env\n");
        // The submodule is cloned from the folder beside the repository; the outer .gitignore does
        // not reach mod/.env, which is judged by the submodule.
        must(r, {u"submodule"_s, u"add"_s, u"-q"_s, origin, u"mod"_s});
        write(r + u"/mod/.env"_s, secret);
    });
    row("worktree", [](const QString &r) {
        write(r + u"/README"_s, "x\n");
        must(r, {u"add"_s, u"."_s});
        must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
        // wt becomes a linked worktree inside the main one; "/wt/" hides it from the main
        // repository, while wt/.env is judged by the worktree.
        must(r, {u"worktree"_s, u"add"_s, u"-q"_s, u"wt"_s});
        write(r + u"/wt/.env"_s, secret);
        write(r + u"/.gitignore"_s, "/wt/\n");
    });
    row("project below the top", [](const QString &r) {
        write(r + u"/.gitignore"_s, "apps/*/.env.local\n");
        write(r + u"/apps/web/.env.local"_s, secret);
        write(r + u"/apps/web/.env"_s, secret);
    });
    // With no commit yet, the staged .env is tracked and .env.test untracked.
    row("no commit yet", [](const QString &r) {
        write(r + u"/.env"_s, secret);
        write(r + u"/.env.test"_s, secret);
        must(r, {u"add"_s, u".env"_s});
    });
    row("outside any repository", [](const QString &r) {
        // Without .git, rev-parse fails and every file is outside.
        QDir(r + u"/.git"_s).removeRecursively();
        write(r + u"/.env"_s, secret);
    });
}

// Builds the row's repository, checks the state GitState gives each env file against git's own
// verdict, then checks doctor's tracked and not-ignored findings against the files git would
// publish.
void TestGitDifferential::sameAsGit()
{
    QFETCH(Shape, shape);
    QTemporaryDir dir;
    // The repository is a subfolder of the temporary folder, so rows that write into "/../" stay
    // inside it.
    const QString root = dir.filePath(u"repo"_s);
    QDir().mkpath(root);
    must(root, {u"init"_s, u"-q"_s});
    shape(root);
    // A failed must() inside the shape returns only from the lambda, so the test stops here
    // instead of comparing a half-built repository.
    if (QTest::currentTestFailed())
        return;

    const QStringList files = envFilesIn(root);
    // An empty list would make every comparison below pass without checking anything.
    QVERIFY(!files.isEmpty());
    // All files are asked about in one batch, while git is asked about one file at a time.
    const QHash<QString, State> states = GitState::statesOf(files);
    QHash<QString, State> expected;
    for (const QString &file : files) {
        expected.insert(file, gitVerdict(file));
        QVERIFY2(states.value(file) == expected.value(file),
                 qPrintable(file + u": Kelvane says "_s + GitState::name(states.value(file)) + u", git "_s
                            + GitState::name(expected.value(file))));
    }

    // doctor reports exactly the files git would publish, pruned folders included.
    const CliRun run = runCli({u"doctor"_s, root, u"--json"_s});
    // Each entry is "absolute path code", with doctor's file resolved against root, so it matches
    // the form of published below.
    QSet<QString> reported;
    for (const QJsonValue &value : QJsonDocument::fromJson(run.out).object().value(u"findings"_s).toArray()) {
        const QJsonObject finding = value.toObject();
        const QString code = finding.value(u"code"_s).toString();
        // Only the two codes that mean "git would publish it" are compared; other findings, such
        // as leftover-copy, are left out of the set.
        if (code == u"tracked" || code == u"not-ignored")
            reported.insert(QDir(root).absoluteFilePath(finding.value(u"file"_s).toString()) + u' ' + code);
        // Every shape here is a repository git can read, so "cannot tell" is a failure for any of
        // them.
        QVERIFY2(code != u"unknown-git-state", run.out.constData());
    }
    // From git's verdicts: tracked becomes "tracked", untracked becomes "not-ignored"; ignored and
    // outside files are not expected in doctor's findings.
    QSet<QString> published;
    for (const QString &file : files) {
        if (QFileInfo(file).fileName() == u".env.example"_s)
            continue; // a template without secrets belongs in git
        if (expected.value(file) == State::tracked)
            published.insert(file + u" tracked"_s);
        else if (expected.value(file) == State::untracked)
            published.insert(file + u" not-ignored"_s);
    }
    QCOMPARE(reported, published);
    // doctor exits 1 when it reports something and 0 when git would publish nothing.
    QCOMPARE(run.exitCode, published.isEmpty() ? 0 : 1);
}

// A repository neither git nor libgit2 can read: "cannot tell", in the window's states and in
// doctor, never "fine"; a pre-commit check fails.
void TestGitDifferential::unreadableRepositoryIsNeverFine()
{
    QTemporaryDir dir;
    must(dir.path(), {u"init"_s, u"-q"_s});
    write(dir.filePath(u".env"_s), secret);
    must(dir.path(), {u"add"_s, u".env"_s});
    // The index keeps its leading signature, but the rest is unreadable.
    write(dir.filePath(u".git/index"_s), "DIRC garbage that no reader understands");
    QCOMPARE(GitState::stateOf(dir.filePath(u".env"_s)), State::unknown);
    const CliRun run = runCli({u"doctor"_s, dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains("unknown-git-state"), run.out.constData());
    // --staged reads the index as well, and gets the same "cannot tell" with exit 1.
    const CliRun staged = runCli({u"doctor"_s, dir.path(), u"--staged"_s});
    QCOMPARE(staged.exitCode, 1);
    QVERIFY2(staged.out.contains("unknown-git-state"), staged.out.constData());

    // Without git installed, libgit2 answers; an index it cannot read (a split index) is no
    // "fine" either.
    QTemporaryDir split;
    must(split.path(), {u"init"_s, u"-q"_s});
    must(split.path(), {u"config"_s, u"core.splitIndex"_s, u"true"_s});
    write(split.filePath(u".env"_s), secret);
    must(split.path(), {u"add"_s, u".env"_s});
    must(split.path(), {u"update-index"_s, u"--split-index"_s});
    QProcess withoutGit;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With PATH pointing at a missing folder, no git binary can be found; the CLI is still started
    // by its absolute path.
    env.insert(u"PATH"_s, u"/nonexistent"_s);
    withoutGit.setProcessEnvironment(env);
    withoutGit.start(QStringLiteral(KELVANE_CLI_PATH), {u"doctor"_s, split.path()});
    QVERIFY(withoutGit.waitForFinished(60000));
    const QByteArray out = withoutGit.readAllStandardOutput();
    QCOMPARE(withoutGit.exitCode(), 1);
    // Without --json, findings are printed one per line as "file: code".
    QVERIFY2(out.contains(".env: unknown-git-state"), out.constData());
}

// The README's hook, run by git itself: `commit -a` and `commit -- FILE` hand the hook an index
// of their own, and a secret in it stops the commit.
void TestGitDifferential::preCommitHookBlocksWhatGitCommits()
{
    QTemporaryDir dir;
    const QString r = dir.filePath(u"repo"_s);
    QDir().mkpath(r);
    must(r, {u"init"_s, u"-q"_s});
    // The first commit holds an empty token, so .env is tracked and its committed version is
    // harmless.
    write(r + u"/.env"_s, "GITHUB_TOKEN=\n");
    write(r + u"/README"_s, "x\n");
    must(r, {u"add"_s, u"."_s});
    must(r, {u"commit"_s, u"-qm"_s, u"first"_s});
    const QString hook = r + u"/.git/hooks/pre-commit"_s;
    write(hook, "#!/bin/sh\nexec " + QByteArray(KELVANE_CLI_PATH) + " doctor --staged\n");
    // write() makes files 0600; the hook also needs execute permission, or git does not run it.
    QCOMPARE(::chmod(QFile::encodeName(hook).constData(), 0755), 0);

    write(r + u"/.env"_s, secret);
    // commit -a stages the changed tracked .env itself before the hook runs.
    const GitRun all = git(r, {u"commit"_s, u"-qam"_s, u"leak"_s});
    QVERIFY2(all.exitCode != 0, all.out.constData());
    // Both output streams are searched for the finding.
    QVERIFY2(all.out.contains(".env:1: tracked") || all.err.contains(".env:1: tracked"), all.err.constData());
    // A commit of named paths; it must fail as well.
    const GitRun one = git(r, {u"commit"_s, u"-qm"_s, u"leak"_s, u"--"_s, u".env"_s});
    QVERIFY2(one.exitCode != 0, one.out.constData());
    // Nothing was committed; a harmless change goes through.
    QCOMPARE(git(r, {u"show"_s, u"HEAD:.env"_s}).out, QByteArray("GITHUB_TOKEN=\n"));
    write(r + u"/.env"_s, "GITHUB_TOKEN=\nPORT=1\n");
    const GitRun fine = git(r, {u"commit"_s, u"-qam"_s, u"port"_s});
    QVERIFY2(fine.exitCode == 0, fine.out.constData());

    // In a linked worktree git hands the hook its own folder and index.
    must(r, {u"worktree"_s, u"add"_s, u"-q"_s, r + u"/../wt"_s});
    write(r + u"/../wt/.env"_s, secret);
    const GitRun worktree = git(r + u"/../wt"_s, {u"commit"_s, u"-qam"_s, u"leak"_s});
    QVERIFY2(worktree.exitCode != 0, worktree.out.constData());
}

void TestGitDifferential::stagedNeedsAnExistingPath()
{
    QTemporaryDir dir;
    // The path does not exist; doctor must fail with exit 2 and say why on stderr, not report
    // findings.
    const CliRun run = runCli({u"doctor"_s, u"--staged"_s, dir.filePath(u"no/such/dir"_s)});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
}

// `--untrack` refuses, as `git rm --cached` does, when the index holds a version that is in
// neither HEAD nor the file; it takes the file out when nothing is lost.
void TestGitDifferential::untrackRefusesToLoseAStagedVersion()
{
    QTemporaryDir dir;
    const QString r = dir.path();
    must(r, {u"init"_s, u"-q"_s});
    // Three different versions follow: one in HEAD, one staged in the index, one in the working
    // file.
    write(r + u"/.env"_s, "GITHUB_TOKEN=ghp_committed0000\n");
    must(r, {u"add"_s, u".env"_s});
    must(r, {u"commit"_s, u"-qm"_s, u"x"_s});
    write(r + u"/.env"_s, "GITHUB_TOKEN=ghp_staged00000000\n");
    must(r, {u"add"_s, u".env"_s});
    write(r + u"/.env"_s, "GITHUB_TOKEN=ghp_working0000000\n");
    // git itself refuses, because the staged version exists nowhere else.
    QVERIFY(git(r, {u"rm"_s, u"--cached"_s, u"-q"_s, u".env"_s}).exitCode != 0); // git's own answer

    const CliRun refused = runCli({u"doctor"_s, r, u"--fix"_s, u"--untrack"_s});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.out.contains(".env:1: tracked: could not be taken out of the index"), refused.out.constData());
    // The refusal left the staged version in the index untouched.
    QCOMPARE(git(r, {u"show"_s, u":.env"_s}).out, QByteArray("GITHUB_TOKEN=ghp_staged00000000\n"));

    // The working file now equals the staged version, so taking it out of the index loses nothing.
    write(r + u"/.env"_s, "GITHUB_TOKEN=ghp_staged00000000\n");
    const CliRun done = runCli({u"doctor"_s, r, u"--fix"_s, u"--untrack"_s});
    QVERIFY2(done.out.contains(".env: fixed tracked"), done.out.constData());
    // ignored rather than untracked: after the fix the file is out of the index and a rule covers
    // it.
    QCOMPARE(GitState::stateOf(r + u"/.env"_s), State::ignored);
}

// git never reads a .gitignore that is a link; Kelvane never writes through one, and says so.
void TestGitDifferential::gitignoreLinkIsNeverWritten()
{
    QTemporaryDir dir;
    const QString r = dir.filePath(u"repo"_s);
    QDir().mkpath(r);
    must(r, {u"init"_s, u"-q"_s});
    // The link target stands for an unrelated file outside the repository, whose bytes must
    // survive.
    write(dir.filePath(u"bashrc"_s), "alias ll='ls -l'\n");
    QVERIFY(QFile::link(dir.filePath(u"bashrc"_s), r + u"/.gitignore"_s));
    write(r + u"/.env"_s, secret);
    // Its content would ignore nothing even if read, so .env is untracked.
    QCOMPARE(GitState::stateOf(r + u"/.env"_s), State::untracked);

    const CliRun run = runCli({u"doctor"_s, r, u"--fix"_s});
    QCOMPARE(run.exitCode, 1);
    // doctor must mention the link and must not claim the not-ignored finding fixed.
    QVERIFY2(run.out.contains("symbolic link") && !run.out.contains("fixed not-ignored"), run.out.constData());
    QCOMPARE(FileIO::readAll(dir.filePath(u"bashrc"_s)).value(), QByteArray("alias ll='ls -l'\n"));
    // The library call refuses too, not only the CLI.
    QVERIFY(!GitState::addToGitignore(r + u"/.env"_s));
    QCOMPARE(gitVerdict(r + u"/.env"_s), State::untracked);
}

// Another program appending to .gitignore while Kelvane does: every line of both stays.
void TestGitDifferential::appendLosesNothingAnotherProgramWrote()
{
    // 40 files are added one by one while a shell appends 400 lines to the same .gitignore.
    QTemporaryDir dir;
    const QString r = dir.path();
    must(r, {u"init"_s, u"-q"_s});
    const QString gitignore = r + u"/.gitignore"_s;
    write(gitignore, "node_modules\n");
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files << r + u"/.env.s%1"_s.arg(i);
        write(files.last(), secret);
    }
    QProcess other;
    // Inside the sh -c script, $0 is the first argument after the script, the .gitignore path;
    // each echo appends with >>.
    other.start(u"sh"_s, {u"-c"_s, u"i=0; while [ $i -lt 400 ]; do echo other-$i >> \"$0\"; i=$((i+1)); done"_s, gitignore});
    for (const QString &file : files)
        QCOMPARE(outcome(GitState::addToGitignore(file)), u"done"_s);
    QVERIFY(other.waitForFinished(60000));
    const QByteArrayList lines = FileIO::readAll(gitignore).value().split('\n');
    for (int i = 0; i < 400; ++i)
        QVERIFY2(lines.contains("other-" + QByteArray::number(i)), QByteArray::number(i).constData());
    for (const QString &file : files) {
        // Each rule is the file name with a leading slash, for example "/.env.s7", tied to the top
        // folder.
        QVERIFY(lines.contains("/" + QFileInfo(file).fileName().toUtf8()));
        QCOMPARE(gitVerdict(file), State::ignored);
    }
}

// A copy a save killed outright left beside the file: git does not publish it once Kelvane wrote
// its rule, doctor reports it and --fix removes it; a copy a running save holds stays.
void TestGitDifferential::leftoverCopiesAreFoundAndRemoved()
{
    QTemporaryDir dir;
    const QString r = dir.path();
    must(r, {u"init"_s, u"-q"_s});
    write(r + u"/.env"_s, "GITHUB_TOKEN=\n");
    write(r + u"/.env.example"_s, "GITHUB_TOKEN=\n");
    // Copies named like the ones a save leaves beside the file; one is abandoned, the other stays
    // held.
    const QString leftover = r + u"/.env.__kelvane_1f2e3d.tmp"_s;
    const QString held = r + u"/.env.__kelvane_abcdef.tmp"_s;
    write(leftover, secret);
    write(held, secret);
    // A shared flock on held stands for a save still running; doctor must leave that copy alone.
    const int holder = ::open(QFile::encodeName(held).constData(), O_RDONLY);
    QVERIFY(holder >= 0);
    QCOMPARE(::flock(holder, LOCK_SH), 0);

    const CliRun found = runCli({u"doctor"_s, r});
    QVERIFY2(found.out.contains(".env.__kelvane_1f2e3d.tmp: leftover-copy"), found.out.constData());
    // The held copy is not reported at all.
    QVERIFY(!found.out.contains("abcdef"));

    // The rule Kelvane adds with the file covers its copies, and not the template.
    QCOMPARE(outcome(GitState::addToGitignore(r + u"/.env"_s)), u"done"_s);
    QCOMPARE(gitVerdict(leftover), State::ignored);
    QCOMPARE(gitVerdict(r + u"/.env.example"_s), State::untracked);

    // --fix removes only the unheld copy.
    const CliRun fixed = runCli({u"doctor"_s, r, u"--fix"_s});
    QVERIFY2(fixed.out.contains(".env.__kelvane_1f2e3d.tmp: fixed leftover-copy"), fixed.out.constData());
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QFile::exists(held));
    ::close(holder);

    // The next save beside it removes an unheld copy at once.
    QVERIFY(FileIO::writeAtomically(r + u"/.env"_s, "GITHUB_TOKEN=\nA=1\n"));
    QVERIFY(!QFile::exists(held));
}

KELVANE_TEST_MAIN(TestGitDifferential)
#include "tst_gitdifferential.moc"
