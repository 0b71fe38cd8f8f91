/*
 * Compares how several modelled env-file readers read one file and explains where they part. read
 * decodes the bytes into a Source once and runs one model. For every reader but dotenv, it then
 * gives each assignment whose lines hold more than plain characters a reason: it scans those lines
 * for features and picks the matching rule with the earliest feature. differences runs each chosen
 * reader over one shared Source and groups the readers by equal readings per key. It names as the
 * cause the earliest feature whose rule sets apart readers of different groups. spellingFor tries
 * quoted and escaped spellings of a value against the models, using a small probe file.
 */
#include "EnvReaders.h"

#include "EnvReaderModels.h"

#include <QCoreApplication>
#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

// idOf indexes this list by the enum's numeric value, so each entry must sit at the position of
// its Reader.
const QList<EnvReaders::ReaderInfo> &EnvReaders::readers()
{
    // Built once, on first call, as a function-local static. readerNamed and idOf use the second
    // field; the third is a label for display only.
    static const QList<ReaderInfo> all = {
            {Reader::dotenv, u"dotenv"_s, u"npm dotenv 16.4 to 18.0"_s},
            {Reader::dotenvx, u"dotenvx"_s, u"npm @dotenvx/dotenvx 2.38"_s},
            {Reader::node, u"node"_s, u"Node.js 22 to 26, --env-file"_s},
            {Reader::pythonDotenv, u"python-dotenv"_s, u"python-dotenv 0.21 (Debian 12)"_s},
            {Reader::rubyDotenv, u"ruby-dotenv"_s, u"Ruby dotenv 2.4 (Debian 12)"_s},
            {Reader::godotenv, u"godotenv"_s, u"godotenv 1.5 (Debian 12)"_s},
            {Reader::compose, u"compose"_s, u"docker-compose 1.29 (Debian 12), env_file:"_s},
            {Reader::docker, u"docker"_s, u"docker CLI 20.10 to 28.2, run --env-file"_s},
            {Reader::sh, u"sh"_s, u"dash 0.5.12 (Debian 12), set -a; . ./.env"_s},
            {Reader::systemd, u"systemd"_s, u"systemd 252 (Debian 12), EnvironmentFile="_s},
    };
    return all;
}

QString EnvReaders::idOf(Reader reader)
{
    // The reader must be one of the listed values: at() does no range handling of its own beyond a
    // debug assertion.
    return readers().at(qsizetype(reader)).id;
}

// Joins reader ids for messages, keeping order and duplicates: [dotenv, node, sh] gives "dotenv,
// node and sh", with the connective translated.
QString EnvReaders::namesOf(const QList<Reader> &readers)
{
    QStringList names;
    for (const Reader reader : readers)
        names.append(idOf(reader));
    // An empty list gives an empty string and a single reader gives just its id, so neither ever
    // passes through the "%1 and %2" pattern.
    if (names.size() <= 1)
        return names.join(QString());
    // The last id is taken off so that the rest can be comma-joined into %1 and the last one
    // becomes %2.
    const QString last = names.takeLast();
    return QCoreApplication::translate("EnvReaders", "%1 and %2").arg(names.join(u", "_s), last);
}

// Exact, case-sensitive match on the id; an unknown id gives nullopt rather than a default reader.
std::optional<EnvReaders::Reader> EnvReaders::readerNamed(QStringView id)
{
    for (const ReaderInfo &info : readers())
        if (info.id == id)
            return info.reader;
    return std::nullopt;
}

// The two readers compared when the caller chooses none itself.
QList<EnvReaders::Reader> EnvReaders::defaultReaders()
{
    return {Reader::dotenv, Reader::dotenvx};
}

// A rejected file answers every key with fileRejected and the rejection text, whatever the
// assignments hold.
EnvReaders::Reading EnvReaders::FileReading::valueOf(QStringView key) const
{
    if (rejected)
        return {Outcome::fileRejected, {}, rejection};
    // The scan runs from the end, so the last assignment wins: "A=1" then "A=2" gives the reading
    // of "A=2".
    for (auto it = assignments.crbegin(); it != assignments.crend(); ++it)
        if (it->key == key)
            return it->reading;
    // A key that is never assigned gives a default-constructed Reading.
    return {};
}

namespace {

using namespace EnvReaders;

// Translates at run time the texts that rules() and causeOf only mark with QT_TRANSLATE_NOOP; the
// context must stay "EnvReaders" for the marks to match.
QString translated(const char *text)
{
    return QCoreApplication::translate("EnvReaders", text);
}

// What a line holds that some reader reads in its own way, in the order a difference is
// explained by: the first that splits the readers names the cause.
enum class Feature {
    // Order is meaning here. ruleFor prefers the lowest value, and differences tries features from
    // the first value upward. Moving an entry changes which reason and which cause a reader is
    // given.
    commandSubstitution,
    backticks,
    braceDefault,
    braceReference,
    plainReference,
    escapedDollar,
    byteOrderMark,
    unclosedQuote,
    multiLine,
    escapeInSingleQuotes,
    textAfterQuote,
    hashWithoutBlank,
    hashAfterBlank,
    keyAlone,
    exportPrefix,
    colon,
    unusualKey,
    blanksAroundEquals,
    blankBeforeValue,
    semicolon,
    blankInValue,
    escapeInQuotes,
    backslash,
    quotes,
    blankAfterValue,
    onlyBlanks,
    carriageReturn,
    tilde,
    // Not a feature. It sizes Features, and in differences it marks that no cause has been found
    // yet; causeOf maps it to the generic text.
    count
};

using Features = std::array<bool, size_t(Feature::count)>;

// Built fresh for each assignment by featuresOf. `has` is indexed by size_t(Feature).
struct LineFeatures {
    Features has{};
    QString reference; // the first reference, as written ("$B", "${C:-d}")
    // True when the first braced reference has something other than "}" right after its name, as
    // in "${C:-d}".
    bool referenceHasDefault = false;
};

// Only space and tab count as blanks; other whitespace is ordinary text here.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// ASCII letters, digits and underscore only; any other letter makes a key unusual.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// What the raw text of an assignment (its lines, line ends included) holds.
LineFeatures featuresOf(QStringView raw, bool firstLineWithBom)
{
    // A single pass over the assignment's raw text. It splits key from value as most readers do,
    // then sets every feature a reader could read differently. Any later rule can then pick from
    // the full set.
    LineFeatures f;
    const auto set = [&](Feature feature) { f.has[size_t(feature)] = true; };
    // The caller passes the byte-order-mark flag because raw holds only this assignment's lines,
    // and the mark matters only for the first line of the file.
    if (firstLineWithBom)
        set(Feature::byteOrderMark);
    // Source keeps the mark as U+FEFF; dropping it here keeps it out of the key checks below.
    if (raw.startsWith(QChar(0xFEFF)))
        raw = raw.sliced(1);
    QStringView line = raw;
    // All trailing line ends are removed, and any CR among them is noted: "A=1\r\n" becomes "A=1"
    // with carriageReturn set.
    while (!line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r')) {
        if (line.back() == u'\r')
            set(Feature::carriageReturn);
        line.chop(1);
    }
    // A line end that is left after trimming means the assignment runs over several lines.
    if (line.contains(u'\n') || line.contains(u'\r'))
        set(Feature::multiLine);
    // The first "=" splits: "A=b=c" gives key "A" and value "b=c".
    qsizetype eq = line.indexOf(u'=');
    QStringView key = eq < 0 ? line : line.first(eq);
    // Without "=", a ": " makes the colon form; otherwise the whole line is a key alone and no
    // value features are checked.
    if (eq < 0) {
        const qsizetype colon = line.indexOf(u": ");
        if (colon >= 0) {
            set(Feature::colon);
            key = line.first(colon);
            // eq points at the space after ':', so the value starts after it: "A: b" gives value
            // "b".
            eq = colon + 1;
        } else {
            set(Feature::keyAlone);
        }
    }
    // Leading blanks are skipped before the export check, so "  export A=1" is still seen as
    // prefixed.
    while (!key.isEmpty() && isBlank(key.front()))
        key = key.sliced(1);
    // "export" needs a blank after it: "exportA=1" keeps key "exportA", and "export=1" keeps key
    // "export".
    if (key.startsWith(u"export") && key.size() > 6 && isBlank(key[6])) {
        set(Feature::exportPrefix);
        key = key.sliced(7);
        while (!key.isEmpty() && isBlank(key.front()))
            key = key.sliced(1);
    }
    // A blank just before "=" (or ": ") counts as blanks around the separator, as in "A =1".
    if (!key.isEmpty() && isBlank(key.back()))
        set(Feature::blanksAroundEquals);
    while (!key.isEmpty() && isBlank(key.back()))
        key.chop(1);
    // A plain key is non-empty, does not start with a digit and holds only name characters. An
    // empty key, as in "=x", is not flagged as unusual.
    const bool plainKey = !key.isEmpty() && !(key[0] >= u'0' && key[0] <= u'9') && std::all_of(key.begin(), key.end(), isNameChar);
    if (!plainKey && !key.isEmpty())
        set(Feature::unusualKey);
    // A key alone has no value to inspect.
    if (eq < 0)
        return f;
    QStringView value = line.sliced(eq + 1);
    {
        // Only the value's first line is checked. "A=  " sets onlyBlanks, while "A=" with nothing
        // after it does not.
        qsizetype firstLineEnd = 0;
        while (firstLineEnd < value.size() && value[firstLineEnd] != u'\n' && value[firstLineEnd] != u'\r')
            ++firstLineEnd;
        const QStringView firstLine = value.first(firstLineEnd);
        if (!firstLine.isEmpty() && std::all_of(firstLine.begin(), firstLine.end(), isBlank))
            set(Feature::onlyBlanks);
    }
    // Blanks after "=" are sorted by what follows them. "A= 'x'" counts as blanksAroundEquals and
    // "A= x" as blankBeforeValue. A "#" or the end of the line sets neither. The value then starts
    // at its first non-blank.
    if (!value.isEmpty() && isBlank(value.front())) {
        qsizetype b = 0;
        while (b < value.size() && isBlank(value[b]))
            ++b;
        if (b < value.size() && value[b] != u'#')
            set(value[b] == u'"' || value[b] == u'\'' ? Feature::blanksAroundEquals : Feature::blankBeforeValue);
        value = value.sliced(b);
    }
    // Checked over the whole value, inside quotes too, since some readers substitute within double
    // quotes.
    if (value.contains(u"$("))
        set(Feature::commandSubstitution);
    if (value.contains(u'`'))
        set(Feature::backticks);
    // Visits every "$". One right after a backslash counts only as escapedDollar and is never
    // taken as a reference.
    for (qsizetype i = value.indexOf(u'$'); i >= 0; i = value.indexOf(u'$', i + 1)) {
        if (i > 0 && value[i - 1] == u'\\') {
            set(Feature::escapedDollar);
            continue;
        }
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (next == u'{') {
            set(Feature::braceReference);
            if (f.reference.isEmpty()) {
                // The name and its operator only: a default may be a secret.
                qsizetype nameEnd = i + 2;
                while (nameEnd < value.size() && isNameChar(value[nameEnd]))
                    ++nameEnd;
                f.reference = value.sliced(i, nameEnd - i).toString();
                // Trace of "${C:-d}": the name scan stops at ':', which is not '}', so there is a
                // default. The operator scan keeps ":-", and the reference becomes "${C:-…}". An
                // unclosed "${B" at the end of the value gives "${B}".
                f.referenceHasDefault = nameEnd < value.size() && value[nameEnd] != u'}';
                if (f.referenceHasDefault) {
                    set(Feature::braceDefault);
                    qsizetype op = nameEnd;
                    // At most two operator characters are kept, enough for ":-" or "%%".
                    while (op < value.size() && op < nameEnd + 2 && QStringView(u":-=+?#%").contains(value[op]))
                        ++op;
                    f.reference += value.sliced(nameEnd, op - nameEnd).toString() + u"…}"_s;
                } else {
                    f.reference += u'}';
                }
            }
        } else if (isNameChar(next) && !(next >= u'0' && next <= u'9')) {
            // A plain reference needs a letter or underscore after "$", so "$1" and "$$" are not
            // references. "$HOME/x" records "$HOME".
            qsizetype j = i + 1;
            while (j < value.size() && isNameChar(value[j]))
                ++j;
            set(Feature::plainReference);
            if (f.reference.isEmpty())
                f.reference = value.sliced(i, j - i).toString();
        }
    }
    QStringView unquoted = value;
    // The value here already starts at its first non-blank, so a quote after blanks is still seen.
    const QChar quote = value.isEmpty() ? QChar() : value.front();
    if (quote == u'"' || quote == u'\'' || quote == u'`') {
        set(Feature::quotes);
        qsizetype close = -1;
        // Only double quotes honour a backslash before the closing quote. Single quotes and
        // backticks close at the first matching character.
        for (qsizetype i = 1; i < value.size(); ++i) {
            if (value[i] == quote && !(quote == u'"' && value[i - 1] == u'\\')) {
                close = i;
                break;
            }
        }
        // With no closing quote, scanning stops. Hash, semicolon, backslash and tilde features are
        // not looked for in the rest.
        if (close < 0) {
            set(Feature::unclosedQuote);
            return f;
        }
        // first(close) covers the opening quote and the quoted text, so any backslash inside
        // double quotes counts.
        if (quote == u'"' && value.first(close).contains(u'\\'))
            set(Feature::escapeInQuotes);
        // Flags a single-quoted text ending in a backslash, as in "'a\'": the first quote after it
        // closes the value.
        if (quote == u'\'' && value.first(close).endsWith(u'\\'))
            set(Feature::escapeInSingleQuotes);
        // What follows the closing quote, with blanks skipped, is either text, a "#" or nothing.
        // "'x' #c" is hashAfterBlank and "'x'#c" is hashWithoutBlank.
        unquoted = value.sliced(close + 1);
        qsizetype b = 0;
        while (b < unquoted.size() && isBlank(unquoted[b]))
            ++b;
        if (b < unquoted.size() && unquoted[b] != u'#')
            set(Feature::textAfterQuote);
        if (b < unquoted.size() && unquoted[b] == u'#')
            set(b > 0 ? Feature::hashAfterBlank : Feature::hashWithoutBlank);
        return f;
    }
    // From here on the value is unquoted. Every "#", ";" and backslash is noted, and a "#" at the
    // very start ("A=#x") counts as one without a blank.
    for (qsizetype i = 0; i < unquoted.size(); ++i) {
        const QChar c = unquoted[i];
        if (c == u'#')
            set(i > 0 && isBlank(unquoted[i - 1]) ? Feature::hashAfterBlank : Feature::hashWithoutBlank);
        else if (c == u';')
            set(Feature::semicolon);
        else if (c == u'\\')
            set(Feature::backslash);
    }
    // The body ends at the first "#" after a blank: "A=x #c" gives body "x ". The search starts at
    // index 1, so a leading "#" stays in the body.
    qsizetype end = unquoted.size();
    for (qsizetype i = 1; i < unquoted.size(); ++i) {
        if (unquoted[i] == u'#' && isBlank(unquoted[i - 1])) {
            end = i;
            break;
        }
    }
    QStringView body = unquoted.first(end);
    // A trailing blank counts only when no comment was cut off. "A=x " sets blankAfterValue; "A=x
    // #c" does not.
    if (!body.isEmpty() && isBlank(body.back()) && end == unquoted.size())
        set(Feature::blankAfterValue);
    while (!body.isEmpty() && isBlank(body.back()))
        body.chop(1);
    for (qsizetype i = 0; i < body.size(); ++i)
        if (isBlank(body[i]) && !(i > 0 && body[i - 1] == u'\\'))
            set(Feature::blankInValue);
    // Only a tilde at the very start of the value counts.
    if (value.startsWith(u'~'))
        set(Feature::tilde);
    return f;
}

// The readers that read a feature otherwise than dotenv, and what each does, in words.
struct Rule {
    // The feature a line must hold for this rule to apply.
    Feature feature;
    // The readers this text fits. A feature may have several rules, each with its own readers and
    // wording.
    QList<Reader> readers;
    const char *why; // may hold %1: the reference at issue
};

// Built once. Dotenv is listed in no rule, so ruleFor never finds a reason for it. Among rules of
// the same feature, the one listed first wins.
const QList<Rule> &rules()
{
    static const QList<Rule> all = {
            {Feature::commandSubstitution,
             {Reader::dotenvx, Reader::rubyDotenv, Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "it runs the command in \"$(...)\"")},
            {Feature::backticks, {Reader::sh}, QT_TRANSLATE_NOOP("EnvReaders", "it runs the command in backticks")},
            {Feature::backticks,
             {Reader::pythonDotenv, Reader::rubyDotenv, Reader::godotenv, Reader::compose, Reader::docker, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "it keeps backticks as part of the value")},
            {Feature::braceDefault,
             {Reader::rubyDotenv, Reader::godotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it replaces \"%1\" as far as it knows it: \"${NAME}\" without a default")},
            {Feature::braceReference,
             {Reader::dotenvx, Reader::pythonDotenv, Reader::compose, Reader::sh, Reader::rubyDotenv, Reader::godotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it replaces \"%1\" with the value of that variable")},
            {Feature::plainReference,
             {Reader::dotenvx, Reader::rubyDotenv, Reader::godotenv, Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "it replaces \"%1\" with the value of that variable")},
            {Feature::escapedDollar,
             {Reader::dotenvx, Reader::rubyDotenv, Reader::godotenv, Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "it reads \"\\$\" as \"$\"")},
            {Feature::byteOrderMark,
             {Reader::node, Reader::pythonDotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it takes the byte-order mark as part of the first key")},
            {Feature::byteOrderMark,
             {Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "the byte-order mark keeps it from reading the first line as an assignment")},
            {Feature::unclosedQuote,
             {Reader::pythonDotenv, Reader::compose},
             QT_TRANSLATE_NOOP("EnvReaders", "it skips a line whose quote is not closed")},
            {Feature::unclosedQuote,
             {Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "an unclosed quote runs the value on to the end of the file")},
            {Feature::unclosedQuote,
             {Reader::rubyDotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it reads only the first line of a quoted value")},
            {Feature::unclosedQuote,
             {Reader::docker},
             QT_TRANSLATE_NOOP("EnvReaders", "it reads each line on its own, quotes included")},
            {Feature::escapeInSingleQuotes,
             {Reader::dotenvx, Reader::pythonDotenv, Reader::compose},
             QT_TRANSLATE_NOOP("EnvReaders", "in single quotes it reads \"\\'\" as \"'\"")},
            {Feature::onlyBlanks,
             {Reader::node},
             QT_TRANSLATE_NOOP("EnvReaders", "after \"=\" and blanks alone it takes the next line as the value")},
            {Feature::onlyBlanks, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the blanks around the value")},
            {Feature::multiLine,
             {Reader::rubyDotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it reads only the first line of a quoted value")},
            {Feature::multiLine, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it reads each line on its own, quotes included")},
            {Feature::textAfterQuote, {Reader::node}, QT_TRANSLATE_NOOP("EnvReaders", "it drops the text after the closing quote")},
            {Feature::textAfterQuote,
             {Reader::pythonDotenv, Reader::compose},
             QT_TRANSLATE_NOOP("EnvReaders", "it skips a line with text after the closing quote")},
            {Feature::textAfterQuote,
             {Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "it joins the text after the closing quote to the value")},
            {Feature::hashWithoutBlank,
             {Reader::pythonDotenv, Reader::godotenv, Reader::compose, Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "there a \"#\" starts a comment only after a blank")},
            {Feature::hashWithoutBlank,
             {Reader::docker, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "there a \"#\" starts a comment only at the start of a line")},
            {Feature::hashAfterBlank,
             {Reader::docker, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "there a \"#\" starts a comment only at the start of a line")},
            {Feature::keyAlone,
             {Reader::compose, Reader::docker},
             QT_TRANSLATE_NOOP("EnvReaders", "it takes the value of a key alone from its own environment")},
            {Feature::exportPrefix,
             {Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "it ignores a name that is not a plain variable name")},
            {Feature::colon,
             {Reader::node, Reader::pythonDotenv, Reader::compose, Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "it takes only \"=\" between a key and its value")},
            {Feature::unusualKey,
             {Reader::sh, Reader::systemd, Reader::rubyDotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "it ignores a name that is not a plain variable name")},
            {Feature::blanksAroundEquals,
             {Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "it does not take a line with blanks around \"=\" as an assignment")},
            {Feature::blankBeforeValue,
             {Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "a blank after \"=\" leaves the value empty and runs the rest of the line as a command")},
            {Feature::blankBeforeValue, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the blanks around the value")},
            {Feature::semicolon,
             {Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "a \";\" ends the value and runs the rest of the line as a command")},
            {Feature::blankInValue,
             {Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "a blank ends the value and runs the rest of the line as a command")},
            {Feature::escapeInQuotes,
             {Reader::dotenvx},
             QT_TRANSLATE_NOOP("EnvReaders", "in double quotes it reads \"\\t\" as a tab")},
            {Feature::escapeInQuotes,
             {Reader::node},
             QT_TRANSLATE_NOOP("EnvReaders", "in double quotes it ends the value at the next \"\"\", even after a backslash")},
            {Feature::escapeInQuotes,
             {Reader::pythonDotenv, Reader::compose},
             QT_TRANSLATE_NOOP("EnvReaders", "in double quotes it reads escapes such as \"\\t\" and \"\\\"\"")},
            {Feature::escapeInQuotes,
             {Reader::rubyDotenv, Reader::godotenv},
             QT_TRANSLATE_NOOP("EnvReaders", "in double quotes it drops a backslash before other characters")},
            {Feature::escapeInQuotes,
             {Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "in double quotes it reads only \"\\\"\", \"\\\\\", \"\\$\" and \"\\`\" as escapes")},
            {Feature::backslash,
             {Reader::sh, Reader::systemd},
             QT_TRANSLATE_NOOP("EnvReaders", "outside quotes a backslash escapes the next character")},
            {Feature::quotes, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the quotes as part of the value")},
            {Feature::escapeInQuotes, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the quotes as part of the value")},
            {Feature::textAfterQuote, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the quotes as part of the value")},
            {Feature::blankAfterValue, {Reader::docker}, QT_TRANSLATE_NOOP("EnvReaders", "it keeps the blanks around the value")},
            {Feature::carriageReturn,
             {Reader::sh},
             QT_TRANSLATE_NOOP("EnvReaders", "it keeps the carriage return at the end of the line")},
            {Feature::tilde, {Reader::sh}, QT_TRANSLATE_NOOP("EnvReaders", "it replaces \"~\" with the home directory")},
    };
    return all;
}

// Returns the untranslated text; the caller passes it through translated(). dockerParts switches
// the wording of quotes and escapeInQuotes to one about docker.
const char *causeOf(Feature feature, bool dockerParts)
{
    switch (feature) {
    case Feature::commandSubstitution:
        return QT_TRANSLATE_NOOP("EnvReaders", "a command substitution");
    case Feature::backticks:
        return QT_TRANSLATE_NOOP("EnvReaders", "backticks");
    case Feature::braceDefault:
    case Feature::braceReference:
    case Feature::plainReference:
        return QT_TRANSLATE_NOOP("EnvReaders", "a reference to another variable");
    case Feature::escapedDollar:
        return QT_TRANSLATE_NOOP("EnvReaders", "a backslash before \"$\"");
    case Feature::byteOrderMark:
        return QT_TRANSLATE_NOOP("EnvReaders", "a byte-order mark");
    case Feature::unclosedQuote:
        return QT_TRANSLATE_NOOP("EnvReaders", "an unclosed quote");
    case Feature::multiLine:
        return QT_TRANSLATE_NOOP("EnvReaders", "a value over several lines");
    case Feature::escapeInSingleQuotes:
        return QT_TRANSLATE_NOOP("EnvReaders", "a backslash in single quotes");
    case Feature::onlyBlanks:
        return QT_TRANSLATE_NOOP("EnvReaders", "a value of blanks alone");
    case Feature::textAfterQuote:
        return QT_TRANSLATE_NOOP("EnvReaders", "text after a closing quote");
    case Feature::hashWithoutBlank:
        return QT_TRANSLATE_NOOP("EnvReaders", "a '#' without a blank before it");
    case Feature::hashAfterBlank:
        return QT_TRANSLATE_NOOP("EnvReaders", "a '#' after a blank");
    case Feature::keyAlone:
        return QT_TRANSLATE_NOOP("EnvReaders", "a key without a value");
    case Feature::exportPrefix:
        return QT_TRANSLATE_NOOP("EnvReaders", "'export' before the key");
    case Feature::colon:
        return QT_TRANSLATE_NOOP("EnvReaders", "a ':' instead of '='");
    case Feature::unusualKey:
        return QT_TRANSLATE_NOOP("EnvReaders", "a key that is no plain variable name");
    case Feature::blanksAroundEquals:
        return QT_TRANSLATE_NOOP("EnvReaders", "blanks around '='");
    case Feature::blankBeforeValue:
        return QT_TRANSLATE_NOOP("EnvReaders", "a blank before the value");
    case Feature::semicolon:
        return QT_TRANSLATE_NOOP("EnvReaders", "a ';' in an unquoted value");
    case Feature::blankInValue:
        return QT_TRANSLATE_NOOP("EnvReaders", "a blank in an unquoted value");
    case Feature::escapeInQuotes:
        return dockerParts ? QT_TRANSLATE_NOOP("EnvReaders", "quotes docker keeps")
                           : QT_TRANSLATE_NOOP("EnvReaders", "a backslash in double quotes");
    case Feature::backslash:
        return QT_TRANSLATE_NOOP("EnvReaders", "a backslash outside quotes");
    case Feature::quotes:
        return dockerParts ? QT_TRANSLATE_NOOP("EnvReaders", "quotes docker keeps") : QT_TRANSLATE_NOOP("EnvReaders", "quotes");
    case Feature::blankAfterValue:
        return QT_TRANSLATE_NOOP("EnvReaders", "a blank after the value");
    case Feature::carriageReturn:
        return QT_TRANSLATE_NOOP("EnvReaders", "a carriage return at the end of the line");
    case Feature::tilde:
        return QT_TRANSLATE_NOOP("EnvReaders", "a '~'");
    case Feature::count:
        break;
    }
    return QT_TRANSLATE_NOOP("EnvReaders", "the way the line is written");
}

// The rule that says why `reader` reads a line with these features otherwise than dotenv.
const Rule *ruleFor(Reader reader, const LineFeatures &features)
{
    // Picks the rule with the lowest feature that the line holds and that lists the reader. For sh
    // and a line holding both commandSubstitution and blankInValue, the command-substitution rule
    // wins. The result is null when no rule fits.
    const Rule *best = nullptr;
    for (const Rule &rule : rules()) {
        if (!features.has[size_t(rule.feature)] || !rule.readers.contains(reader))
            continue;
        if (!best || int(rule.feature) < int(best->feature))
            best = &rule;
    }
    return best;
}

// A null rule gives an empty reason, which callers read as "no reason known".
QString whyText(const Rule *rule, const LineFeatures &features)
{
    if (!rule)
        return {};
    QString text = translated(rule->why);
    // Only texts with %1 take the line's first reference, so a rule without a placeholder is left
    // untouched.
    if (text.contains(u"%1"))
        text = text.arg(features.reference);
    return text;
}

// Slices from the start of line `first` to the start of line last+1, or to the end of the text, so
// line ends stay in. With starts [0,4,8] and first = last = 1, this gives sliced(4, 4).
QStringView linesOf(const EnvReaderModels::Source &source, qsizetype first, qsizetype last)
{
    const qsizetype count = source.lineStarts.size();
    if (first >= count)
        return {};
    const qsizetype from = source.lineStarts[first];
    // The last line has no following start, so the end of the text closes it.
    const qsizetype to = last + 1 < count ? source.lineStarts[last + 1] : source.text.size();
    return QStringView(source.text).sliced(from, to - from);
}

// Maps a Reader to its model with no reasons attached. differences and readersMissing use it
// directly when reasons are not needed yet.
FileReading modelled(Reader reader, const EnvReaderModels::Source &source)
{
    // When sh meets invalid UTF-8, it gets a Source rebuilt from the same bytes with keepBytes, so
    // it sees the raw bytes rather than U+FFFD. The keptBytes check is what ends the recursion.
    if (source.invalidUtf8 && !source.keptBytes && reader == Reader::sh)
        return modelled(reader, EnvReaderModels::Source(source.bytes, true));
    switch (reader) {
    case Reader::dotenv:
        return EnvReaderModels::dotenv(source);
    case Reader::dotenvx:
        return EnvReaderModels::dotenvx(source);
    case Reader::node:
        return EnvReaderModels::node(source);
    case Reader::pythonDotenv:
        return EnvReaderModels::pythonDotenv(source, false);
    case Reader::rubyDotenv:
        return EnvReaderModels::rubyDotenv(source);
    case Reader::godotenv:
        return EnvReaderModels::godotenv(source);
    case Reader::compose:
        // Compose shares the python-dotenv model, with asCompose set.
        return EnvReaderModels::pythonDotenv(source, true);
    case Reader::docker:
        return EnvReaderModels::docker(source);
    case Reader::sh:
        return EnvReaderModels::sh(source);
    case Reader::systemd:
        return EnvReaderModels::systemd(source);
    }
    // Reached only for a value outside the enum; it gives an empty reading.
    return {};
}

// Returns false only for lines that hold "=" and nothing but the listed characters. "A=b.c/d\n"
// needs no reason, while "A=b c" (blank) or "A=x\r\n" (CR) may.
bool mayNeedWhy(QStringView raw)
{
    // Lines of nothing but a plain key and a plain value need no explanation: most lines.
    if (!raw.contains(u'='))
        return true;
    // '\n' is allowed because raw keeps its line end; '\r' is not, since a carriage return is
    // itself a feature.
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'=' || u == u'\n'
              || u == u'.' || u == u'/' || u == u',' || u == u'@' || u == u'+' || u == u'%' || u == u'-'))
            return true;
    }
    return false;
}

// Runs a model and fills in `why` for assignments that may need it.
FileReading readSource(Reader reader, const EnvReaderModels::Source &source)
{
    FileReading reading = modelled(reader, source);
    // Dotenv is the baseline that other readers are explained against, so it never gets a reason;
    // a rejected file has no assignments to explain.
    if (reading.rejected || reader == Reader::dotenv)
        return reading;
    for (Assignment &assignment : reading.assignments) {
        const QStringView raw = linesOf(source, assignment.line, assignment.lastLine);
        // The first line of a file with a byte-order mark is always inspected, since the mark is a
        // feature that comes from the flag rather than from the plain-looking text.
        if (!mayNeedWhy(raw) && !(source.bom && assignment.line == 0))
            continue;
        const LineFeatures features = featuresOf(raw, source.bom && assignment.line == 0);
        assignment.reading.why = whyText(ruleFor(reader, features), features);
    }
    return reading;
}

// The last assignment of each key.
QHash<QString, qsizetype> lastAssignments(const FileReading &reading)
{
    // Reserved for the worst case, one key per assignment.
    QHash<QString, qsizetype> last;
    last.reserve(reading.assignments.size());
    // insert overwrites, so the latest index wins: A at 0 and at 2 maps to 2.
    for (qsizetype i = 0; i < reading.assignments.size(); ++i)
        last.insert(reading.assignments[i].key, i);
    return last;
}

} // namespace

// Decodes the bytes once per call; the Source holds the view only for the length of this call.
EnvReaders::FileReading EnvReaders::read(Reader reader, QByteArrayView utf8)
{
    const EnvReaderModels::Source source(utf8);
    return readSource(reader, source);
}

// Compares the chosen readers key by key. Reasons are added only to the readings that end up in a
// Difference.
EnvReaders::Differences EnvReaders::differences(QByteArrayView utf8, const QList<Reader> &chosen)
{
    Differences result;
    const EnvReaderModels::Source source(utf8);
    // One entry per usable reader. `last` is filled only when the readers do not share dotenv's
    // key order.
    struct Taken {
        Reader reader;
        FileReading reading;
        QHash<QString, qsizetype> last;
    };
    QList<Taken> taken;
    QStringList problems;
    // Points either into taken or at ownDotenv, and it is set only after taken stops growing.
    const FileReading *asDotenv = nullptr;
    // Computed at most once, even when dotenv, dotenvx and the baseline all need it.
    std::optional<QList<DotenvReading::Read>> dotenvReads;
    const auto sharedReads = [&]() -> const QList<DotenvReading::Read> & {
        if (!dotenvReads)
            dotenvReads = EnvReaderModels::dotenvReads(source);
        return *dotenvReads;
    };
    // A reader chosen twice is read once.
    for (const Reader reader : chosen) {
        if (std::any_of(taken.cbegin(), taken.cend(), [&](const Taken &t) { return t.reader == reader; }))
            continue;
        // Without the reasons: only the keys that differ need them (below).
        FileReading reading = reader == Reader::dotenv    ? EnvReaderModels::dotenv(sharedReads())
                              : reader == Reader::dotenvx ? EnvReaderModels::dotenvx(sharedReads())
                                                          : modelled(reader, source);
        // A rejected reader goes into fileProblem and is left out of the comparison, so it cannot
        // form a group.
        if (reading.rejected) {
            problems.append(QCoreApplication::translate("EnvReaders", "%1 refuses the file: %2").arg(idOf(reader), reading.rejection));
            continue;
        }
        // Appending can move elements, which is why pointers into taken are taken only after this
        // loop ends.
        taken.append({reader, std::move(reading), {}});
    }
    result.fileProblem = problems.join(u"; "_s);
    // With fewer than two readers there is nothing to compare; the result then holds only
    // fileProblem.
    if (taken.size() < 2)
        return result;
    for (const Taken &t : taken)
        if (t.reader == Reader::dotenv)
            asDotenv = &t.reading;
    // Dotenv is modelled even when not chosen, since keys are ordered by its lines and sameKeys
    // compares against its assignments.
    std::optional<FileReading> ownDotenv;
    if (!asDotenv) {
        ownDotenv = EnvReaderModels::dotenv(sharedReads());
        asDotenv = &*ownDotenv;
    }
    const QHash<QString, qsizetype> dotenvLast = lastAssignments(*asDotenv);
    // Most files read as the same keys in the same order by every reader: then the readings are
    // compared place by place, with no look-up per reader.
    const bool sameKeys = std::all_of(taken.cbegin(), taken.cend(), [&](const Taken &t) {
        // A reader qualifies only with the same count and the same key at each position, so one
        // index per key serves every reader.
        if (t.reading.assignments.size() != asDotenv->assignments.size())
            return false;
        for (qsizetype i = 0; i < t.reading.assignments.size(); ++i)
            if (t.reading.assignments[i].key != asDotenv->assignments[i].key)
                return false;
        return true;
    });
    // Otherwise each reader gets its own key-to-last-index map, used by indexOf below.
    if (!sameKeys)
        for (Taken &t : taken)
            t.last = lastAssignments(t.reading);

    // Every key any reader sets, at the line of its last assignment as dotenv reads it (else as
    // the first reader that sets it does).
    struct KeyAt {
        QString key;
        qsizetype line;
        qsizetype lastLine;
        qsizetype index = -1; // of its last assignment as dotenv reads it
    };
    QList<KeyAt> keys;
    keys.reserve(dotenvLast.size());
    // One entry per key at its last dotenv assignment, in dotenv's order.
    for (qsizetype i = 0; i < asDotenv->assignments.size(); ++i) {
        const Assignment &assignment = asDotenv->assignments[i];
        if (dotenvLast.value(assignment.key) == i)
            keys.append({assignment.key, assignment.line, assignment.lastLine, i});
    }
    // Keys dotenv never sets are added once, from the first reader that sets them, at that
    // reader's lines.
    QSet<QString> others;
    bool sorted = true;
    for (const Taken &t : taken) {
        if (sameKeys)
            break;
        for (qsizetype i = 0; i < t.reading.assignments.size(); ++i) {
            const Assignment &assignment = t.reading.assignments[i];
            // Skips assignments that are not a key's last for this reader, keys dotenv has, and
            // keys already added.
            if (t.last.value(assignment.key) != i || dotenvLast.contains(assignment.key) || others.contains(assignment.key))
                continue;
            others.insert(assignment.key);
            keys.append({assignment.key, assignment.line, assignment.lastLine});
            sorted = false;
        }
    }
    // The sort runs only when keys were added. stable_sort keeps dotenv's order among equal lines.
    if (!sorted)
        std::stable_sort(keys.begin(), keys.end(), [](const KeyAt &a, const KeyAt &b) { return a.line < b.line; });

    // Static so that readingOf can return a reference to it for any reader that never sets a key.
    static const Reading unset;
    // With sameKeys, dotenv's index is valid for every reader; otherwise the reader's own map is
    // used, with -1 for a key it lacks.
    const auto indexOf = [&](const Taken &t, const KeyAt &key) -> qsizetype {
        if (sameKeys)
            return key.index;
        return t.last.value(key.key, -1);
    };
    const auto readingOf = [&](const Taken &t, const KeyAt &key) -> const Reading & {
        const qsizetype index = indexOf(t, key);
        return index < 0 ? unset : t.reading.assignments[index].reading;
    };
    for (const KeyAt &key : keys) {
        // Most keys read alike: compare before building anything.
        const Reading &first = readingOf(taken[0], key);
        // Every reader is compared with the first reader's reading; a key on which all agree is
        // skipped before anything is built.
        if (std::all_of(taken.cbegin() + 1, taken.cend(), [&](const Taken &t) { return readingOf(t, key) == first; }))
            continue;
        Difference difference;
        // Groups readers by equal reading, in the order they were taken. A reader joins the first
        // group whose reading matches its own.
        for (const Taken &t : taken) {
            Reading reading = readingOf(t, key);
            auto group = std::find_if(difference.groups.begin(), difference.groups.end(),
                                      [&](const Difference::Group &g) { return g.reading == reading; });
            if (group != difference.groups.end()) {
                group->readers.append(t.reader);
                continue;
            }
            // A new group's reason comes from its first reader and that reader's own assignment
            // lines, which may differ from the key's line. Dotenv and readers that set nothing get
            // none here.
            if (t.reader != Reader::dotenv && reading.outcome != Outcome::notSet) {
                const Assignment &assignment = t.reading.assignments[indexOf(t, key)];
                const qsizetype line = assignment.line;
                const LineFeatures own = featuresOf(linesOf(source, line, assignment.lastLine), source.bom && line == 0);
                reading.why = whyText(ruleFor(t.reader, own), own);
            }
            difference.groups.append({{t.reader}, std::move(reading)});
        }
        difference.key = key.key;
        difference.line = key.line;
        // The features of the key's own lines decide the cause. They also give a reason to any
        // group still without one, taken from that group's first reader, except dotenv's group.
        const LineFeatures features = featuresOf(linesOf(source, key.line, key.lastLine), source.bom && key.line == 0);
        // The first feature whose rule sets apart readers of different groups.
        const auto groupOf = [&](Reader reader) {
            for (qsizetype g = 0; g < difference.groups.size(); ++g)
                if (difference.groups[g].readers.contains(reader))
                    return g;
            return qsizetype(-1);
        };
        // True when docker sits in a group that does not hold every reader.
        bool dockerParts = false;
        for (const Difference::Group &g : difference.groups)
            dockerParts = dockerParts || (g.readers.contains(Reader::docker) && g.readers.size() < taken.size());
        // count means no cause has been found yet.
        Feature cause = Feature::count;
        // The earliest feature such that a reader listed by one of its rules and a reader not
        // listed fall into different groups. For "A=$(cmd) x" with sh apart from dotenv,
        // commandSubstitution wins before blankInValue.
        for (int f = 0; f < int(Feature::count) && cause == Feature::count; ++f) {
            if (!features.has[size_t(f)])
                continue;
            QList<Reader> deviating;
            for (const Rule &rule : rules())
                if (int(rule.feature) == f)
                    deviating += rule.readers;
            // All ordered pairs are tried; the outer loop stops once a cause is set.
            for (const Taken &a : taken) {
                for (const Taken &b : taken) {
                    if (deviating.contains(a.reader) && !deviating.contains(b.reader) && groupOf(a.reader) != groupOf(b.reader))
                        cause = Feature(f);
                }
            }
        }
        // Fallback: the earliest feature the line holds at all. With none, cause stays count and
        // causeOf gives the generic text.
        if (cause == Feature::count) {
            for (int f = 0; f < int(Feature::count) && cause == Feature::count; ++f)
                if (features.has[size_t(f)])
                    cause = Feature(f);
        }
        // A reader that sets nothing for the key says why by what the line holds.
        for (Difference::Group &group : difference.groups)
            if (group.reading.why.isEmpty() && !group.readers.contains(Reader::dotenv))
                group.reading.why = whyText(ruleFor(group.readers.first(), features), features);
        // The docker wording is used only when the cause is quotes or escapeInQuotes.
        difference.cause = translated(causeOf(cause, dockerParts && (cause == Feature::quotes || cause == Feature::escapeInQuotes)));
        result.keys.append(std::move(difference));
    }
    return result;
}

namespace {

// Whether every reader reads "K=<text>" as `value` and leaves the next line alone; the readers
// that do not otherwise.
QList<Reader> readersMissing(const QString &text, const QString &value, const QList<Reader> &readers)
{
    // A probe file. The line after K shows whether a spelling swallows what follows, such as an
    // unclosed quote running on.
    const QByteArray file = "K=" + text.toUtf8() + "\nZ=z\n";
    const EnvReaderModels::Source source(file);
    QList<Reader> missing;
    for (const Reader reader : readers) {
        // modelled rather than readSource: only the values matter here, not the reasons.
        const FileReading reading = modelled(reader, source);
        const Reading k = reading.valueOf(u"K");
        const Reading z = reading.valueOf(u"Z");
        // A reader misses if K is not set to exactly `value`, or if Z is not read as "z". An empty
        // result means the spelling works for every reader.
        if (k.outcome != Outcome::value || k.value != value || z.outcome != Outcome::value || z.value != u"z")
            missing.append(reader);
    }
    return missing;
}

// Explains one reader's reading of a spelling through readSource, so the rules fill in `why`. A
// rejection text comes first, and a generic sentence is used when no rule fits.
QString whyFor(Reader reader, const QString &text, const QString &value)
{
    const QByteArray file = "K=" + text.toUtf8() + "\n";
    const EnvReaderModels::Source source(file);
    // No Z line here: only K's reason is wanted.
    const FileReading reading = readSource(reader, source);
    if (reading.rejected)
        return reading.rejection;
    const Reading k = reading.valueOf(u"K");
    if (!k.why.isEmpty())
        return k.why;
    Q_UNUSED(value);
    return QCoreApplication::translate("EnvReaders", "it reads another value there");
}

} // namespace

// Finds a spelling that every chosen reader reads as `value`, or explains why none does.
EnvReaders::Spelling EnvReaders::spellingFor(const QString &value, const QList<Reader> &chosen)
{
    // Letters, digits and a few marks no reader treats specially read as typed everywhere: most
    // values, spared the models (a save writes every edited value).
    const bool plain = !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) {
        // An empty value is not plain, so it goes through the models.
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
               || QStringView(u"_./:@,+%-").contains(c);
    });
    // A plain value is written as typed, with no model run.
    if (plain)
        return {value, {}};
    // Duplicates are dropped with order kept, so each reader is tried once per candidate.
    QList<Reader> readers;
    for (const Reader reader : chosen)
        if (!readers.contains(reader))
            readers.append(reader);
    // Candidates in order of preference: as typed, single quotes if the value has none, double
    // quotes if it has none, then three escaped double-quoted forms. The first that suits every
    // reader wins.
    QStringList candidates{value};
    if (!value.contains(u'\''))
        candidates.append(u'\'' + value + u'\'');
    if (!value.contains(u'"'))
        candidates.append(u'"' + value + u'"');
    // For `say "hi" $X`, shellEscaped is `say \"hi\" \$X`, and both quoteEscaped and
    // newlineEscaped are `say \"hi\" $X`.
    QString shellEscaped;
    QString newlineEscaped;
    QString quoteEscaped;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
            shellEscaped += u'\\';
        shellEscaped += c;
        if (c == u'\\' || c == u'"')
            quoteEscaped += u'\\';
        quoteEscaped += c;
        if (c == u'\n')
            newlineEscaped += u"\\n"_s;
        else if (c == u'"')
            newlineEscaped += u"\\\""_s;
        else
            newlineEscaped += c;
    }
    candidates.append(u'"' + shellEscaped + u'"');
    candidates.append(u'"' + quoteEscaped + u'"');
    candidates.append(u'"' + newlineEscaped + u'"');
    // For a value without quotes, "$", "`", backslash or newline, such as "a b", every escaped
    // form equals the plain double-quoted one. The list then shrinks to three entries.
    candidates.removeDuplicates();
    // as_const keeps the range-for from making the QList detach.
    for (const QString &candidate : std::as_const(candidates)) {
        if (readersMissing(candidate, value, readers).isEmpty())
            return {candidate, {}};
    }
    // None: say who parts as typed and who in quotes.
    const QString quoted = value.contains(u'\'') ? u'"' + shellEscaped + u'"' : u'\'' + value + u'\'';
    // The two lists give the contrast: who fails the value as typed and who fails it quoted.
    const QList<Reader> plainMissing = readersMissing(value, value, readers);
    const QList<Reader> quotedMissing = readersMissing(quoted, value, readers);
    QList<Reader> all;
    for (const Reader reader : readers)
        if (plainMissing.contains(reader) || quotedMissing.contains(reader))
            all.append(reader);
    Spelling spelling;
    // With one side empty there is nothing to contrast, so the message lists only the readers that
    // fail either spelling.
    if (plainMissing.isEmpty() || quotedMissing.isEmpty()) {
        spelling.whyNot = QCoreApplication::translate("EnvReaders", "No spelling reads as this value for %1.").arg(namesOf(all));
        return spelling;
    }
    // Singular or plural wording by count. The reason shown is the first failing reader's, worked
    // out again from a one-line file.
    const QString asTyped = (plainMissing.size() == 1
                                     ? QCoreApplication::translate("EnvReaders", "as typed, %1 reads it otherwise (%2)")
                                     : QCoreApplication::translate("EnvReaders", "as typed, %1 read it otherwise (%2)"))
                                    .arg(namesOf(plainMissing), whyFor(plainMissing.first(), value, value));
    const QString inQuotes = (quotedMissing.size() == 1 ? QCoreApplication::translate("EnvReaders", "in quotes, %1 does (%2)")
                                                        : QCoreApplication::translate("EnvReaders", "in quotes, %1 do (%2)"))
                                     .arg(namesOf(quotedMissing), whyFor(quotedMissing.first(), quoted, value));
    // Joins both sides after the names of every reader that fails either spelling. The returned
    // Spelling carries only this text.
    spelling.whyNot = QCoreApplication::translate("EnvReaders", "No spelling reads as this value for %1: %2; %3.")
                              .arg(namesOf(all), asTyped, inQuotes);
    return spelling;
}
