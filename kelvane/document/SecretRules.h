#pragma once

#include "EnvDocument.h"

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

bool isTemplateFileName(QStringView name);
bool isKeysFileName(QStringView name);
bool keyNamesSecret(QStringView key);
bool valueHasCredentialShape(QStringView value);

// The lines (from 1) of the active entries that hold a secret in plain text.
QList<qsizetype> plaintextSecretLines(const EnvDocument &document);
// The first of them, or 0 (it stops there).
qsizetype firstPlaintextSecretLine(const EnvDocument &document);
bool holdsPlaintextSecrets(const EnvDocument &document, QStringView fileName);

} // namespace SecretRules
