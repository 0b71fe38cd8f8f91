// Kelvane, the desktop program: the application object, the one instance per session, the one
// AppModel, the installer's controller and the window. Everything else lives in the libraries.
#include "app/AnalyticsClient.h"
#include "app/AppPreferences.h"
#include "app/CrashReports.h"
#include "app/SingleInstance.h"
#include "app/UpdateChecker.h"
#include "skills/SkillsInstallController.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"
#include "workspace/AppModel.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QQuickStyle>
#include <QSettings>
#include <QTimer>
#include <QLocale>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

int main(int argc, char *argv[])
{
    // Also: no core file, and nobody attaches to the process (it holds decrypted secrets).
    SignalCleanup::install();
    // Without a display Qt would abort with a long message about platform plugins.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "kelvane: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "Start Kelvane from a desktop session, or use kelvane-cli in a terminal.\n");
        return EXIT_FAILURE;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Kelvane"));
    QGuiApplication::setApplicationName(QStringLiteral("Kelvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.kelvane.app"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KELVANE_VERSION));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.kelvane.app"),
                                                    QIcon(QStringLiteral(":/qt/qml/Kelvane/Ui/icons/com.kelvane.app.svg"))));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // Korean or English by the user's locale.
    QTranslator translator;
    // Any other language reads English (a few texts are written in Korean).
    if (translator.load(QLocale(), QStringLiteral("kelvane"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || translator.load(QStringLiteral("kelvane_en"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&translator);

    // Absolute, so the running instance reads them as this launch meant them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFileInfo(Paths::decode(argv[i])).absoluteFilePath();

    // Kelvane already runs in this session: it opens the paths and comes to the front.
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (instance.handOver(arguments))
        return EXIT_SUCCESS;
    if (!instance.listen())
        std::fprintf(stderr, "kelvane: other launches cannot hand files to this window (%s cannot be made).\n",
                     qPrintable(instance.socketPath()));

    // Usage statistics: the preference (true on the first launch), the installation's identity,
    // opted out when the user said no. Without a service given at build time nothing is sent.
    QSettings settings;
    AppPreferences preferences(&settings);
    // Crash reports follow the preference as it is now, until the next launch.
    const QUrl crashReportAddress(QStringLiteral(KELVANE_CRASH_REPORTS));
    const bool reportingCrashes = CrashReports::start(
            {crashReportAddress, preferences.analyticsEnabled(), CrashReports::defaultFolder(), QStringLiteral(KELVANE_VERSION)});
    AnalyticsClient analytics({QUrl(QStringLiteral(KELVANE_ANALYTICS_ENDPOINT)), QStringLiteral(KELVANE_ANALYTICS_KEY)});
    analytics.identify(preferences.distinctID(),
                       AppPreferences::personProperties(QStringLiteral(KELVANE_VERSION), QStringLiteral(KELVANE_BUILD_NUMBER)));
    if (!preferences.analyticsEnabled())
        analytics.optOut();
    QObject::connect(&preferences, &AppPreferences::analyticsEnabledChanged, &analytics,
                     [&] { preferences.analyticsEnabled() ? analytics.optIn() : analytics.optOut(); });

    UpdateChecker updater(QUrl(QStringLiteral(KELVANE_UPDATE_FEED)), QStringLiteral(KELVANE_VERSION), &analytics);

    AppModel model({&settings, nullptr, &analytics, QString()});
    SkillsInstallController controller(&analytics, QDir::homePath());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(&model)},
                                 {QStringLiteral("installController"), QVariant::fromValue(&controller)},
                                 {QStringLiteral("launchArguments"), arguments},
                                 {QStringLiteral("preferences"), QVariant::fromValue(&preferences)},
                                 {QStringLiteral("analytics"), QVariant::fromValue(&analytics)},
                                 {QStringLiteral("updater"), QVariant::fromValue(&updater)},
                                 {QStringLiteral("privacyPolicyUrl"), QStringLiteral(KELVANE_PRIVACY_POLICY_URL)},
                                 {QStringLiteral("termsUrl"), QStringLiteral(KELVANE_TERMS_URL)},
                                 {QStringLiteral("licence"), QStringLiteral(KELVANE_LICENSE)}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(EXIT_FAILURE); },
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kelvane/Ui/Main.qml")));
    QObject::connect(&instance, &SingleInstance::pathsReceived, &model, [&](const QStringList &paths) {
        for (const QString &path : paths)
            model.importPath(path, QStringLiteral("drag_drop"));
        if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    });
    // Reports of earlier crashes go out in the background.
    CrashReportSender crashReports(crashReportAddress, CrashReports::defaultFolder(), QStringLiteral(KELVANE_VERSION));
    if (reportingCrashes)
        crashReports.sendPending();
    const int status = app.exec();
    // What is queued is sent now, waiting a moment at most.
    if (analytics.queuedCount() > 0) {
        QEventLoop sending;
        QObject::connect(&analytics, &AnalyticsClient::batchSent, &sending, &QEventLoop::quit);
        QTimer::singleShot(2000, &sending, &QEventLoop::quit);
        analytics.flush();
        sending.exec();
    }
    return status;
}
