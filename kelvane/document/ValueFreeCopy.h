#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QStringView>

#include <optional>

// What of an env file's lines may go into a copy meant to hold no value (.env.example, a
// duplicate without values). Such a copy is made to be shared, so it takes names only: other
// tools read values where this parser sees none (a quoted value dotenv reads over several lines,
// "CERT: ..."), and people park old values and tokens in comments.
namespace ValueFreeCopy {

// Where the lines begin (byte offsets) that dotenv reads as part of a value begun on an earlier
// line, and the comment lines of a quoted value commented out line by line. Such a line goes
// whole, whatever it looks like (a comment, an entry, base64).
QSet<qsizetype> continuationLineStarts(QByteArrayView text);

// A line that is no entry of this parser (and no continuation), as the copy may hold it:
// - an assignment other tools read ("2FA_SECRET=...", "API-KEY = ...", "CERT: ...") keeps its
//   name and "=";
// - a comment holding an assignment ("# MY-TOKEN=ghp_...", "## OLD.PASS = x") keeps its name and
//   "="; one in dotenv's "NAME: value" form does so when the name looks secret or the value is
//   quoted;
// - any other comment holding what looks like a credential ("# old: sk_live_...") goes;
// - blank lines, banners and prose comments stay as written;
// - anything else may be a piece of a value and goes.
// Nothing means the line goes whole.
std::optional<QByteArray> lineWithoutValue(QByteArrayView line);

// Whether some word of the text has the shape of a credential (SecretRules' shapes).
bool holdsCredentialShape(QStringView text);

} // namespace ValueFreeCopy
