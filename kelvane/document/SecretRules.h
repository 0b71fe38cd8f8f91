#pragma once

#include "EnvDocument.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

// When an env file holds secrets in plain text, simply and predictably:
// - an active entry whose value is not empty and not a dotenvx ciphertext, and whose key names a
//   secret (it contains SECRET, TOKEN, PASSWORD, PASSWD, PWD, PRIVATE, API_KEY, APIKEY,
//   CREDENTIAL, AUTH or DSN, or ends in _KEY; any letter case; dotenvx's DOTENV_PUBLIC_KEY is no
//   secret) or whose value has the shape of
//   a credential (a URL with user:password@, a PEM block, or a known token prefix: sk_live_,
//   rk_live_, ghp_, gho_, ghu_, ghs_, github_pat_, glpat-, xox, AKIA, ASIA, AIza);
// - every .env.keys file, whatever it holds.
// Template files (.env.example, .env.sample, .env.template, .env.dist) belong in git; they are
// judged by the same rules.
namespace SecretRules {

// What stands for a hidden value wherever one is shown: a fixed row of bullets, so that not even
// its length shows.
inline constexpr QStringView mask = u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022";

// dotenvx's key pair, named as dotenvx reads the names: on the key trimmed of blanks,
// DOTENV_PRIVATE_KEY (or DOTENV_PUBLIC_KEY) exactly or followed by "_"; case-sensitive.
bool isPrivateKeyName(QStringView key);
bool isPublicKeyName(QStringView key);
// Whether text that is no entry (what stands before the "=" of a line the parser does not take,
// or a whole file) may name a private key for some reader: it holds the name anywhere. Wider
// than isPrivateKeyName on purpose: it decides what is masked on screen.
bool mayNamePrivateKey(QStringView text);
bool mayNamePrivateKey(QByteArrayView utf8);

bool isTemplateFileName(QStringView name);
// dotenvx's file of private keys: every value in it is one.
bool isKeysFileName(QStringView name);
bool keyNamesSecret(QStringView key);
bool valueHasCredentialShape(QStringView value);

// The lines (from 1) of the active entries that hold a secret in plain text.
QList<qsizetype> plaintextSecretLines(const EnvDocument &document);
// The first of them, or 0 (it stops there).
qsizetype firstPlaintextSecretLine(const EnvDocument &document);
bool holdsPlaintextSecrets(const EnvDocument &document, QStringView fileName);

} // namespace SecretRules
