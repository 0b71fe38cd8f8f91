// The install result sheet's cards: a card per tool in the order the reports first name it, the
// tool's targets under it, each written as the sheet shows it.
#include "ui/skills/InstallResultGroups.h"

#include "common/TestEnvironment.h"

using namespace Qt::StringLiterals;

class TestInstallResultGroups : public QObject
{
    Q_OBJECT

private slots:
    void groupsAndTargets();
};

void TestInstallResultGroups::groupsAndTargets()
{
    InstallReportsModel reports;
    InstallResultGroups groups;
    groups.setReports(&reports);
    QCOMPARE(groups.rowCount(), 0);
    const auto report = [](const QString &tool, std::optional<QString> project, InstallStatus status) {
        return InstallReport{QUuid::createUuid(), tool, tool.toUpper(), std::move(project), std::move(status)};
    };
    reports.setReports({report(u"claude"_s, u"/work/api"_s, InstallStatus::installed(u"/work/api/CLAUDE.md"_s)),
                        report(u"cursor"_s, std::nullopt, InstallStatus::skipped(u"Cursor is not installed"_s)),
                        report(u"claude"_s, u"/work/web"_s, InstallStatus::failed(u"/work/web/CLAUDE.md"_s, u"read-only"_s)),
                        report(u"codex"_s, std::nullopt, InstallStatus::markerUpdated(u"/home/u/.codex/AGENTS.md"_s))});
    QCOMPARE(groups.rowCount(), 3);
    const auto targets = [&](int row) {
        QStringList lines;
        for (const QVariant &target : groups.index(row).data(InstallResultGroups::TargetsRole).toList()) {
            const QVariantMap map = target.toMap();
            lines << map[u"status"_s].toString() + u" | "_s + map[u"title"_s].toString() + u" | "_s + map[u"detail"_s].toString()
                             + u" | "_s + map[u"at"_s].toString();
        }
        return lines;
    };
    QCOMPARE(groups.index(0).data(InstallResultGroups::DisplayNameRole).toString(), u"CLAUDE"_s);
    QCOMPARE(targets(0), (QStringList{u"installed | api | · Installed | /work/api/CLAUDE.md"_s,
                                      u"failed | web | · Failed · read-only | /work/web/CLAUDE.md"_s}));
    // A global file: what happened is the title; a skipped target names no file.
    QCOMPARE(targets(1), QStringList{u"skipped | Cursor is not installed |  | "_s});
    QCOMPARE(targets(2),
             QStringList{u"markerUpdated | Updated (existing rules kept) | · /home/u/.codex/AGENTS.md | /home/u/.codex/AGENTS.md"_s});

    reports.setReports({}); // a new run replaces the cards
    QCOMPARE(groups.rowCount(), 0);
}

KELVANE_TEST_MAIN(TestInstallResultGroups)
#include "tst_installresultgroups.moc"
