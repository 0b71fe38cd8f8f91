/*
 * Decides in a fixed order: paste, then cut, Backspace and Delete, then any other Ctrl, Alt or
 * Meta chord, then Enter and F2, and last whether the key types printable text.
 */
#include "HiddenValueKeys.h"

#include "document/SecretRules.h"

#include <QKeySequence>

#include <algorithm>

namespace {

// Exact match of this key and these modifiers against every chord the platform binds to the
// standard action.
bool matches(QKeySequence::StandardKey standard, int key, Qt::KeyboardModifiers modifiers)
{
    return QKeySequence::keyBindings(standard).contains(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))));
}

} // namespace

HiddenValueKeys::Action HiddenValueKeys::actionFor(int key, int modifiers, const QString &text)
{
    // A key on the keypad is still the key.
    const Qt::KeyboardModifiers pressed = Qt::KeyboardModifiers(modifiers)
                                          & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift alone is not a command, so Shift+A still reaches the text check and types.
    const bool command = pressed & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (matches(QKeySequence::Paste, key, pressed))
        return Paste;
    // Tested before the command check, so Ctrl+Backspace also reveals instead of passing through
    // as Keep.
    if (matches(QKeySequence::Cut, key, pressed) || key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return Reveal;
    if (command)
        return Keep;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)
        return Reveal;
    // Text a key types: no control characters (Tab, Escape and Backspace bring some).
    const bool printable = !text.isEmpty()
                           && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    return printable ? Type : Keep;
}

QString HiddenValueKeys::mask()
{
    return SecretRules::mask.toString();
}
