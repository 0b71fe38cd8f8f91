#pragma once

#include "document/EnvDocument.h"

#include <QString>

// What a card of the form says and offers for its entry: the one warning line under it, the
// accessory button beside the value, and how the value field lays its text out.
namespace CardRules {

// The warning line: red for a row that will not be saved as typed, yellow for a duplicate.
struct Warning {
    QString text;
    bool isError = false;
    bool onKey = false; // it is the key that is wrong (missing, refused or duplicated)
};
Warning warningFor(const QString &key, const QString &value, const QString &readBackProblem, bool duplicateKey, bool duplicateValue);

// The accessory button: activating a commented-out entry, hiding or revealing an encrypted
// value, locking or unlocking a key-pair entry; none for anything else.
enum class Accessory { none, activate, hide, reveal, lock, unlock };
Accessory accessoryOf(const EditableEnvEntry &entry, bool unlocked);
// "activate", "hide", "reveal", "lock", "unlock" or "".
QString name(Accessory accessory);
// The symbol the button draws, and its tooltip and accessible name.
QString symbol(Accessory accessory);
QString text(Accessory accessory);

// How the value field shows a value. Qt lays a text edit's whole text out again on every change of
// its width and draws a paragraph whole on every frame, so the cost of a wrapped value grows with
// its length on each resize of the window, and that of any line with its length on each frame:
// - wrapped: one to four lines as wide as the card, for values up to `longestWrappedValue`;
// - line: the value's lines as they are, scrolling sideways, in an edit as wide as its text
//   (which no change of the card's width reaches);
// - shortened: as `line`, but a line over `RawTextDocument::longLine` characters shows as its
//   start and a "…" that stands for the rest, as the raw text shows it; for a value with a line
//   over `longestWholeLine` characters.
enum class ValueShape { wrapped, line, shortened };
constexpr qsizetype longestWrappedValue = 4000;
constexpr qsizetype longestWholeLine = 50000;
ValueShape valueShapeOf(QStringView value);
// "wrap", "line" or "shortened".
QString name(ValueShape shape);
// What the card says under a shortened value, or "".
QString valueNote(ValueShape shape);

} // namespace CardRules
