#include "Shortcuts.h"

#include <QKeySequence>

QString Shortcuts::text(const QVariant &shortcut)
{
    const QKeySequence sequence = shortcut.typeId() == QMetaType::QString
            ? QKeySequence(shortcut.toString())
            : QKeySequence(QKeySequence::StandardKey(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}
