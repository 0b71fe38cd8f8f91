#include "SecretRules.h"

#include "CharacterClasses.h"
#include "EnvParser.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

QStringView meaningOf(QStringView value)
{
    value = CharacterClasses::trimmedBlankAndNewline(value);
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\'' || value.front() == u'`'))
        return value.sliced(1, value.size() - 2);
    return value;
}

} // namespace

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

bool SecretRules::keyNamesSecret(QStringView key)
{
    const QString upper = key.toString().toUpper();
    // dotenvx's public key is meant to be committed beside the ciphertexts it made.
    if (upper.startsWith(u"DOTENV_PUBLIC_KEY"))
        return false;
    for (const QStringView word : {u"SECRET", u"TOKEN", u"PASSWORD", u"PASSWD", u"PWD", u"PRIVATE", u"API_KEY", u"APIKEY",
                                   u"CREDENTIAL", u"AUTH", u"DSN"}) {
        if (upper.contains(word))
            return true;
    }
    return upper.endsWith(u"_KEY");
}

bool SecretRules::valueHasCredentialShape(QStringView value)
{
    const QStringView v = meaningOf(value);
    for (const QStringView prefix : {u"sk_live_", u"rk_live_", u"ghp_", u"gho_", u"ghu_", u"ghs_", u"github_pat_", u"glpat-",
                                     u"xox", u"AKIA", u"ASIA", u"AIza"}) {
        if (v.startsWith(prefix))
            return true;
    }
    if (v.contains(u"-----BEGIN"))
        return true;
    // scheme://user:password@host
    static const QRegularExpression userinfo(u"^[A-Za-z][A-Za-z0-9+.-]*://[^/\\s:@]*:[^/\\s@]+@"_s);
    return userinfo.match(v).hasMatch();
}

QList<qsizetype> SecretRules::plaintextSecretLines(const EnvDocument &document)
{
    QList<qsizetype> lines;
    const EnvSource *source = document.source();
    if (!source)
        return lines;
    const QList<qsizetype> numbers = EnvParser::entryLineNumbers(*source);
    for (qsizetype i = 0; i < document.parsedEntryCount(); ++i) {
        const EditableEnvEntry entry = document.parsedEntry(i);
        if (entry.isCommentedOut || entry.encryption.storedCiphertext() || meaningOf(entry.value).isEmpty())
            continue;
        if (keyNamesSecret(entry.key) || valueHasCredentialShape(entry.value))
            lines.append(numbers.value(i));
    }
    return lines;
}

bool SecretRules::holdsPlaintextSecrets(const EnvDocument &document, QStringView fileName)
{
    return isKeysFileName(fileName) || !plaintextSecretLines(document).isEmpty();
}
