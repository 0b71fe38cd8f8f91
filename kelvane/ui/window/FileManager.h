#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The desktop's file manager: a folder opened, or a file shown selected in its folder.
class FileManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void showFolder(const QString &path);
    Q_INVOKABLE static void showFile(const QString &path);
};
