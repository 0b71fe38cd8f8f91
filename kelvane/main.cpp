// Kelvane, the desktop program: start-up only. The shell is KelvaneApp; everything else lives in
// the libraries.
#include "app/KelvaneApp.h"
#include "ui/controls/ScreenReader.h"
#include "ui/window/FrameLog.h"
#include "util/Paths.h"
#include "util/SignalCleanup.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

int main(int argc, char *argv[])
{
    // Also: no core file, and nobody attaches to the process (it holds decrypted secrets).
    SignalCleanup::install();
    // Blocks of a megabyte or more go back to the system when freed. A large file's text, its
    // parse and its form come and go in such blocks; glibc would keep them in its free lists
    // (its threshold for this grows with each such block freed), hundreds of megabytes held for
    // nothing after a few edits.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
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
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    ScreenReader::install();
    FrameLog::install();
    // Absolute, so the running instance reads them as this launch meant them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFileInfo(Paths::decode(argv[i])).absoluteFilePath();

    KelvaneApp kelvane({QStringLiteral(KELVANE_VERSION),
                        QStringLiteral(KELVANE_BUILD_NUMBER),
                        {QUrl(QStringLiteral(KELVANE_ANALYTICS_ENDPOINT)), QStringLiteral(KELVANE_ANALYTICS_KEY)},
                        QUrl(QStringLiteral(KELVANE_CRASH_REPORTS)),
                        QUrl(QStringLiteral(KELVANE_UPDATE_FEED)),
                        QStringLiteral(KELVANE_PRIVACY_POLICY_URL),
                        QStringLiteral(KELVANE_TERMS_URL),
                        QStringLiteral(KELVANE_LICENSE)},
                       arguments);
    return kelvane.handedOver() ? EXIT_SUCCESS : kelvane.exec(QUrl(QStringLiteral("qrc:/qt/qml/Kelvane/Ui/Main.qml")));
}
