// Measures, on the window as drawn, the contrast of every text, placeholder and icon a user sees,
// as the accessibility guidelines (WCAG AA) reckon it, and switches the desktop palette between
// light and dark as a desktop theme does.
#pragma once

#include <QImage>
#include <QObject>
#include <QPalette>
#include <QStringList>
#include <QVariantList>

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
    // What the window shows, saved as a PNG file (to look at what a test measured).
    Q_INVOKABLE static bool saveGrab(QQuickWindow *window, const QString &path);
    // Keeps what the window shows now, for `ring`.
    Q_INVOKABLE void keepGrab(QQuickWindow *window);
    // What now marks the item just outside its left edge (a focus ring), against what the same
    // pixels showed at `keepGrab`: how many of them changed by 3:1 or more, and the most any did.
    Q_INVOKABLE QVariantMap ring(QQuickWindow *window, QQuickItem *item) const;
    // The palette a GTK desktop hands Qt under Adwaita dark (read from Qt's GTK platform theme),
    // or the light one Qt starts with.
    Q_INVOKABLE void useDarkPalette(bool dark);

    // The WCAG ratio of two opaque colours, from 1 to 21.
    static double ratio(QRgb a, QRgb b);
    static double luminance(QRgb colour);

private:
    QImage m_kept;
};
