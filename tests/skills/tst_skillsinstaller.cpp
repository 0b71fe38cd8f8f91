/*
 * Tests the skills installer service and its controller against a temporary home folder and
 * project folders, using a bundled skill body and a fetcher whose every fetch fails, so the tests
 * expect the bundle fallback as the session origin. Before each test, init makes a fresh temporary
 * directory holding a home folder. runInstall takes a skill entry and an install context of home
 * plus project list and returns a session of per-tool reports, which describe flattens into "tool
 * project status" lines for comparison. The tests cover report counts, marker updates to shared
 * files on a second run, failures confined to one project, links leading out of a project, CRLF
 * line ends, a folder swapped for a link during a run, and the controller's model and usage
 * events.
 */
#include "common/TestEnvironment.h"
#include "skills/MarkerBlock.h"
#include "skills/SkillsInstallController.h"
#include "skills/ToolDescriptor.h"
#include "util/FileIO.h"
#include "util/Sha256.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The shared files checked in withoutProjects expect only the part after the front matter, "#
// Rule\nNever edit .env files.\n", inside their marker block.
const QString body = u"---\nname: quorvalent\n---\n\n# Rule\nNever edit .env files.\n"_s;

class ShippedBody : public BundledSkillProvider
{
public:
    // The bundle carries its own SHA-256 hex digest, so its hash always matches its text.
    Result<BundledSkill, SkillFetchError> loadBundled() const override { return BundledSkill{body, sha256Hex(body)}; }
};

class Offline : public SkillFetcher
{
public:
    Result<QString, SkillFetchError> fetch(const QUrl &, double) const override
    {
        // Every fetch fails with a transport error and code 0, so withoutProjects expects origin
        // bundleFallback(fetchFailed) and the controller test expects originName "fetchFailed".
        return SkillFetchError{SkillFetchError::Kind::transport, 0, u"offline"_s};
    }
};

SkillEntry testEntry()
{
    // The empty URL is never used, because Offline ignores its arguments.
    return {u"quorvalent"_s, u"Quorvalent"_s, {QUrl(), std::make_shared<ShippedBody>(), std::make_shared<Offline>(), 5.0}};
}

class RecordingEvents : public UsageEvents
{
public:
    // Events are kept in call order, so the controller test can read the first and the last.
    void capture(const QString &name, const QVariantMap &properties) override { events.append({name, properties}); }
    QList<std::pair<QString, QVariantMap>> events;
};

// A report without a project shows "-", and a project path is made relative to root, e.g. "cursor
// alpha installed" or "codex-cli - installed".
QStringList describe(const InstallSession &session, const QString &root)
{
    QStringList lines;
    for (const InstallReport &report : session.reports) {
        QString project = report.projectPath ? QDir(root).relativeFilePath(*report.projectPath) : u"-"_s;
        lines << report.toolID + u' ' + project + u' ' + report.status.name();
    }
    return lines;
}

} // namespace

class TestSkillsInstaller : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void withoutProjects();
    void withTwoProjectsAndASecondRun();
    void aBrokenProjectFailsOnlyItsOwnReports();
    void linksOutOfTheRootAreNotFollowed();
    void sharedCrlfFileGetsACrlfBlock();
    void folderSwappedForALinkMeanwhile();
    void controller();

private:
    // A unique_ptr lets init swap in a new directory; the old QTemporaryDir is destroyed, which
    // removes its folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString home() const { return m_dir->path() + u"/home"_s; }
    QString project(const QString &name) const { return m_dir->path() + u'/' + name; }
};

void TestSkillsInstaller::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(home()));
}

void TestSkillsInstaller::withoutProjects()
{
    // With no projects the 5 per-project tools (cursor, copilot, zed, junie, replit) are skipped
    // and the 9 home-level tools are written: 9 + 5 = 14.
    const InstallSession session = SkillsInstallerService::runInstall(testEntry(), {home(), {}});
    QCOMPARE(session.reports.size(), 14);
    QCOMPARE(session.skillID, u"quorvalent"_s);
    QCOMPARE(session.origin, SkillOrigin::bundleFallback(FallbackReason::fetchFailed));
    int written = 0;
    for (const InstallReport &report : session.reports) {
        if (report.status.kind() == InstallStatus::Kind::skipped) {
            QCOMPARE(report.status.reason(), u"No projects in the sidebar."_s); // English: no table loaded here
            QCOMPARE(report.projectPath, std::nullopt);
        } else {
            QCOMPARE(report.status.kind(), InstallStatus::Kind::installed);
            QVERIFY(QFile::exists(*report.status.at()));
            ++written;
        }
    }
    QCOMPARE(written, 9);
    QCOMPARE(FileIO::readUtf8(home() + u"/.claude/skills/quorvalent/SKILL.md"_s).value(), body);
    // Codex's shared file holds a marker block of the body without front matter, then one line
    // feed, as upsert gives for an empty file.
    QCOMPARE(FileIO::readUtf8(home() + u"/.codex/AGENTS.md"_s).value(),
             MarkerBlock::block(u"# Rule\nNever edit .env files.\n"_s, MarkerBlock::markerID) + u'\n');
    QVERIFY(FileIO::readUtf8(home() + u"/.codeium/windsurf/memories/global_rules.md"_s)
                    .value()
                    .contains(WindsurfTransformer::frontMatter.trimmed()));

    const QVariantMap summary = SkillsInstallerService::completionEventProperties(session);
    QCOMPARE(summary.value(u"total_targets"_s), QVariant(qint64(14)));
    QCOMPARE(summary.value(u"installed_count"_s), QVariant(qint64(9)));
    QCOMPARE(summary.value(u"skipped_count"_s), QVariant(qint64(5)));
    QCOMPARE(summary.value(u"failed_count"_s), QVariant(qint64(0)));
    QCOMPARE(summary.value(u"had_failures"_s), QVariant(false));
    QCOMPARE(summary.value(u"tools_failed"_s).toStringList(), QStringList());
    // The summary has ten properties; only some are checked here.
    QCOMPARE(summary.size(), 10);
}

void TestSkillsInstaller::withTwoProjectsAndASecondRun()
{
    for (const QString &name : {u"alpha"_s, u"beta"_s})
        QVERIFY(QDir().mkpath(project(name)));
    QVERIFY(FileIO::writeAtomically(project(u"alpha"_s) + u"/replit.md"_s, "# Replit notes\n"));
    const InstallContext context{home(), {project(u"alpha"_s), project(u"beta"_s)}};
    const InstallSession first = SkillsInstallerService::runInstall(testEntry(), context);
    // 9 home-level reports plus 5 per-project tools for each of 2 projects: 9 + 5 × 2 = 19.
    QCOMPARE(first.reports.size(), 19);
    const QStringList expectedFirst = {
            u"claude-code - installed"_s, u"codex-cli - installed"_s,   u"opencode - installed"_s,   u"cursor alpha installed"_s,
            u"cursor beta installed"_s,   u"copilot alpha installed"_s, u"copilot beta installed"_s, u"windsurf - installed"_s,
            u"gemini - installed"_s,      u"cline - installed"_s,       u"continue - installed"_s,   u"roo-code - installed"_s,
            u"amp - installed"_s,         u"zed alpha installed"_s,     u"zed beta installed"_s,     u"junie alpha installed"_s,
            u"junie beta installed"_s,    u"replit alpha installed"_s,  u"replit beta installed"_s,
    };
    QCOMPARE(describe(first, m_dir->path()), expectedFirst);
    // The existing notes stay first, followed by a blank line and the block, as upsert does for
    // text ending in one line feed.
    QVERIFY(FileIO::readUtf8(project(u"alpha"_s) + u"/replit.md"_s).value().startsWith(u"# Replit notes\n\n<!-- quorvalent:start"_s));

    const InstallSession second = SkillsInstallerService::runInstall(testEntry(), context);
    QVERIFY(second.id != first.id);
    QStringList expectedSecond = expectedFirst;
    for (QString &line : expectedSecond) {
        // Tools writing shared files report markerUpdated on the second run, while dedicated-file
        // tools stay installed; counting projects, 1+1+1+1+1+2+2+2 = 11, the marker_updated_count
        // checked below.
        for (const char *shared : {"codex-cli", "opencode", "windsurf", "gemini", "amp", "zed", "junie", "replit"}) {
            if (line.startsWith(QLatin1StringView(shared) + u' '))
                line.replace(u"installed"_s, u"markerUpdated"_s);
        }
    }
    QCOMPARE(describe(second, m_dir->path()), expectedSecond);
    // The second run replaces the block rather than adding another, so the notes still come first.
    QVERIFY(FileIO::readUtf8(project(u"alpha"_s) + u"/replit.md"_s).value().startsWith(u"# Replit notes\n\n<!-- quorvalent:start"_s));
    QCOMPARE(SkillsInstallerService::completionEventProperties(second).value(u"marker_updated_count"_s), QVariant(qint64(11)));
}

void TestSkillsInstaller::aBrokenProjectFailsOnlyItsOwnReports()
{
    QVERIFY(QDir().mkpath(project(u"good"_s)));
    QVERIFY(QDir().mkpath(project(u"broken"_s)));
    // A regular file named .cursor stands where a folder must be, which upsert's writer reports as
    // ENOTDIR, i.e. "Not a directory".
    QVERIFY(FileIO::writeAtomically(project(u"broken"_s) + u"/.cursor"_s, "a file, not a folder"));
    // broken comes first, so the good project is processed after a failure.
    const InstallSession session = SkillsInstallerService::runInstall(testEntry(),
                                                                      {home(), {project(u"broken"_s), project(u"good"_s)}});
    QStringList failed;
    for (const InstallReport &report : session.reports) {
        if (report.status.kind() == InstallStatus::Kind::failed) {
            failed << report.toolID;
            QCOMPARE(report.projectPath, std::optional(project(u"broken"_s)));
            QCOMPARE(report.status.at(), std::optional(project(u"broken"_s) + u"/.cursor/rules/quorvalent.mdc"_s));
            QCOMPARE(report.status.reason(), u"Not a directory"_s);
        }
    }
    // Only cursor fails; the other tools still write into broken.
    QCOMPARE(failed, QStringList{u"cursor"_s});
    QCOMPARE(FileIO::readAll(project(u"broken"_s) + u"/.cursor"_s).value(), QByteArray("a file, not a folder"));
    const QVariantMap summary = SkillsInstallerService::completionEventProperties(session);
    QCOMPARE(summary.value(u"had_failures"_s), QVariant(true));
    QCOMPARE(summary.value(u"tools_failed"_s).toStringList(), QStringList{u"cursor"_s});
    // cursor also appears once among the successes, from the good project.
    QCOMPARE(summary.value(u"tools_succeeded"_s).toStringList().count(u"cursor"_s), 1);
}

void TestSkillsInstaller::linksOutOfTheRootAreNotFollowed()
{
    // A cloned repository aims the rule files at the user's own files elsewhere.
    const QString repo = project(u"repo"_s);
    const QString elsewhere = project(u"elsewhere"_s);
    QVERIFY(QDir().mkpath(repo + u"/.cursor/rules"_s));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(home() + u"/.ssh"_s));
    QVERIFY(FileIO::writeAtomically(home() + u"/.bashrc"_s, "export PATH\n"));
    QVERIFY(FileIO::writeAtomically(home() + u"/.ssh/authorized_keys"_s, "ssh-ed25519 AAAA\n"));
    QVERIFY(QFile::link(home() + u"/.bashrc"_s, repo + u"/.rules"_s));                                    // zed, shared file
    QVERIFY(QFile::link(home() + u"/.ssh/authorized_keys"_s, repo + u"/.cursor/rules/quorvalent.mdc"_s)); // cursor
    QVERIFY(QFile::link(elsewhere, repo + u"/.github"_s));                                                // copilot, a folder
    QVERIFY(QFile::link(elsewhere + u"/created-by-link"_s, repo + u"/replit.md"_s));                      // dangling
    // A link that stays inside the project is followed.
    QVERIFY(QDir().mkpath(repo + u"/docs"_s));
    // The relative target "docs" resolves inside the repository, so junie's file lands in
    // docs/AGENTS.md.
    QVERIFY(QFile::link(u"docs"_s, repo + u"/.junie"_s));

    const InstallSession session = SkillsInstallerService::runInstall(testEntry(), {home(), {repo}});
    QMap<QString, QString> failed;
    for (const InstallReport &report : session.reports) {
        if (report.status.kind() == InstallStatus::Kind::failed)
            failed.insert(report.toolID, report.status.reason());
    }
    // QMap keys come sorted; junie, whose link stays inside, is not among the failures.
    QCOMPARE(failed.keys(), (QStringList{u"copilot"_s, u"cursor"_s, u"replit"_s, u"zed"_s}));
    QVERIFY2(failed[u"zed"_s].contains(repo + u"/.rules is a link to"_s), qPrintable(failed[u"zed"_s]));
    QVERIFY2(failed[u"copilot"_s].contains(repo + u"/.github is a link"_s), qPrintable(failed[u"copilot"_s]));
    QCOMPARE(FileIO::readAll(home() + u"/.bashrc"_s).value(), QByteArray("export PATH\n"));
    QCOMPARE(FileIO::readAll(home() + u"/.ssh/authorized_keys"_s).value(), QByteArray("ssh-ed25519 AAAA\n"));
    // Neither the copilot folder link nor the dangling replit link created anything in elsewhere.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(FileIO::readAll(repo + u"/docs/AGENTS.md"_s).value().contains("Never edit .env files."));

    // A chain of dangling links is followed to its end, as the writer would follow it.
    QVERIFY(QFile::remove(repo + u"/.rules"_s));
    // .rules points to hop, which points to a missing file outside, so zed must refuse although no
    // file exists at the end.
    QVERIFY(QFile::link(u"hop"_s, repo + u"/.rules"_s));
    QVERIFY(QFile::link(elsewhere + u"/made-by-a-chain"_s, repo + u"/hop"_s));
    const InstallSession chained = SkillsInstallerService::runInstall(testEntry(), {home(), {repo}});
    const auto zedReport = std::find_if(chained.reports.cbegin(), chained.reports.cend(),
                                        [](const InstallReport &report) { return report.toolID == u"zed"; });
    QCOMPARE(zedReport->status.kind(), InstallStatus::Kind::failed);
    QVERIFY(!QFile::exists(elsewhere + u"/made-by-a-chain"_s));
    QVERIFY(QFile::remove(repo + u"/.rules"_s));
    // Puts back the earlier link; the root-only block below replaces it again.
    QVERIFY(QFile::link(home() + u"/.bashrc"_s, repo + u"/.rules"_s));

    // Inside the project, but someone else's file: not written either.
    if (::geteuid() == 0) {
        QVERIFY(FileIO::writeAtomically(repo + u"/theirs.md"_s, "theirs\n"));
        QCOMPARE(::chown(QFile::encodeName(repo + u"/theirs.md"_s).constData(), 65534, 65534), 0);
        QVERIFY(QFile::remove(repo + u"/.rules"_s));
        QVERIFY(QFile::link(u"theirs.md"_s, repo + u"/.rules"_s));
        const InstallSession again = SkillsInstallerService::runInstall(testEntry(), {home(), {repo}});
        const auto zed = std::find_if(again.reports.cbegin(), again.reports.cend(),
                                      [](const InstallReport &report) { return report.toolID == u"zed"; });
        QCOMPARE(zed->status.kind(), InstallStatus::Kind::failed);
        QVERIFY2(zed->status.reason().contains(u"another user"_s), qPrintable(zed->status.reason()));
        QCOMPARE(FileIO::readAll(repo + u"/theirs.md"_s).value(), QByteArray("theirs\n"));
    }
}

void TestSkillsInstaller::sharedCrlfFileGetsACrlfBlock()
{
    const QString file = project(u"crlf.md"_s);
    QVERIFY(FileIO::writeAtomically(file, "# Mine\r\nkeep\r\n"));
    // Writes straight through the writer rather than a full install run.
    QCOMPARE(InstallWriter::upsertMarker(m_dir->path(), file, u"Rule\nline two"_s, MarkerBlock::markerID).value(),
             MarkerBlock::Action::created);
    const QByteArray text = FileIO::readAll(file).value();
    QVERIFY(text.startsWith("# Mine\r\nkeep\r\n"));
    QVERIFY(text.contains("Rule\r\nline two\r\n"));
    // Every line feed belongs to a CRLF pair, so the new block follows the file's line ends.
    QCOMPARE(text.count('\n'), text.count("\r\n"));
}

void TestSkillsInstaller::folderSwappedForALinkMeanwhile()
{
    // Someone who may write into the project swaps `.cursor` with a link to a folder outside, back
    // and forth, while the installer runs: the rule lands inside the project or not at all.
    const QString repo = project(u"repo"_s);
    const QString outside = project(u"outside"_s);
    QVERIFY(QDir().mkpath(repo + u"/.cursor/rules"_s));
    QVERIFY(QDir().mkpath(outside + u"/rules"_s));
    QVERIFY(QFile::link(outside, repo + u"/swap"_s));
    const QByteArray a = QFile::encodeName(repo + u"/.cursor"_s);
    const QByteArray b = QFile::encodeName(repo + u"/swap"_s);
    // Shared by both threads; set after the runs to end the swapper loop before join.
    std::atomic<bool> stop = false;
    // The swapper atomically exchanges .cursor with the link to outside, over and over, so some
    // runs see the link in place of the folder.
    std::thread swapper([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    });
    // Many runs give the swap many chances to fall between the installer's checks and its writes;
    // run results are ignored and only outside's contents are checked.
    for (int run = 0; run < 150; ++run)
        SkillsInstallerService::runInstall(testEntry(), {home(), {repo}});
    stop = true;
    swapper.join();
    // Nothing was written into outside's rules folder, and outside still holds only that folder.
    QCOMPARE(QDir(outside + u"/rules"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"rules"_s});
}

void TestSkillsInstaller::controller()
{
    RecordingEvents events;
    SkillsInstallController controller(&events, home(), nullptr, QList<SkillEntry>{testEntry()});
    // The tester checks the reports model's consistency on every change it makes during the test.
    QAbstractItemModelTester tester(controller.reports(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy sessions(&controller, &SkillsInstallController::sessionChanged);
    // install returns at once with the run still going; the wait below allows up to ten seconds.
    controller.install({});
    QVERIFY(controller.inProgress());
    controller.install({project(u"ignored"_s)}); // a second click while running does nothing
    // Still one event, so the second click recorded nothing.
    QCOMPARE(events.events.size(), 1);
    QCOMPARE(events.events[0].first, u"skill_install_clicked"_s);
    QCOMPARE(events.events[0].second, (QVariantMap{{u"project_count"_s, qint64(0)}, {u"has_projects"_s, false}}));
    QTRY_VERIFY_WITH_TIMEOUT(!controller.inProgress(), 10000);
    QVERIFY(controller.hasSession());
    QCOMPARE(controller.session()->reports.size(), 14);
    // The sheet's rows and the origin line, as the window reads them.
    InstallReportsModel *reports = controller.reports();
    // One row per report, matching the session's 14.
    QCOMPARE(reports->rowCount(), 14);
    QCOMPARE(reports->index(0).data(InstallReportsModel::ToolIDRole), QVariant(u"claude-code"_s));
    QCOMPARE(reports->index(0).data(InstallReportsModel::StatusRole), QVariant(u"installed"_s));
    // Row 3 is cursor, a per-project tool, skipped with no projects.
    QCOMPARE(reports->index(3).data(InstallReportsModel::StatusRole), QVariant(u"skipped"_s)); // cursor, no project
    QCOMPARE(controller.originName(), u"fetchFailed"_s);
    QCOMPARE(events.events.last().first, u"skill_install_completed"_s);
    QCOMPARE(events.events.last().second.value(u"skipped_count"_s), QVariant(qint64(5)));
    const QUuid firstID = controller.session()->id;

    // Reinstall: the session goes, a new run publishes a new one.
    controller.dismissSession();
    QVERIFY(!controller.hasSession());
    QCOMPARE(controller.reports()->rowCount(), 0);
    QCOMPARE(controller.originName(), QString());
    controller.install({});
    QTRY_VERIFY_WITH_TIMEOUT(controller.hasSession(), 10000);
    QVERIFY(controller.session()->id != firstID);
    // Four events: a click and a completion for each run, so dismissing records none.
    QCOMPARE(events.events.size(), 4);
}

KELVANE_TEST_MAIN(TestSkillsInstaller)
#include "tst_skillsinstaller.moc"
