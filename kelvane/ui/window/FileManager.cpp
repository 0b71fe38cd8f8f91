/*
 * Opens a folder or shows a file through the desktop's FileManager1 D-Bus service, and opens a
 * folder with QDesktopServices when that call fails.
 */
#include "FileManager.h"

#include "util/Paths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// org.freedesktop.FileManager1 (Nautilus, Dolphin, Nemo, Caja, Thunar...), else the folder
// opened by whatever handles folders.
void askFileManager(const QString &method, const QString &path, const QString &fallbackFolder)
{
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
                                                       u"org.freedesktop.FileManager1"_s, method);
    // One file URI and an empty second string argument; the call is asynchronous with a 5000 ms
    // timeout.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 5000);
    // Unparented: the watcher deletes itself after its finished signal, error or not.
    auto *watcher = new QDBusPendingCallWatcher(pending);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fallbackFolder] {
        if (watcher->isError())
            QDesktopServices::openUrl(QUrl::fromLocalFile(fallbackFolder));
        watcher->deleteLater();
    });
}

} // namespace

void FileManager::showFolder(const QString &path)
{
    askFileManager(u"ShowFolders"_s, path, path);
}

void FileManager::showFile(const QString &path)
{
    // On failure, the folder Paths::parent gives for the file is opened instead.
    askFileManager(u"ShowItems"_s, path, Paths::parent(path).toString());
}
