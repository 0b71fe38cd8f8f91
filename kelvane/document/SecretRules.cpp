#include "SecretRules.h"

#include "CharacterClasses.h"
#include "EnvParser.h"
#include "EnvSyntax.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView privateKeyName("DOTENV_PRIVATE_KEY");
constexpr QLatin1StringView publicKeyName("DOTENV_PUBLIC_KEY");

bool isKeyPairName(QStringView key, QLatin1StringView name)
{
    key = CharacterClasses::trimmedBlank(key);
    return key.startsWith(name) && (key.size() == name.size() || key[name.size()] == u'_');
}

} // namespace

bool SecretRules::isPrivateKeyName(QStringView key)
{
    return isKeyPairName(key, privateKeyName);
}

bool SecretRules::isPublicKeyName(QStringView key)
{
    return isKeyPairName(key, publicKeyName);
}

bool SecretRules::mayNamePrivateKey(QStringView text)
{
    return text.contains(privateKeyName);
}

bool SecretRules::mayNamePrivateKey(QByteArrayView utf8)
{
    return utf8.contains(QByteArrayView(privateKeyName.data(), privateKeyName.size()));
}

bool SecretRules::isTemplateFileName(QStringView name)
{
    for (const QStringView suffix : {u".example", u".sample", u".template", u".dist"}) {
        if (name.endsWith(suffix))
            return true;
    }
    return false;
}

bool SecretRules::isKeysFileName(QStringView name)
{
    return name == u".env.keys";
}

namespace {

constexpr std::string_view secretWords[] = {"SECRET",  "TOKEN",  "PASSWORD",   "PASSWD", "PWD", "PRIVATE",
                                            "API_KEY", "APIKEY", "CREDENTIAL", "AUTH",   "DSN"};

// keyNamesSecret for a key of ASCII letters, upper-cased on the stack: a file of a hundred
// thousand entries is checked on opening, and copying each key made that slow. Empty when the
// key is not plain ASCII or too long: Unicode upper-casing may change its length (ß to SS).
std::optional<bool> asciiKeyNamesSecret(QStringView key)
{
    char upper[128];
    if (key.size() > qsizetype(sizeof upper))
        return std::nullopt;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x80)
            return std::nullopt;
        upper[i] = char(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }
    const std::string_view text(upper, size_t(key.size()));
    if (text.starts_with(std::string_view(publicKeyName.data(), size_t(publicKeyName.size()))))
        return false;
    for (const std::string_view word : secretWords) {
        if (text.find(word) != std::string_view::npos)
            return true;
    }
    return text.ends_with("_KEY");
}

} // namespace

bool SecretRules::keyNamesSecret(QStringView key)
{
    if (const std::optional<bool> ascii = asciiKeyNamesSecret(key))
        return *ascii;
    const QString upper = key.toString().toUpper();
    // dotenvx's public key is meant to be committed beside the ciphertexts it made.
    if (upper.startsWith(publicKeyName))
        return false;
    for (const std::string_view word : secretWords) {
        if (upper.contains(QLatin1StringView(word.data(), qsizetype(word.size()))))
            return true;
    }
    return upper.endsWith(u"_KEY");
}

bool SecretRules::valueHasCredentialShape(QStringView value)
{
    const QString v = EnvSyntax::decoded(EnvSyntax::valueMeaning(value.toUtf8()));
    // The prefixes begin with one of these letters: most values are passed over on their first.
    if (!v.isEmpty() && QStringView(u"srgxA").contains(v.front())) {
        for (const QStringView prefix : {u"sk_live_", u"rk_live_", u"ghp_", u"gho_", u"ghu_", u"ghs_", u"github_pat_", u"glpat-",
                                         u"xox", u"AKIA", u"ASIA", u"AIza"}) {
            if (v.startsWith(prefix))
                return true;
        }
    }
    if (v.contains(u"-----BEGIN"))
        return true;
    // scheme://user:password@host; most values hold no "://", and a match costs more than a search.
    if (!v.contains(u"://"))
        return false;
    static const QRegularExpression userinfo(u"^[A-Za-z][A-Za-z0-9+.-]*://[^/\\s:@]*:[^/\\s@]+@"_s);
    return userinfo.match(v).hasMatch();
}

namespace {

// Whether parsed entry `index` holds a secret in plain text, read from the file's bytes (a file
// of a hundred thousand entries is checked after each save).
bool holdsSecret(const EnvSource &source, qsizetype index)
{
    const QByteArrayView bytes(source.text);
    const std::optional<EnvSyntax::Entry> entry = EnvSyntax::entryAt(bytes, EnvSyntax::lineAt(bytes, source.spans[index].start));
    if (!entry || entry->isCommentedOut)
        return false;
    const QByteArrayView raw = bytes.sliced(entry->valueStart, entry->valueLength);
    if (EnvSyntax::valueMeaning(raw).isEmpty())
        return false;
    const QString value = EnvSyntax::decoded(raw);
    if (EnvParser::isEncryptedValue(value))
        return false;
    return SecretRules::keyNamesSecret(EnvSyntax::decoded(bytes.sliced(entry->keyStart, entry->keyLength)))
           || SecretRules::valueHasCredentialShape(value);
}

// The first lines (from 1) of the values dotenv reads over several lines that hold a secret:
// their lines are no entries, but a program gets them all the same (MY-TOKEN="..., a PEM block
// under CERT: "..., an assignment of a secret inside another value).
QList<qsizetype> secretValuesOverLines(const EnvSource &source)
{
    QList<qsizetype> lines;
    if (source.valuesOverLines.isEmpty())
        return lines;
    const QByteArrayView bytes(source.text);
    QList<qsizetype> starts; // where each line begins
    for (qsizetype at = source.bodyStart;;) {
        starts.append(at);
        const EnvSyntax::Line line = EnvSyntax::lineAt(bytes, at);
        if (!line.hasEnding() || line.next >= bytes.size())
            break;
        at = line.next;
    }
    for (const EnvSource::ValueOverLines &value : source.valuesOverLines) {
        bool secret = SecretRules::keyNamesSecret(value.key);
        const qsizetype last = std::min(value.lastLine, starts.size() - 1);
        for (qsizetype number = value.keyLine; !secret && number <= last; ++number) {
            const EnvSyntax::Line line = EnvSyntax::lineAt(bytes, starts[number]);
            const QByteArrayView text = EnvSyntax::trimmedBlank(bytes.sliced(line.start, line.end - line.start));
            std::optional<EnvSyntax::Entry> entry;
            if (number > value.keyLine)
                entry = EnvSyntax::entryAt(bytes, line);
            const bool namedSecret = entry && !entry->isCommentedOut && entry->valueLength > 0
                                     && SecretRules::keyNamesSecret(
                                             EnvSyntax::decoded(bytes.sliced(entry->keyStart, entry->keyLength)));
            secret = namedSecret || SecretRules::valueHasCredentialShape(EnvSyntax::decoded(text));
        }
        if (secret)
            lines.append(value.keyLine + 1);
    }
    return lines;
}

} // namespace

QList<qsizetype> SecretRules::plaintextSecretLines(const EnvDocument &document)
{
    QList<qsizetype> lines;
    const EnvSource *source = document.source();
    if (!source)
        return lines;
    QList<qsizetype> numbers;
    for (qsizetype i = 0; i < source->spans.size(); ++i) {
        if (!holdsSecret(*source, i))
            continue;
        if (numbers.isEmpty())
            numbers = EnvParser::entryLineNumbers(*source); // only once there is one to number
        lines.append(numbers.value(i));
    }
    if (const QList<qsizetype> more = secretValuesOverLines(*source); !more.isEmpty()) {
        lines += more;
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    }
    return lines;
}

qsizetype SecretRules::firstPlaintextSecretLine(const EnvDocument &document)
{
    const EnvSource *source = document.source();
    if (source && !source->valuesOverLines.isEmpty()) {
        const QList<qsizetype> lines = plaintextSecretLines(document);
        return lines.isEmpty() ? 0 : lines.first();
    }
    for (qsizetype i = 0; source && i < source->spans.size(); ++i) {
        if (holdsSecret(*source, i))
            return EnvParser::entryLineNumbers(*source).value(i);
    }
    return 0;
}

bool SecretRules::holdsPlaintextSecrets(const EnvDocument &document, QStringView fileName)
{
    return isKeysFileName(fileName) || firstPlaintextSecretLine(document) > 0;
}
