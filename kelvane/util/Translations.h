#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QTranslator;

// The program's message tables (Korean and English, compiled into each program under :/i18n) and
// the language one is chosen by, so the window and kelvane-cli speak alike.
namespace Translations {

// The languages the environment asks messages in, best first, read as gettext programs read it:
// the locale of messages is LC_ALL, else LC_MESSAGES, else LANG; when it is C or POSIX (or unset)
// nothing is asked for and LANGUAGE is ignored, otherwise LANGUAGE's colon-separated list, when
// it names any, stands in its place. Only the variables are read, so a locale that was never
// generated on this machine still chooses its language.
QStringList requested(const QProcessEnvironment &environment);

// Loads into `translator` the table of the first of `languages` the program has ("ko_KR.UTF-8"
// finds "ko"), else the English one; returns the language of the table loaded.
QString load(QTranslator &translator, const QStringList &languages);

// Installs the table the user's environment asks for in the running application, for its lifetime.
QString installForUser();

} // namespace Translations
