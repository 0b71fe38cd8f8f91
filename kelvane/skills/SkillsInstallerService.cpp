/*
 * Runs one skill installation synchronously and summarises it for the usage event. runInstall
 * resolves the rule body once, then goes through every tool descriptor in table order. For each
 * tool it transforms the body and writes the result to a home-level file or to each project
 * folder's file, adding one report per target; writeTarget chooses between a managed marker block
 * and a whole dedicated file. completionEventProperties then counts those reports by status kind.
 */
#include "SkillsInstallerService.h"

#include "MarkerBlock.h"
#include "ToolDescriptor.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

QString InstallStatus::name() const
{
    // Indexed by Kind's underlying value, so this array must follow the enum's declaration order.
    static const QString names[] = {u"installed"_s, u"markerUpdated"_s, u"skipped"_s, u"failed"_s};
    return names[int(m_kind)];
}

namespace {

// A marker target reports installed only when its block was newly created, and markerUpdated
// otherwise. A dedicated file reports installed whenever the write succeeds. Any writer error
// becomes a failed status that carries the path and the error's description.
InstallStatus writeTarget(const ToolDescriptor &tool, const QString &root, const QString &location, const QString &content)
{
    if (tool.target.usesMarker()) {
        const Result<MarkerBlock::Action> action = InstallWriter::upsertMarker(root, location, content, MarkerBlock::markerID);
        if (!action)
            return InstallStatus::failed(location, action.error().description);
        return action.value() == MarkerBlock::Action::created ? InstallStatus::installed(location)
                                                              : InstallStatus::markerUpdated(location);
    }
    if (const Result<void> written = InstallWriter::writeDedicated(root, location, content); !written)
        return InstallStatus::failed(location, written.error().description);
    return InstallStatus::installed(location);
}

} // namespace

InstallSession SkillsInstallerService::runInstall(const SkillEntry &entry, const InstallContext &context)
{
    InstallSession session;
    session.startedAt = QDateTime::currentDateTimeUtc();
    // Resolved before the loop, so every tool gets the same body, and the origin is recorded even
    // if every write fails.
    const ResolvedSkill skill = entry.source.resolveSkill();
    session.origin = skill.origin;
    for (const ToolDescriptor &tool : ToolDescriptor::all()) {
        // Transformed once per tool; the same content goes to every project of a project-scoped
        // tool.
        const QString content = tool.transformer->transform(skill.body);
        auto report = [&](std::optional<QString> project, InstallStatus status) {
            session.reports.append({QUuid::createUuid(), tool.id, tool.displayName, std::move(project), std::move(status)});
        };
        // For a home-level target, resolve uses the home folder as its base and never returns
        // nothing, so dereferencing it here is sound; the report has no project.
        if (!tool.target.isProjectScoped()) {
            report(std::nullopt,
                   writeTarget(tool, context.homeDirectory, *tool.target.resolve(context.homeDirectory, std::nullopt), content));
        } else if (context.projectPaths.isEmpty()) {
            // A project-scoped tool still gets one skipped report when there are no projects, so
            // every tool appears in the session.
            report(std::nullopt,
                   InstallStatus::skipped(QCoreApplication::translate("SkillsInstallerService", "No projects in the sidebar.")));
        } else {
            for (const QString &project : context.projectPaths)
                report(project, writeTarget(tool, project, *tool.target.resolve(context.homeDirectory, project), content));
        }
    }
    // completedAt is taken after all writes, so duration_ms covers the body's download as well as
    // the file writes.
    session.id = QUuid::createUuid();
    session.skillID = entry.id;
    session.completedAt = QDateTime::currentDateTimeUtc();
    return session;
}

QVariantMap SkillsInstallerService::completionEventProperties(const InstallSession &session)
{
    // One slot per Kind, indexed by its value, just like the names in InstallStatus::name.
    qint64 counts[4] = {};
    QStringList succeeded;
    QStringList failed;
    for (const InstallReport &report : session.reports) {
        ++counts[int(report.status.kind())];
        switch (report.status.kind()) {
        case InstallStatus::Kind::installed:
        case InstallStatus::Kind::markerUpdated:
            // Tool ids are appended per report, not per tool. A project-scoped tool that succeeded
            // in three projects appears three times, and a tool can appear in both lists.
            succeeded << report.toolID;
            break;
        case InstallStatus::Kind::failed:
            failed << report.toolID;
            break;
        case InstallStatus::Kind::skipped:
            break;
        }
    }
    return {
            {u"skill_id"_s, session.skillID},
            {u"total_targets"_s, qint64(session.reports.size())},
            {u"installed_count"_s, counts[int(InstallStatus::Kind::installed)]},
            {u"marker_updated_count"_s, counts[int(InstallStatus::Kind::markerUpdated)]},
            {u"skipped_count"_s, counts[int(InstallStatus::Kind::skipped)]},
            {u"failed_count"_s, counts[int(InstallStatus::Kind::failed)]},
            {u"had_failures"_s, counts[int(InstallStatus::Kind::failed)] > 0},
            {u"tools_succeeded"_s, succeeded},
            {u"tools_failed"_s, failed},
            {u"duration_ms"_s, session.startedAt.msecsTo(session.completedAt)},
    };
}
