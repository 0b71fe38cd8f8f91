// Measures, on the window as drawn, the contrast of every text, placeholder and icon a user sees,
// as the accessibility guidelines (WCAG AA) reckon it, and switches the desktop palette between
// light and dark as a desktop theme does.
#pragma once

#include <QObject>
#include <QPalette>
#include <QStringList>
#include <QVariantList>

class QImage;
class QQuickItem;
class QQuickWindow;

class ContrastProbe : public QObject
{
    Q_OBJECT

public:
    // Every shown text, placeholder and icon below `root` (the window's content when null),
    // measured on a grab of the window: its kind, name, ratio and the least it needs.
    Q_INVOKABLE QVariantList measure(QQuickWindow *window, QQuickItem *root = nullptr) const;
    // Those that fall short, one line each ("text 'Save Again' 1.9 < 4.5").
    Q_INVOKABLE QStringList shortfalls(QQuickWindow *window, QQuickItem *root = nullptr) const;
    // The ring's width and contrast: how many pixels wide the colour that stands out from its
    // surroundings runs just outside and inside the item's edge, and its ratio to them.
    Q_INVOKABLE QVariantMap ring(QQuickWindow *window, QQuickItem *item) const;
    // The palette a GTK desktop hands Qt under Adwaita dark (read from Qt's GTK platform theme),
    // or the light one Qt starts with.
    Q_INVOKABLE void useDarkPalette(bool dark);

    // The WCAG ratio of two opaque colours, from 1 to 21.
    static double ratio(QRgb a, QRgb b);
    static double luminance(QRgb colour);
};
