#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QWindow>

// Asks the desktop's own file chooser, through the XDG desktop portal
// (org.freedesktop.portal.FileChooser on the session bus), for an env file or a project folder.
// When no portal answers, `fallbackNeeded` says so and the window shows its own chooser.
class FileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Kind { EnvFile, Folder };
    Q_ENUM(Kind)

    using QObject::QObject;

    // Starts a choice; one of `chosen`, `canceled` or `fallbackNeeded` follows. A choice still
    // open is forgotten.
    Q_INVOKABLE void open(Kind kind, const QString &title, const QString &startFolder, QWindow *parent);

    // For the window's own chooser: what a typed path leads to.
    Q_INVOKABLE static bool isFolder(const QString &path);
    Q_INVOKABLE static bool isFile(const QString &path);
    Q_INVOKABLE static QString homeFolder();
    Q_INVOKABLE static QUrl urlOf(const QString &path) { return QUrl::fromLocalFile(path); }
    Q_INVOKABLE static QString pathOf(const QUrl &url) { return url.toLocalFile(); }
    // The filters both choosers offer for env files, by name: env files only (0), all files (1).
    Q_INVOKABLE static QStringList filterNames();
    Q_INVOKABLE static QStringList filterPatterns(int filter);

signals:
    void chosen(FileChooser::Kind kind, const QUrl &url);
    void canceled();
    void fallbackNeeded(FileChooser::Kind kind, const QString &title, const QString &startFolder);

private slots:
    void portalResponded(uint response, const QVariantMap &results);

private:
    void listen(const QString &requestPath);
    void stopListening();
    QString m_requestPath;
    Kind m_kind = EnvFile;
    quint64 m_serial = 0;
};
