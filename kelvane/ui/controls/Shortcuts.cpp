/*
 * Key checks that QML handlers call with an event's key and modifiers. Each check masks the
 * modifiers to Shift, Control, Alt and Meta before comparing. The file also formats shortcuts for
 * display and adds a filter so read-only edits pass shortcut keys to the window.
 */
#include "Shortcuts.h"

#include <QKeySequence>

namespace {

// The modifiers that make a shortcut (a keypad key is still the key).
Qt::KeyboardModifiers shortcutModifiers(int modifiers)
{
    // Masking drops the keypad flag, so Ctrl+Shift+H pressed on the keypad still matches.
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
    // Ctrl+Shift+Z is always accepted, as well as whatever the platform lists for Redo.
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
    // A string is parsed as a key sequence; any other value is taken as a StandardKey number.
    const QKeySequence sequence = shortcut.typeId() == QMetaType::QString ? QKeySequence(shortcut.toString())
                                                                          : QKeySequence(QKeySequence::StandardKey(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}

namespace {

// Lets a read-only edit's keys reach the window's shortcuts: it does not take them first.
class ReadOnlyShortcuts : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->property("readOnly").toBool())
            return false;
        // Ignoring the override means the edit does not claim the key, so it reaches the shortcut
        // instead.
        event->ignore();
        return true;
    }
};

} // namespace

void Shortcuts::passShortcutsWhileReadOnly(QQuickItem *edit)
{
    // The filter is parented to the edit and is destroyed with it.
    if (edit)
        edit->installEventFilter(new ReadOnlyShortcuts(edit));
}
