#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a key press does to a hidden value whose field has the keyboard. Moving onto a field
// must not show its value (tabbing through a shared form would show every value in turn), so the
// value shows only when the user asks (Enter, F2) or starts changing it; and a change never lands
// on text the user cannot see: typed and pasted text goes after the value, and a key that would
// delete or cut shows the value first and changes nothing.
class HiddenValueKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What a hidden value shows instead (SecretRules::mask).
    Q_PROPERTY(QString mask READ mask CONSTANT)

public:
    enum Action {
        Keep,   // the value stays hidden; the key does what it does anywhere else (Tab, shortcuts)
        Reveal, // show the value, the caret at its end, nothing changed
        Type,   // show the value and add the key's text at its end
        Paste,  // show the value and paste at its end
    };
    Q_ENUM(Action)

    using QObject::QObject;

    Q_INVOKABLE static Action actionFor(int key, int modifiers, const QString &text);
    static QString mask();
};
