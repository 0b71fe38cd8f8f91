#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Key sequences as the desktop writes them in menus.
class Shortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A menu item's shortcut ("Ctrl+Shift+O"), given as a standard key or as a text.
    Q_INVOKABLE static QString text(const QVariant &shortcut);
};
