/*
 * Checks the GitState functions against real repositories that the git command builds in temporary
 * folders. Each slot first lays out files, ignore rules, commits and staged changes through the
 * git and write helpers. It then asks GitState for states, for an edit, or for the staged files,
 * and compares the answer with what git itself reports. The two edits, adding a path to .gitignore
 * and stopping tracking, are each called twice to show that a second call changes nothing. A
 * table-driven slot runs every step against no repository, an unreadable one and a linked
 * .gitignore, and checks that each refusal leaves the files as they were.
 */
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "common/TestResults.h"
#include "discovery/GitState.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using GitState::State;

namespace {

// Real repositories, made with git itself.
void git(const QString &folder, const QStringList &arguments)
{
    // Every call pins the committer name, the committer email and the default branch with -c.
    // Commits and init then work the same on a machine with no git configuration.
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(u"git"_s, QStringList{u"-c"_s, u"user.name=t"_s, u"-c"_s, u"user.email=t@t"_s, u"-c"_s, u"init.defaultBranch=main"_s}
                                    + arguments);
    // A git step that does not finish within 30 seconds, or that exits non-zero, is recorded as a
    // failure with git's standard error as the message.
    QVERIFY2(process.waitForFinished(30000) && process.exitCode() == 0, process.readAllStandardError().constData());
}

void write(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so nested paths such as apps/web/.env.local or
    // .git/info/exclude can each be written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(FileIO::writeAtomically(path, bytes));
}

} // namespace

class TestGitState : public QObject
{
    Q_OBJECT

private slots:
    void statesAsGitSeesThem();
    void addToGitignore_data();
    void addToGitignore();
    void stopTrackingKeepsTheFile();
    void stagedFilesWithTheirContent();
    void stepsSayWhyNot_data();
    void stepsSayWhyNot();
};

// Tracked (committed or only staged), untracked, ignored by a parent's .gitignore, by
// .git/info/exclude, un-ignored by a negated pattern, in a nested repository, outside any.
void TestGitState::statesAsGitSeesThem()
{
    QTemporaryDir dir;
    const QString repo = dir.filePath(u"repo"_s);
    QDir().mkpath(repo);
    git(repo, {u"init"_s, u"-q"_s});
    // The negated second pattern re-includes example files under apps. So apps/web/.env.example
    // must come out untracked while .env.local beside it is ignored.
    write(repo + u"/.gitignore"_s, "apps/**/.env*\n!apps/**/.env.example\n");
    // Rules in .git/info/exclude belong to this repository only and are never committed. They must
    // still make .env.excluded ignored.
    write(repo + u"/.git/info/exclude"_s, ".env.excluded\n");
    write(repo + u"/.env.committed"_s, "A=1\n");
    write(repo + u"/.env.staged"_s, "A=1\n");
    write(repo + u"/.env"_s, "A=1\n");
    write(repo + u"/.env.excluded"_s, "A=1\n");
    write(repo + u"/apps/web/.env.local"_s, "A=1\n");
    write(repo + u"/apps/web/.env.example"_s, "A=\n");
    // .env.committed ends up in a commit, while .env.staged below is only added to the index. Both
    // must count as tracked.
    git(repo, {u"add"_s, u".env.committed"_s});
    git(repo, {u"commit"_s, u"-qm"_s, u"first"_s});
    git(repo, {u"add"_s, u".env.staged"_s});
    const QString nested = repo + u"/tools/vendor"_s;
    QDir().mkpath(nested);
    // A repository inside the outer one. Its .env is ignored only by its own .gitignore, so the
    // answer must follow the innermost repository's rules.
    git(nested, {u"init"_s, u"-q"_s});
    write(nested + u"/.env"_s, "A=1\n");
    write(nested + u"/.gitignore"_s, ".env\n");
    // plain sits beside repo, outside any repository, and must give the outside state.
    write(dir.filePath(u"plain/.env"_s), "A=1\n");

    const QList<std::pair<QString, State>> expected = {
            {repo + u"/.env.committed"_s, State::tracked},
            {repo + u"/.env.staged"_s, State::tracked},
            {repo + u"/.env"_s, State::untracked},
            {repo + u"/.env.excluded"_s, State::ignored},
            {repo + u"/apps/web/.env.local"_s, State::ignored},
            {repo + u"/apps/web/.env.example"_s, State::untracked},
            {nested + u"/.env"_s, State::ignored}, // the nested repository's own rules
            {dir.filePath(u"plain/.env"_s), State::outside},
    };
    QStringList paths;
    for (const auto &[path, state] : expected)
        paths << path;
    // All paths go to statesOf in one call. The lookups below use the same path strings that were
    // passed in.
    const QHash<QString, State> states = GitState::statesOf(paths);
    for (const auto &[path, state] : expected)
        QVERIFY2(states.value(path) == state, qPrintable(path + u" is "_s + GitState::name(states.value(path))));

    // A project folder below the repository's top, reached through a link.
    QVERIFY(QFile::link(repo + u"/apps"_s, dir.filePath(u"linked"_s)));
    // The link points at repo/apps, so the path as written lies outside the repository. The
    // expected states show that the lookup follows the link and applies the repository's patterns
    // to apps/web.
    QCOMPARE(GitState::stateOf(dir.filePath(u"linked/web/.env.local"_s)), State::ignored);
    QCOMPARE(GitState::stateOf(dir.filePath(u"linked/web/.env.example"_s)), State::untracked);
}

void TestGitState::addToGitignore_data()
{
    // before is absent when no .gitignore exists, and then the file is created with LF endings.
    // after is the exact content expected both after the first call and after the second.
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::addColumn<QByteArray>("after");
    // With the file, a rule for Kelvane's own temporary copies (which hold a whole version of it).
    QTest::newRow("none yet") << std::optional<QByteArray>() << QByteArray("/apps/web/.env.local\n*.__kelvane_*.tmp\n");
    // A file with CR LF endings gets its added lines with CR LF as well.
    QTest::newRow("CR LF kept") << std::optional<QByteArray>("node_modules\r\n*.log\r\n")
                                << QByteArray("node_modules\r\n*.log\r\n/apps/web/.env.local\r\n*.__kelvane_*.tmp\r\n");
    // A last line with no line end is closed with LF before the new rules are added.
    QTest::newRow("no final line end") << std::optional<QByteArray>("node_modules")
                                       << QByteArray("node_modules\n/apps/web/.env.local\n*.__kelvane_*.tmp\n");
    // Both rules are already present, even with a comment between them, so nothing is appended.
    QTest::newRow("there already") << std::optional<QByteArray>("/apps/web/.env.local\n# end\n*.__kelvane_*.tmp\n")
                                   << QByteArray("/apps/web/.env.local\n# end\n*.__kelvane_*.tmp\n");
}

// The file's anchored path is added once; git then ignores it, and no template with it.
void TestGitState::addToGitignore()
{
    QFETCH(std::optional<QByteArray>, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    git(dir.path(), {u"init"_s, u"-q"_s});
    const QString gitignore = dir.filePath(u".gitignore"_s);
    if (before)
        write(gitignore, *before);
    const QString file = dir.filePath(u"apps/web/.env.local"_s);
    write(file, "SECRET=1\n");
    // Two other files: a template whose name extends the file's name, and a file of the same name
    // at the top. The anchored rule must ignore neither.
    write(dir.filePath(u"apps/web/.env.local.example"_s), "SECRET=\n");
    write(dir.filePath(u".env.local"_s), "SECRET=\n");
    QCOMPARE(outcome(GitState::addToGitignore(file)), u"done"_s);
    QCOMPARE(FileIO::readAll(gitignore).value(), after);
    // The second call must report done and leave .gitignore byte for byte the same, so the rule is
    // never appended twice.
    QCOMPARE(outcome(GitState::addToGitignore(file)), u"done"_s);
    QCOMPARE(FileIO::readAll(gitignore).value(), after);
    QCOMPARE(GitState::stateOf(file), State::ignored);
    QCOMPARE(GitState::stateOf(dir.filePath(u"apps/web/.env.local.example"_s)), State::untracked);
    QCOMPARE(GitState::stateOf(dir.filePath(u".env.local"_s)), State::untracked);

    // Characters that mean something to git are taken literally.
    const QString odd = dir.filePath(u"[a]*.env"_s);
    write(odd, "A=1\n");
    write(dir.filePath(u"b.env"_s), "A=1\n");
    // b.env sits beside the file with the bracket-and-star name. It must stay untracked, so the
    // new rule matches only that one name.
    QCOMPARE(outcome(GitState::addToGitignore(odd)), u"done"_s);
    QCOMPARE(GitState::stateOf(odd), State::ignored);
    QCOMPARE(GitState::stateOf(dir.filePath(u"b.env"_s)), State::untracked);
}

void TestGitState::stopTrackingKeepsTheFile()
{
    QTemporaryDir dir;
    git(dir.path(), {u"init"_s, u"-q"_s});
    const QString file = dir.filePath(u".env"_s);
    write(file, "TOKEN=abc\n");
    git(dir.path(), {u"add"_s, u".env"_s});
    git(dir.path(), {u"commit"_s, u"-qm"_s, u"oops"_s});
    QCOMPARE(GitState::stateOf(file), State::tracked);
    // The file was committed. Stopping tracking takes it out of the index only, so its state turns
    // untracked while its bytes on disk stay the same.
    QCOMPARE(outcome(GitState::stopTracking(file)), u"done"_s);
    QCOMPARE(GitState::stateOf(file), State::untracked);
    QCOMPARE(FileIO::readAll(file).value(), QByteArray("TOKEN=abc\n"));
    QCOMPARE(outcome(GitState::stopTracking(file)), u"done"_s); // nothing left to do
}

// What the next commit holds: the staged content, not the working copy.
void TestGitState::stagedFilesWithTheirContent()
{
    QTemporaryDir dir;
    git(dir.path(), {u"init"_s, u"-q"_s});
    write(dir.filePath(u".env"_s), "TOKEN=staged\n");
    write(dir.filePath(u"README"_s), "hi\n");
    // Both files are staged, then .env is overwritten in the working tree. The staged bytes and
    // the bytes on disk now differ.
    git(dir.path(), {u"add"_s, u"."_s});
    write(dir.filePath(u".env"_s), "TOKEN=\n");
    // value() assumes the call succeeded. files holds one entry per staged path, here .env and
    // README.
    const QList<GitState::Staged> staged = GitState::stagedFiles(dir.path()).value().files;
    QCOMPARE(staged.size(), 2);
    // The path is matched by its ending, because it carries a folder part before .env.
    const auto env = std::find_if(staged.cbegin(), staged.cend(), [](const auto &s) { return s.path.endsWith(u"/.env"); });
    QVERIFY(env != staged.cend());
    QCOMPARE(env->content, QByteArray("TOKEN=staged\n"));
}

void TestGitState::stepsSayWhyNot_data()
{
    // Each column holds text that the step's outcome must contain. For stagedFiles, "outside",
    // "none" and "some" stand for a success with outside set, with no files, or with files.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("ignoring");
    QTest::addColumn<QString>("untracking");
    QTest::addColumn<QString>("staged");
    // Without a repository, both edits refuse with the program's own reason. stagedFiles still
    // succeeds, with outside set.
    QTest::newRow("no repository") << u"outside"_s << u"is not in a git repository"_s << u"is not in a git repository"_s
                                   << u"outside"_s;
    // A repository format version that git does not accept makes git refuse the repository. All
    // three steps pass on git's own message.
    QTest::newRow("a repository git cannot read")
            << u"unreadable"_s << u"Expected git repo version"_s << u"Expected git repo version"_s << u"Expected git repo version"_s;
    // git does not read a .gitignore that is a link, and writing through it would change another file.
    QTest::newRow("a linked .gitignore") << u"linked"_s << u"is a symbolic link, which git does not read"_s << u"done"_s << u"none"_s;
}

// A step that cannot be taken fails with git's reason or ours, and changes nothing.
void TestGitState::stepsSayWhyNot()
{
    QFETCH(QString, where);
    QFETCH(QString, ignoring);
    QFETCH(QString, untracking);
    QFETCH(QString, staged);
    QTemporaryDir dir;
    const QString file = dir.filePath(u".env"_s);
    write(file, "TOKEN=abc\n");
    // The file is written before any repository exists. It must keep its bytes through every
    // refused step.
    if (where != u"outside")
        git(dir.path(), {u"init"_s, u"-q"_s});
    if (where == u"unreadable")
        git(dir.path(), {u"config"_s, u"core.repositoryformatversion"_s, u"99"_s});
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    if (where == u"linked") {
        write(elsewhere, "# not git's\n");
        // In this row .gitignore is a link to elsewhere. Ignoring must refuse, untracking still
        // reports done for the untracked file, and stagedFiles finds nothing staged.
        QVERIFY(QFile::link(elsewhere, dir.filePath(u".gitignore"_s)));
    }

    const QString ignored = outcome(GitState::addToGitignore(file));
    QVERIFY2(ignored.contains(ignoring), qPrintable(ignored));
    const QString untracked = outcome(GitState::stopTracking(file));
    QVERIFY2(untracked.contains(untracking), qPrintable(untracked));
    const Result<GitState::StagedFiles, QString> found = GitState::stagedFiles(dir.path());
    // A failure yields its error text. A success maps to outside, none or some, as described for
    // the staged column.
    const QString said = !found                          ? found.error()
                         : found.value().outside         ? u"outside"_s
                         : found.value().files.isEmpty() ? u"none"_s
                                                         : u"some"_s;
    QVERIFY2(said.contains(staged), qPrintable(said));
    QCOMPARE(readFile(file), QByteArray("TOKEN=abc\n"));
    // The link's target must be unchanged. In the other rows, no .gitignore may have been created
    // at all.
    if (where == u"linked")
        QCOMPARE(readFile(elsewhere), QByteArray("# not git's\n"));
    else
        QVERIFY(!QFileInfo::exists(dir.filePath(u".gitignore"_s)));
}

KELVANE_TEST_MAIN(TestGitState)
#include "tst_gitstate.moc"
