// Kelvane, the desktop program: the application object, the one AppModel, the installer's
// controller and the window. Everything else lives in the libraries.
#include "skills/SkillsInstallController.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"
#include "workspace/AppModel.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

int main(int argc, char *argv[])
{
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
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    QSettings settings;
    NoUsageEvents events;
    AppModel model({&settings, nullptr, &events, QString()});
    SkillsInstallController controller(&events, QDir::homePath());

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << Paths::decode(argv[i]);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(&model)},
                                 {QStringLiteral("installController"), QVariant::fromValue(&controller)},
                                 {QStringLiteral("launchArguments"), arguments}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(EXIT_FAILURE); },
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kelvane/Ui/Main.qml")));
    return app.exec();
}
