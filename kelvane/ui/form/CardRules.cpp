/*
 * Turns an entry's state into what its form card shows. It picks one warning by priority and one
 * accessory button, which comes with a name, a symbol and a translated text. It also chooses a
 * layout shape from the value's length and its longest line. The accessory's name and symbol come
 * from arrays indexed by the enum's integer value, so those arrays must keep the enum's order.
 */
#include "CardRules.h"

#include "document/CharacterClasses.h"
#include "document/DotenvReading.h"
#include "text/RawTextDocument.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;
using CharacterClasses::trimmedBlankAndNewline;

// The texts are translated in the form's own context.
CardRules::Warning CardRules::warningFor(const QString &key, const QString &value, const QString &readBackProblem, bool duplicateKey,
                                         bool duplicateValue)
{
    // The first test that holds decides the warning. A value under a blank key outranks
    // everything, even a read-back problem: key " " with value "x" gives the red key warning
    // whatever readBackProblem says.
    if (trimmedBlankAndNewline(key).isEmpty() && !trimmedBlankAndNewline(value).isEmpty())
        return {QCoreApplication::translate("FormLayoutModel", "No key — this row won't be saved to the file."), true, true};
    // A read-back problem is always red. It is put on the key only when the trimmed key is not
    // portable, and otherwise on the value.
    if (!readBackProblem.isEmpty())
        return {readBackProblem, true, !DotenvReading::isPortableKey(trimmedBlankAndNewline(key))};
    // Duplicates are only yellow (isError false). A duplicate value alone leaves onKey false, so
    // it points at the value.
    if (duplicateKey && duplicateValue)
        return {QCoreApplication::translate("FormLayoutModel", "Another entry with this key and value already exists."), false, true};
    if (duplicateKey)
        return {QCoreApplication::translate("FormLayoutModel", "Another entry with this key already exists."), false, true};
    if (duplicateValue)
        return {QCoreApplication::translate("FormLayoutModel", "Another entry with this value already exists."), false};
    return {};
}

// The order decides the button when several states hold at once. A commented-out entry is offered
// activation even if its value is encrypted. A revealed value is tested before isMasked, so it
// gets hide whatever isMasked says of it.
CardRules::Accessory CardRules::accessoryOf(const EditableEnvEntry &entry, bool unlocked)
{
    if (entry.isCommentedOut)
        return Accessory::activate;
    if (entry.encryption.kind() == EncryptionState::Kind::revealed)
        return Accessory::hide;
    if (entry.encryption.isMasked())
        return Accessory::reveal;
    // A key-pair entry offers the opposite of its current lock state: lock while unlocked, unlock
    // while locked.
    if (entry.isDotenvxKeyEntry())
        return unlocked ? Accessory::lock : Accessory::unlock;
    return Accessory::none;
}

QString CardRules::name(Accessory accessory)
{
    // Indexed by the enum's integer value, so it must follow Accessory's order; none maps to an
    // empty string.
    static const QString names[] = {QString(), u"activate"_s, u"hide"_s, u"reveal"_s, u"lock"_s, u"unlock"_s};
    return names[int(accessory)];
}

QString CardRules::symbol(Accessory accessory)
{
    // Same order as Accessory; index 0, none, draws no symbol.
    static const QString symbols[] = {QString(),        u"entry-activate"_s, u"view-conceal"_s,
                                      u"view-reveal"_s, u"changes-allow"_s,  u"changes-prevent"_s};
    return symbols[int(accessory)];
}

QString CardRules::text(Accessory accessory)
{
    switch (accessory) {
    case Accessory::activate:
        return QCoreApplication::translate("FormLayoutModel", "Uncomment to activate");
    case Accessory::hide:
        return QCoreApplication::translate("FormLayoutModel", "Hide");
    case Accessory::reveal:
        return QCoreApplication::translate("FormLayoutModel", "Decrypt");
    case Accessory::lock:
        return QCoreApplication::translate("FormLayoutModel", "Lock again");
    case Accessory::unlock:
        return QCoreApplication::translate("FormLayoutModel", "Unlock to edit");
    case Accessory::none:
        break;
    }
    return QString();
}

CardRules::ValueShape CardRules::valueShapeOf(QStringView value)
{
    // Example: a 3,000-character value is wrapped and a 20,000-character one is line. A
    // 60,000-character value is line only if none of its lines is longer than 50,000 characters.
    if (value.size() <= longestWrappedValue)
        return ValueShape::wrapped;
    if (value.size() <= longestWholeLine)
        return ValueShape::line;
    qsizetype lineStart = 0;
    // The loop runs to size() inclusive, so the end of the text closes the last line as a newline
    // would. CR and LF each end a line, so a CRLF pair yields an empty line between them, which
    // never passes the limit.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != u'\n' && value[i] != u'\r')
            continue;
        if (i - lineStart > longestWholeLine)
            return ValueShape::shortened;
        lineStart = i + 1;
    }
    return ValueShape::line;
}

QString CardRules::name(ValueShape shape)
{
    switch (shape) {
    case ValueShape::line:
        return u"line"_s;
    case ValueShape::shortened:
        return u"shortened"_s;
    // The only shape left, wrapped, is named "wrap".
    default:
        return u"wrap"_s;
    }
}

QString CardRules::valueNote(ValueShape shape)
{
    // Only shortened values get a note. Its two numbers are RawTextDocument's limits, formatted in
    // the user's locale.
    if (shape != ValueShape::shortened)
        return {};
    return QCoreApplication::translate("FormLayoutModel",
                                       "Lines of this value longer than %1 characters show here as their first %2 and an "
                                       "italic “…” that stands for the rest, which is kept as it is. Text typed after the "
                                       "“…” follows the rest; deleting the “…” deletes the rest of its line.")
            .arg(QLocale().toString(RawTextDocument::longLine), QLocale().toString(RawTextDocument::shownOfLongLine));
}
