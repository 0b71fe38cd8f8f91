#pragma once

#include "app/AnalyticsClient.h"
#include "app/AppPreferences.h"
#include "app/CrashReports.h"
#include "app/SingleInstance.h"
#include "app/UpdateChecker.h"
#include "app/WindowServices.h"

#include <QSettings>

#include <memory>

class AppModel;
class QQmlApplicationEngine;
class SkillsInstallController;

// The desktop program's shell, in the order it starts: the language; the one instance per
// session (a second launch hands its paths over and is done); usage statistics and crash reports
// as the user allowed them; the updater. Then `exec` creates the workspace and the window (whose
// first showing imports the launch arguments) and runs until the window closes. The program
// itself imports the window's QML module and names its root file; the window gets one object,
// WindowServices, and takes what it needs from it.
class KelvaneApp
{
public:
    // What the build was given (all but the version may be empty: that service is then off).
    struct BuildSettings {
        QString version;
        QString buildNumber;
        AnalyticsClient::Configuration analytics;
        QUrl crashReports;
        QUrl updateFeed;
        QString privacyPolicyUrl;
        QString termsUrl;
        QString licence;
    };

    // `arguments` as absolute paths.
    KelvaneApp(BuildSettings build, QStringList arguments);
    ~KelvaneApp();
    KelvaneApp(const KelvaneApp &) = delete;
    KelvaneApp &operator=(const KelvaneApp &) = delete;

    // A running Kelvane took the arguments: this launch is done.
    bool handedOver() const { return m_handedOver; }

    // Opens the window (the QML file at `window`, given the services as its one property
    // `services`) and runs until it closes; then sends the queued usage events, waiting two
    // seconds at most. Returns the exit status.
    int exec(const QUrl &window);

    // The telemetry of a launch, in this order: the analytics preference (true when there is
    // none yet), crash reports (on exactly when the preference is), the installation identified
    // to the analytics client, which is opted out when the preference is off; from then on the
    // preference opts in and out at once, while crash reports keep the launch's state. Returns
    // whether crash reports are written.
    static bool configureTelemetry(AppPreferences &preferences, AnalyticsClient &analytics, const BuildSettings &build,
                                   const QString &crashReportFolder);

private:
    void bringForward(const QStringList &paths);
    // The last window closed: sends what is queued, then leaves the event loop.
    void finish();

    BuildSettings m_build;
    QStringList m_arguments;
    SingleInstance m_instance;
    bool m_handedOver = false;
    QSettings m_settings;
    AppPreferences m_preferences;
    AnalyticsClient m_analytics;
    bool m_reportingCrashes = false;
    CrashReportSender m_crashReports;
    UpdateChecker m_updater;
    // Made when the program runs; the window goes before the workspace (which finishes a
    // running save when it goes).
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<SkillsInstallController> m_installer;
    std::unique_ptr<WindowServices> m_services;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};
