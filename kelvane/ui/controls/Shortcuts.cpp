#include "Shortcuts.h"

#include <QKeySequence>

namespace {

// The modifiers that make a shortcut (a keypad key is still the key).
Qt::KeyboardModifiers shortcutModifiers(int modifiers)
{
    return Qt::KeyboardModifiers(modifiers) & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

} // namespace

bool Shortcuts::isHideValues(int key, int modifiers)
{
    return key == Qt::Key_H && shortcutModifiers(modifiers) == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool Shortcuts::isCopyValue(int key, int modifiers)
{
    return key == Qt::Key_C && shortcutModifiers(modifiers) == (Qt::ControlModifier | Qt::ShiftModifier);
}

bool Shortcuts::isRedo(int key, int modifiers)
{
    const QKeyCombination pressed(shortcutModifiers(modifiers), Qt::Key(key));
    return pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
           || QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(pressed));
}

bool Shortcuts::opensContextMenu(int key, int modifiers)
{
    return (key == Qt::Key_Menu && shortcutModifiers(modifiers) == Qt::NoModifier)
           || (key == Qt::Key_F10 && shortcutModifiers(modifiers) == Qt::ShiftModifier);
}

QString Shortcuts::text(const QVariant &shortcut)
{
    const QKeySequence sequence = shortcut.typeId() == QMetaType::QString ? QKeySequence(shortcut.toString())
                                                                          : QKeySequence(QKeySequence::StandardKey(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}
