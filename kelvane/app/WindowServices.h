#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class AnalyticsClient;
class AppModel;
class AppPreferences;
class SkillsInstallController;
class UpdateChecker;

// What the program hands its window, in one object: the window binds its parts to these, so the
// program needs to know no names of the window's own. Fixed for the window's life.
class WindowServices : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("app/AnalyticsClient.h")
    Q_MOC_INCLUDE("app/AppPreferences.h")
    Q_MOC_INCLUDE("app/UpdateChecker.h")
    Q_MOC_INCLUDE("skills/SkillsInstallController.h")
    Q_MOC_INCLUDE("workspace/AppModel.h")
    Q_PROPERTY(AppModel *appModel READ appModel CONSTANT)
    Q_PROPERTY(SkillsInstallController *installController READ installController CONSTANT)
    Q_PROPERTY(QStringList launchArguments READ launchArguments CONSTANT)
    Q_PROPERTY(AppPreferences *preferences READ preferences CONSTANT)
    Q_PROPERTY(AnalyticsClient *analytics READ analytics CONSTANT)
    Q_PROPERTY(UpdateChecker *updater READ updater CONSTANT)
    Q_PROPERTY(QString privacyPolicyUrl READ privacyPolicyUrl CONSTANT)
    Q_PROPERTY(QString termsUrl READ termsUrl CONSTANT)
    Q_PROPERTY(QString licence READ licence CONSTANT)

public:
    struct Parts {
        AppModel *appModel = nullptr;
        SkillsInstallController *installController = nullptr;
        // The paths the program was started with, absolute.
        QStringList launchArguments;
        AppPreferences *preferences = nullptr;
        AnalyticsClient *analytics = nullptr;
        UpdateChecker *updater = nullptr;
        // Given at build time; empty when the build has none.
        QString privacyPolicyUrl;
        QString termsUrl;
        QString licence;
    };

    explicit WindowServices(Parts parts, QObject *parent = nullptr) : QObject(parent), m_parts(std::move(parts)) {}

    AppModel *appModel() const { return m_parts.appModel; }
    SkillsInstallController *installController() const { return m_parts.installController; }
    const QStringList &launchArguments() const { return m_parts.launchArguments; }
    AppPreferences *preferences() const { return m_parts.preferences; }
    AnalyticsClient *analytics() const { return m_parts.analytics; }
    UpdateChecker *updater() const { return m_parts.updater; }
    const QString &privacyPolicyUrl() const { return m_parts.privacyPolicyUrl; }
    const QString &termsUrl() const { return m_parts.termsUrl; }
    const QString &licence() const { return m_parts.licence; }

private:
    Parts m_parts;
};
