#pragma once

#include "document/EnvDocument.h"

#include <QString>

// What a card of the form says and offers for its entry: the one warning line under it, and the
// accessory button beside the value.
namespace CardRules {

// The warning line: red for a row that will not be saved as typed, yellow for a duplicate.
struct Warning {
    QString text;
    bool isError = false;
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

} // namespace CardRules
