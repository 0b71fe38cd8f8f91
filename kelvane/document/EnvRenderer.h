#pragma once

#include "EnvDocument.h"
#include "util/IoError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace EnvRenderer {

// The entry's line without a line ending, in the one canonical shape: "# " when commented out,
// "export " when exported, the trimmed key, "=", the written value text (below; the ciphertext
// for anything encrypted, never a plaintext), and "  # comment" when there is one. A keyless entry
// renders as the empty string. `valueAsRead`: see writtenValueText.
QString renderedLine(const EditableEnvEntry &entry, bool valueAsRead = false);
// The same, with a new or edited value written for `readers` (see writtenValueText).
QString renderedLine(const EditableEnvEntry &entry, bool valueAsRead, const QList<EnvReaders::Reader> &readers);

// The file text. Every line the entries do not own is written byte for byte with its own line
// ending, and so is every entry that still reads as its line did; only an edited entry's line
// takes the canonical shape. Entries the document did not parse are appended together with the
// file's prevailing line ending: directly after a last entry no title holds, else after one blank
// line (so they join no titled section); an empty file takes them as its lines, each ended.
// `entries` replaces the document's own.
QByteArray renderUtf8(const EnvDocument &document, const std::optional<EntryList> &entries = std::nullopt);
QString render(const EnvDocument &document, const std::optional<EntryList> &entries = std::nullopt);

// Renders and writes the text, atomically.
Result<void> write(const EnvDocument &document, const QString &path, const std::optional<EntryList> &entries = std::nullopt);

// The file text with a dotenvx ciphertext stored as dotenvx's own `set` stores a value: in every
// active entry with the key, or in a new entry at the end. The ciphertext is written as given
// (see storedCiphertext).
QByteArray withStoredCiphertext(const EnvDocument &document, const QString &key, const QString &ciphertext);

// A new ciphertext of `plaintext` as the file is to hold it: in single quotes when the plaintext
// holds "$", since dotenvx expands (and runs commands in) a decrypted value as it does a plain
// one unless its ciphertext is single-quoted; else as given.
QString storedCiphertext(const QString &ciphertext, const QString &plaintext);

// A copy of the file without its secrets: every value emptied (plain, no inline comment), keys,
// flags and blank lines kept, the lines of a value dotenv reads over several lines gone, and the
// other lines as ValueFreeCopy::lineWithoutValue has them (a line the parser does not take, such
// as "2FA_SECRET=...", is still read by other tools; comments lose parked values). The copy is
// parsed anew, so its ids are new.
EnvDocument withBlankValues(const EnvDocument &document);

// The text with every entry's value (active or commented out) as SecretRules::mask, so that not
// even its length shows; keys, comments and blank lines stay. A line that is no entry
// keeps what stands before its first "=" (all of it goes when it has none). An empty value stays
// empty. For showing only: it is never written.
// With `privateKeysOnly`, only the values of dotenvx private keys go (SecretRules: an entry's key
// by isPrivateKeyName, a line that is no entry by mayNamePrivateKey);
// `maskedAny` tells whether any value went.
QString withMaskedValues(const QString &text, bool privateKeysOnly = false, bool *maskedAny = nullptr);

// The value text the entry's line holds: as typed when the file reads it back as meant (by
// Kelvane, dotenv and dotenvx), otherwise in the quotes that carry it exactly ("pass#1" becomes
// 'pass#1', "Pa$s" 'Pa$s'); a value wrapped in quotes means what is inside them. A value with
// "$" or a backtick goes in single quotes where they carry it: dotenvx replaces and runs nothing
// there. Encrypted: the ciphertext.
// `valueAsRead`: the value is the one the entry's line already holds (the user edited something
// else). It is then kept as the file has it where dotenv reads it back, references to other
// variables and all ("${DB_USER}"), since the file's author may mean dotenvx to expand them.
QString writtenValueText(const EditableEnvEntry &entry, bool valueAsRead = false);
// The same for the programs that read the file. When they are more than dotenv and dotenvx, a new
// or edited plain value goes in the spelling every one of them (and dotenv) reads as meant
// (EnvReaders::spellingFor), its inline comment included; when there is none, as above: dotenv
// reads it exactly, whatever the others make of it.
QString writtenValueText(const EditableEnvEntry &entry, bool valueAsRead, const QList<EnvReaders::Reader> &readers);

// Whether the entry is a plain entry of the document's parse whose value is still the one its
// line holds.
bool holdsValueAsRead(const EnvDocument &document, const EditableEnvEntry &entry);

// Why the entry, written to a file, would not read back as the same key and value (and how to
// write the value so it would), or nothing when it would. A keyless row and a masked value have
// nothing to check. A new value is checked against dotenvx's reading too (see writtenValueText).
std::optional<QString> readBackProblem(const EditableEnvEntry &entry);
std::optional<QString> readBackProblem(const EditableEnvEntry &entry, bool valueAsRead);

// The same for entries[index] in its file: besides the line itself, a quote in the value (or one
// the edit removes) must not let an unclosed quote of an earlier line run on over other lines.
std::optional<QString> readBackProblem(const EnvDocument &document, const EntryList &entries, qsizetype index);

} // namespace EnvRenderer
