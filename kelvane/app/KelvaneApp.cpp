#include "KelvaneApp.h"

#include "skills/SkillsInstallController.h"
#include "util/Translations.h"
#include "workspace/AppModel.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Reads the font configuration and opens the window's font, as its first texts would: done
// while the window's types load, it is not waited for when the window is made.
void prepareFonts()
{
    QFontDatabase::families();
    QTextLayout layout(u"Kelvane"_s, QGuiApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

} // namespace

KelvaneApp::KelvaneApp(BuildSettings build, QStringList arguments)
    : m_build(std::move(build)),
      m_arguments(std::move(arguments)),
      m_instance(SingleInstance::defaultSocketPath()),
      m_preferences(&m_settings),
      m_analytics(m_build.analytics),
      m_crashReports(m_build.crashReports, CrashReports::defaultFolder(), m_build.version),
      m_updater(m_build.updateFeed, m_build.version, &m_analytics)
{
    // Korean or English as the environment asks, the way kelvane-cli chooses; any other language
    // reads English.
    Translations::installForUser();

    // Kelvane already runs in this session: it opens the paths and comes to the front.
    if (m_instance.handOver(m_arguments)) {
        m_handedOver = true;
        return;
    }
    if (!m_instance.listen()) {
        if (m_instance.socketPath().isEmpty())
            std::fprintf(stderr, "kelvane: other launches cannot hand files to this window (no private folder for its "
                                 "socket: XDG_RUNTIME_DIR is not one and the state folder cannot be made).\n");
        else
            std::fprintf(stderr, "kelvane: other launches cannot hand files to this window (%s cannot be made).\n",
                         qPrintable(m_instance.socketPath()));
    }
    m_reportingCrashes = configureTelemetry(m_preferences, m_analytics, m_build, CrashReports::defaultFolder());
}

KelvaneApp::~KelvaneApp() = default;

bool KelvaneApp::configureTelemetry(AppPreferences &preferences, AnalyticsClient &analytics, const BuildSettings &build,
                                    const QString &crashReportFolder)
{
    const bool enabled = preferences.analyticsEnabled();
    const bool reportingCrashes = CrashReports::start({build.crashReports, enabled, crashReportFolder, build.version});
    analytics.identify(preferences.distinctID(), AppPreferences::personProperties(build.version, build.buildNumber));
    if (!enabled)
        analytics.optOut();
    QObject::connect(&preferences, &AppPreferences::analyticsEnabledChanged, &analytics,
                     [&preferences, &analytics] { preferences.analyticsEnabled() ? analytics.optIn() : analytics.optOut(); });
    return reportingCrashes;
}

int KelvaneApp::exec(const QUrl &window)
{
    // The window's QML types are read on the engine's own thread from here on; meanwhile this
    // thread, which would otherwise wait for them, makes the workspace and reads the fonts.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    const QQmlComponent types(m_engine.get(), window, QQmlComponent::Asynchronous);
    m_model = std::make_unique<AppModel>(AppModel::Dependencies{&m_settings, nullptr, &m_analytics, QString()});
    m_installer = std::make_unique<SkillsInstallController>(&m_analytics, QDir::homePath());
    m_services = std::make_unique<WindowServices>(WindowServices::Parts{m_model.get(), m_installer.get(), m_arguments, &m_preferences,
                                                                        &m_analytics, &m_updater, m_build.privacyPolicyUrl,
                                                                        m_build.termsUrl, m_build.licence});
    prepareFonts();
    m_engine->setInitialProperties({{u"services"_s, QVariant::fromValue(m_services.get())}});
    QObject::connect(
            m_engine.get(), &QQmlApplicationEngine::objectCreationFailed, qApp, [] { QCoreApplication::exit(EXIT_FAILURE); },
            Qt::QueuedConnection);
    // The bundled drawing at once; an icon theme's own drawing of it replaces it once the window
    // has drawn its first frame, as looking it up walks the theme's folders (a few milliseconds
    // the window would otherwise appear later).
    QGuiApplication::setWindowIcon(QIcon(u":/qt/qml/Kelvane/Ui/icons/com.kelvane.app.svg"_s));
    m_engine->load(window);
    if (auto *shown = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0)))
        QObject::connect(
                shown, &QQuickWindow::frameSwapped, qApp,
                [] {
                    if (QIcon::hasThemeIcon(u"com.kelvane.app"_s))
                        QGuiApplication::setWindowIcon(QIcon::fromTheme(u"com.kelvane.app"_s));
                },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(&m_instance, &SingleInstance::pathsReceived, m_model.get(),
                     [this](const QStringList &paths) { bringForward(paths); });
    // Reports of earlier crashes go out in the background.
    if (m_reportingCrashes)
        m_crashReports.sendPending();

    // Closing the last window ends the program once what is queued has gone out (a moment at
    // most), from the running event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, [this] { finish(); });
    return QCoreApplication::exec();
}

void KelvaneApp::finish()
{
    if (m_analytics.queuedCount() == 0) {
        QCoreApplication::exit(EXIT_SUCCESS);
        return;
    }
    QObject::connect(&m_analytics, &AnalyticsClient::batchSent, qApp, [] { QCoreApplication::exit(EXIT_SUCCESS); });
    QTimer::singleShot(2000, qApp, [] { QCoreApplication::exit(EXIT_SUCCESS); });
    m_analytics.flush();
}

void KelvaneApp::bringForward(const QStringList &paths)
{
    for (const QString &path : paths)
        m_model->imports()->importPath(path, u"drag_drop"_s);
    if (auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().value(0))) {
        window->show();
        window->raise();
        window->requestActivate();
    }
}
