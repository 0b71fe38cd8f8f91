/*
 * Creates a private temporary root with mkdtemp and points HOME and the XDG variables at folders
 * inside it. It also forces offscreen, software rendering and English texts, and removes the root
 * at exit through atexit; root() returns that path.
 */
#include "TestEnvironment.h"

#include <QByteArray>
#include <QDir>

#include <cstdlib>
#include <filesystem>

namespace {

// The mkdtemp result; empty until isolate() runs, and read by removeRoot at exit.
QString g_root;

void removeRoot()
{
    std::error_code ignored;
    // The error_code overload does not throw, so a root that cannot be removed does not abort the
    // exit.
    std::filesystem::remove_all(QFile::encodeName(g_root).toStdString(), ignored);
}

} // namespace

void TestEnvironment::isolate()
{
    // mkdtemp replaces the trailing Xs in place, so the pattern must be a writable buffer.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/kelvane-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        qFatal("cannot create a temporary HOME");
    g_root = QString::fromLocal8Bit(pattern);
    // Registered only after g_root is set, so the handler sees the real path.
    std::atexit(removeRoot);

    auto setFolder = [](const char *variable, const QString &path) {
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    };
    setFolder("HOME", g_root + QStringLiteral("/home"));
    setFolder("XDG_CONFIG_HOME", g_root + QStringLiteral("/home/.config"));
    setFolder("XDG_DATA_HOME", g_root + QStringLiteral("/home/.local/share"));
    setFolder("XDG_CACHE_HOME", g_root + QStringLiteral("/home/.cache"));
    setFolder("XDG_STATE_HOME", g_root + QStringLiteral("/home/.local/state"));
    setFolder("XDG_RUNTIME_DIR", g_root + QStringLiteral("/runtime"));
    // Owner-only (0700), the mode XDG runtime folders are expected to have.
    QFile::setPermissions(g_root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    // The programs' texts in English, as the tests expect them, whatever the developer's locale:
    // under any locale that translates, LANGUAGE decides (a test of another language sets its own).
    qputenv("LANGUAGE", "en");
    // Any lists inherited from the developer's session are dropped, so lookups fall back to the
    // defaults.
    qunsetenv("XDG_CONFIG_DIRS");
    qunsetenv("XDG_DATA_DIRS");
}

QString TestEnvironment::root()
{
    return g_root;
}
