/*
 * Measures, on a grab of the window, the contrast of each shown text and icon, and switches the
 * application palette. collect walks the item tree into Samples, each a rectangle in item
 * coordinates and the ratio it needs; measure clips each one to what the window shows and lets
 * measureRect find its background and foreground colours there. shortfalls keeps only the results
 * below their need, as lines. keepGrab stores a grab in m_kept that ring later compares a new grab
 * against, so keepGrab must come first, at the same window size.
 */
#include "ContrastProbe.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace {

// What a user must be able to read: body text needs 4.5:1, large text (24 px, or 18.66 px bold)
// and symbols 3:1.
constexpr double bodyText = 4.5;
constexpr double largeText = 3.0;
constexpr double symbol = 3.0;

// A rectangle too small to measure keeps ratio 1 and both colours 0; measure skips any ratio below
// 1.05.
struct Colours {
    QRgb background = 0;
    QRgb foreground = 0;
    double ratio = 1;
};

bool inherits(const QObject *object, const char *className)
{
    return object->inherits(className);
}

// Shown, enabled (a disabled control needs no contrast) and not faded out.
bool shown(const QQuickItem *item)
{
    // A hidden or disabled item ends the walk in collect, so its whole subtree goes unmeasured.
    if (!item->isVisible() || !item->isEnabled())
        return false;
    // Opacity multiplies down the chain of parents: an item at 0.2 inside a parent at 0.2 shows at
    // 0.04 and counts as not shown.
    double opacity = 1;
    for (const QQuickItem *i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity > 0.05;
}

// The part of the item the window shows: inside every clipping item above it and the window.
QRectF shownRect(const QQuickItem *item, const QRectF &local, const QQuickWindow *window)
{
    // Only clipping ancestors narrow the rectangle; the loop starts at the parent, so the item's
    // own clip is not applied.
    QRectF rect = item->mapRectToScene(local);
    for (const QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip())
            rect &= p->mapRectToScene(p->boundingRect());
    }
    return rect & QRectF(0, 0, window->width(), window->height());
}

// The background is the commonest colour along the rectangle's edge; the foreground the colour
// inside that stands out from it most (antialiased edges only ever stand out less).
Colours measureRect(const QImage &image, const QRectF &sceneRect)
{
    // Scene coordinates are logical pixels, the grab is in device pixels: at ratio 2 a scene
    // rectangle (10, 10, 20, 5) becomes (20, 20, 40, 10), rounded outward by toAlignedRect and cut
    // to the image.
    const qreal scale = image.devicePixelRatio();
    const QRect rect = QRectF(sceneRect.topLeft() * scale, sceneRect.size() * scale).toAlignedRect() & image.rect();
    Colours colours;
    if (rect.width() < 2 || rect.height() < 2)
        return colours;
    QHash<QRgb, int> edge;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        // Alpha is forced to opaque so that every colour counted, and later compared by ratio, is
        // opaque.
        ++edge[image.pixel(x, rect.top()) | 0xff000000];
        ++edge[image.pixel(x, rect.bottom()) | 0xff000000];
    }
    // The side columns skip the top and bottom rows so that no corner pixel is counted twice.
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        ++edge[image.pixel(rect.left(), y) | 0xff000000];
        ++edge[image.pixel(rect.right(), y) | 0xff000000];
    }
    // On a tie the colour met first in the hash's iteration order wins.
    int most = 0;
    for (auto it = edge.cbegin(); it != edge.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colours.background = it.key();
        }
    }
    // Only a pixel strictly above the current ratio replaces the foreground, so a single-coloured
    // rectangle keeps ratio 1.
    colours.foreground = colours.background;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xff000000;
            const double r = ContrastProbe::ratio(pixel, colours.background);
            if (r > colours.ratio) {
                colours.ratio = r;
                colours.foreground = pixel;
            }
        }
    }
    return colours;
}

// The label is the measured part or the item's text, else the last path segment of its source, cut
// to 39 characters plus an ellipsis when longer than 40. It names the two nearest ancestors with
// an object name, outer first, or the item's class name when there are none.
QString nameOf(const QQuickItem *item, const QString &part)
{
    QString text = (part.isEmpty() ? item->property("text").toString() : part).simplified();
    if (text.isEmpty())
        text = item->property("source").toString().section(u'/', -1);
    if (text.size() > 40)
        text = text.left(39) + u'…';
    QStringList path;
    for (const QQuickItem *i = item; i && path.size() < 2; i = i->parentItem()) {
        if (!i->objectName().isEmpty())
            path.prepend(i->objectName());
    }
    return QStringLiteral("'%1' in %2")
            .arg(text, path.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : path.join(u'/'));
}

// A point size is converted at 96 pixels per inch: 12 pt is 16 px, 18 pt is 24 px.
double pixelSize(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

// local is in the item's coordinates; needed is the least ratio the sample must reach.
struct Sample {
    const QQuickItem *item;
    QString kind;
    QRectF local;
    double needed;
    QString part; // of a long text: the line, key or value measured
};

void collect(const QQuickItem *item, QList<Sample> &samples)
{
    if (!shown(item))
        return;
    const bool isText = inherits(item, "QQuickText") || inherits(item, "QQuickTextInput") || inherits(item, "QQuickTextEdit");
    if (isText && !item->property("text").toString().trimmed().isEmpty()) {
        const QFont font = item->property("font").value<QFont>();
        // A 14 pt bold font is 18.67 px and counts as large, so it needs 3:1 rather than 4.5:1.
        const bool large = pixelSize(font) >= 24 || (pixelSize(font) >= 18.66 && font.weight() >= QFont::Bold);
        const double needed = large ? largeText : bodyText;
        if (inherits(item, "QQuickTextEdit")) {
            // Line by line: a long text mixes colours (comments, keys, values), each read alone.
            const QString text = item->property("text").toString();
            // positionToRectangle is called through the meta-object and gives the cursor rectangle
            // at a character position, in the item's coordinates.
            auto rectangleAt = [item](int position) {
                QRectF rectangle;
                QMetaObject::invokeMethod(const_cast<QQuickItem *>(item), "positionToRectangle", Q_RETURN_ARG(QRectF, rectangle),
                                          Q_ARG(int, position));
                return rectangle;
            };
            // position is the character offset of each line's start: the line's length plus one
            // for the "\n" that split removed.
            int position = 0;
            for (const QString &line : text.split(u'\n')) {
                const QRectF first = rectangleAt(position);
                const qsizetype equals = line.indexOf(u'=');
                // equals > 0 keeps a line that starts with "=" whole, and a "#" comment line is
                // measured whole even when it holds an "=".
                if (equals > 0 && !line.trimmed().startsWith(u'#')) {
                    // The key and the value apart: the "=" between them takes the text's colour.
                    const qreal keyEnd = rectangleAt(position + int(equals)).x();
                    const qreal valueStart = rectangleAt(position + int(equals) + 1).x();
                    samples.append({item, QStringLiteral("text key"), QRectF(0, first.top(), keyEnd, first.height()), needed,
                                    line.left(equals)});
                    if (!line.mid(equals + 1).trimmed().isEmpty())
                        samples.append({item, QStringLiteral("text value"),
                                        QRectF(valueStart, first.top(), item->width() - valueStart, first.height()), needed,
                                        line.mid(equals + 1)});
                } else if (!line.trimmed().isEmpty()) {
                    samples.append(
                            {item, QStringLiteral("text line"), QRectF(0, first.top(), item->width(), first.height()), needed, line});
                }
                // This runs for blank lines too, so the offsets of later lines stay right.
                position += int(line.size()) + 1;
            }
        } else {
            // The item's own rectangle: a text's bounding rectangle leaves its padding out.
            samples.append({item, QStringLiteral("text"), QRectF(0, 0, item->width(), item->height()), needed, {}});
        }
    } else if (inherits(item, "QQuickIconImage") && !item->property("source").toUrl().isEmpty()) {
        // Icons count as symbols and need 3:1 whatever their size.
        samples.append({item, QStringLiteral("icon"), QRectF(0, 0, item->width(), item->height()), symbol, {}});
    }
    for (const QQuickItem *child : item->childItems())
        collect(child, samples);
}

} // namespace

// Each sRGB channel is made linear and weighted: white gives 1, black 0.
double ContrastProbe::luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The order of the colours does not matter: white on black gives (1 + 0.05) / (0 + 0.05) = 21,
// equal colours give 1.
double ContrastProbe::ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QVariantList ContrastProbe::measure(QQuickWindow *window, QQuickItem *root) const
{
    // One grab serves every sample, so all are measured on the same frame.
    const QImage image = window->grabWindow();
    QList<Sample> samples;
    collect(root ? root : window->contentItem(), samples);
    QVariantList results;
    for (const Sample &sample : samples) {
        const QRectF rect = shownRect(sample.item, sample.local, window);
        // A sample clipped to under 2 logical pixels in either direction is left out.
        if (rect.width() < 2 || rect.height() < 2)
            continue;
        const Colours colours = measureRect(image, rect);
        // Nothing drawn there: the item lies under another one (a pinned heading, a sheet).
        if (colours.ratio < 1.05)
            continue;
        // Colours are given as #rrggbb names; rect is the clipped scene rectangle that was
        // measured.
        results.append(QVariantMap{{QStringLiteral("kind"), sample.kind},
                                   {QStringLiteral("name"), nameOf(sample.item, sample.part)},
                                   {QStringLiteral("ratio"), colours.ratio},
                                   {QStringLiteral("needed"), sample.needed},
                                   {QStringLiteral("rect"), rect},
                                   {QStringLiteral("foreground"), QColor(colours.foreground).name()},
                                   {QStringLiteral("background"), QColor(colours.background).name()}});
    }
    return results;
}

QStringList ContrastProbe::shortfalls(QQuickWindow *window, QQuickItem *root) const
{
    QStringList lines;
    for (const QVariant &v : measure(window, root)) {
        const QVariantMap m = v.toMap();
        // Strictly below: a ratio equal to the need passes. #777777 on #ffffff gives "text 'Save'
        // in main/row: #777777 on #ffffff, 4.48 < 4.5".
        if (m.value(QStringLiteral("ratio")).toDouble() < m.value(QStringLiteral("needed")).toDouble()) {
            lines << QStringLiteral("%1 %2: %3 on %4, %5 < %6")
                             .arg(m.value(QStringLiteral("kind")).toString(), m.value(QStringLiteral("name")).toString(),
                                  m.value(QStringLiteral("foreground")).toString(), m.value(QStringLiteral("background")).toString())
                             .arg(m.value(QStringLiteral("ratio")).toDouble(), 0, 'f', 2)
                             .arg(m.value(QStringLiteral("needed")).toDouble(), 0, 'f', 1);
        }
    }
    return lines;
}

bool ContrastProbe::saveGrab(QQuickWindow *window, const QString &path)
{
    return window->grabWindow().save(path, "PNG");
}

void ContrastProbe::keepGrab(QQuickWindow *window)
{
    // The grab replaces any kept before; ring reads it.
    m_kept = window->grabWindow();
}

QVariantMap ContrastProbe::ring(QQuickWindow *window, QQuickItem *item) const
{
    // The item's left edge and middle row are taken in device pixels, as the grab holds them.
    const QImage image = window->grabWindow();
    const qreal scale = image.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(item->boundingRect());
    const int y = int(scene.center().y() * scale);
    const int left = int(std::floor(scene.left() * scale));
    int width = 0;
    double strongest = 1;
    // Without a kept grab of the same size, such as when keepGrab was never called, the result is
    // width 0 and ratio 1.
    if (m_kept.size() != image.size())
        return {{QStringLiteral("width"), width}, {QStringLiteral("ratio"), strongest}};
    // Along the middle row, just outside the item's left edge: each pixel against itself before.
    for (int x = std::max(0, left - 6); x < left; ++x) {
        const double r = ratio(image.pixel(x, y) | 0xff000000, m_kept.pixel(x, y) | 0xff000000);
        strongest = std::max(strongest, r);
        if (r >= 3.0)
            ++width;
    }
    return {{QStringLiteral("width"), width}, {QStringLiteral("ratio"), strongest}};
}

void ContrastProbe::useDarkPalette(bool dark)
{
    // A default-constructed QPalette, set as the application palette.
    if (!dark) {
        QGuiApplication::setPalette(QPalette());
        return;
    }
    // Qt's GTK platform theme under GTK_THEME=Adwaita:dark, as it reads the colours.
    struct Role {
        QPalette::ColorRole role;
        const char *active;
        const char *disabled;
    };
    const Role roles[] = {
            {QPalette::WindowText, "#f0f0f0", "#828282"},
            {QPalette::Button, "#323232", "#323232"},
            {QPalette::Light, "#4b4b4b", "#4b4b4b"},
            {QPalette::Midlight, "#2a2a2a", "#2a2a2a"},
            {QPalette::Dark, "#212121", "#bebebe"},
            {QPalette::Mid, "#262626", "#262626"},
            {QPalette::Text, "#f0f0f0", "#828282"},
            {QPalette::BrightText, "#4b4b4b", "#4b4b4b"},
            {QPalette::ButtonText, "#f0f0f0", "#828282"},
            {QPalette::Base, "#242424", "#323232"},
            {QPalette::Window, "#323232", "#323232"},
            {QPalette::Shadow, "#191919", "#252525"},
            {QPalette::Highlight, "#308cc6", "#919191"},
            {QPalette::HighlightedText, "#f0f0f0", "#f0f0f0"},
            {QPalette::Link, "#308cc6", "#308cc6"},
            {QPalette::AlternateBase, "#2b2b2b", "#2b2b2b"},
            {QPalette::ToolTipBase, "#ffffdc", "#ffffdc"},
            {QPalette::ToolTipText, "#000000", "#000000"},
            {QPalette::PlaceholderText, "#80f0f0f0", "#80f0f0f0"},
    };
    // Inactive takes the active colours, so a window without focus looks the same as one with it.
    QPalette palette;
    for (const Role &role : roles) {
        palette.setColor(QPalette::Active, role.role, QColor(QLatin1String(role.active)));
        palette.setColor(QPalette::Inactive, role.role, QColor(QLatin1String(role.active)));
        palette.setColor(QPalette::Disabled, role.role, QColor(QLatin1String(role.disabled)));
    }
    QGuiApplication::setPalette(palette);
}
