pragma Singleton
import QtQuick

// Every colour, spacing and size the views share. Colours derive from the desktop's palette, so
// the window follows a light or a dark desktop; the marks (red, yellow, green...) take a lighter
// shade on a dark one.
QtObject {
    id: theme

    readonly property SystemPalette palette: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property bool dark: palette.window.hslLightness < 0.5

    // ---- Text and accents ----
    // Each readable on the surfaces it is drawn on: 4.5:1 for text, 3:1 for symbols and focus
    // marks (the accessibility guidelines' AA level), moved away from the desktop's colour only
    // as far as that needs.
    // Captions, notes, placeholders, line numbers: between the text and the window's colour.
    readonly property color secondaryText: readable(Qt.tint(palette.window, tint(palette.text, 0.6)),
                                                    [palette.window, palette.base, palette.alternateBase, palette.button], 5)
    // The desktop's accent as a fill behind the highlighted text (a selected row, the action of
    // a question), and as the colour of links and of the keyboard's focus ring.
    readonly property color accent: readable(palette.highlight, [palette.highlightedText], 4.6)
    readonly property color accentText: readable(palette.highlight, [palette.window, palette.base], 4.6)
    readonly property color focusRing: accentText

    // ---- Marks ----
    readonly property color red: readable(dark ? "#ff6961" : "#d70015",
                                          [palette.window, palette.base, Qt.tint(palette.window, missingFill)], 4.6)
    readonly property color yellow: dark ? "#ffd60a" : "#ffcc00"
    readonly property color yellowText: readable(dark ? "#ffd60a" : "#9a6a00", [palette.window, palette.base], 4.6)
    // Warnings' symbols (a file that would leak), on the window and on the warning banner.
    readonly property color orange: readable("#ef6c00", [palette.window, palette.base, Qt.tint(palette.window, warningFill)], 3.2)
    readonly property color warningFill: Qt.rgba(0.94, 0.42, 0, 0.16)
    // Status marks, filled behind white text (`onMark`): one shade for both palettes.
    readonly property color green: "#2e7d32"
    readonly property color blue: "#1565c0"
    readonly property color grey: "#757575"
    readonly property color destructive: "#c62828"
    readonly property color onMark: "white"

    // ---- Surfaces ----
    readonly property color separator: tint(palette.mid, 0.7)
    // A faint fill behind grouped rows, and the one under the pointer.
    readonly property color subtleFill: Qt.rgba(0.5, 0.5, 0.5, 0.06)
    readonly property color missingFill: Qt.rgba(0.85, 0.1, 0.1, dark ? 0.18 : 0.10) // a key a file lacks
    readonly property color hoverFill: Qt.rgba(0.5, 0.5, 0.5, 0.12)
    // Cards of entries that do not apply as they are (commented out) and of dotenvx's key pair.
    readonly property color mutedCard: Qt.rgba(0.55, 0.55, 0.58, 0.08)
    readonly property color mutedCardBorder: Qt.rgba(0.55, 0.55, 0.58, 0.35)
    readonly property color keyPairCard: Qt.rgba(0.55, 0.55, 0.58, 0.12)
    readonly property color keyPairCardBorder: Qt.rgba(0.55, 0.55, 0.58, 0.55)

    // ---- Spacing, corners, text ----
    readonly property int spacingTiny: 4
    readonly property int spacingSmall: 6
    readonly property int spacing: 8
    readonly property int spacingLarge: 12
    readonly property int spacingWide: 16
    readonly property int spacingHuge: 24
    readonly property int radiusSmall: 3
    readonly property int radius: 4
    readonly property int radiusLarge: 8
    // Pixel sizes of secondary text (captions, badges, notes) and of the body text where a view
    // sets it.
    readonly property int fontTiny: 10
    readonly property int fontSmall: 11
    readonly property int fontBody: 13
    readonly property int fontField: 12     // the new-file name field
    readonly property int fontHeading: 15   // a sheet's heading
    readonly property int fontTitle: 18     // the empty window's title
    readonly property int fontLargeTitle: 20

    // ---- Symbols and dialogs ----
    readonly property int iconTiny: 11
    readonly property int iconSmall: 12
    readonly property int iconMedium: 14
    readonly property int iconNormal: 16
    readonly property int iconLarge: 40
    // The tab strip's height; how far the form's cards stand in from the form's edges; the space
    // inside a sheet.
    readonly property int tabHeight: 37
    readonly property int cardInset: 16
    readonly property int dialogPadding: 20
    // The room each side of a push button's text (the style leaves four pixels, and a longer
    // translation seems to touch the button's edges).
    readonly property int buttonPadding: 12
    // Alerts and questions; the narrower one for short ones.
    readonly property int dialogWidth: 400
    readonly property int narrowDialogWidth: 380

    function tint(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    // The relative luminance of a colour and the contrast of two, as the accessibility
    // guidelines reckon them (from 1:1 to 21:1).
    function luminance(c) {
        const linear = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
    }
    function contrast(a, b) {
        const la = luminance(a)
        const lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    // `c`, darkened on light surfaces or lightened on dark ones, step by step, until it stands
    // out from each of them by `ratio`.
    function readable(c, surfaces, ratio) {
        const away = luminance(surfaces[0]) > 0.18 ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.08)
        let colour = Qt.tint(c, "transparent")
        for (let step = 0; step < 40 && surfaces.some(s => contrast(colour, s) < ratio); ++step)
            colour = Qt.tint(colour, away)
        return colour
    }

    // A bundled symbol's drawing, by the name the views use ("folder", "go-down", ...).
    function icon(name) {
        return name.length > 0 ? "qrc:/qt/qml/Kelvane/Ui/icons/" + name + ".svg" : ""
    }
}
