/*
 * Picks the user's languages from the environment as gettext does and loads the first matching
 * table from the resources, else English. requested gives the LANGUAGE list only when a locale
 * other than C or POSIX is set; load tries each language, dropping territory parts one at a time;
 * installForUser installs the translator only when some table loaded.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList Translations::requested(const QProcessEnvironment &environment)
{
    QString locale;
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG wins.
    for (const QString &variable : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s}) {
        locale = environment.value(variable);
        if (!locale.isEmpty())
            break;
    }
    // gettext's reason: the C locale means "no translation", whatever LANGUAGE says.
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return {};
    const QStringList languages = environment.value(u"LANGUAGE"_s).split(u':', Qt::SkipEmptyParts);
    // With no LANGUAGE the locale itself is tried, e.g. "de_AT.UTF-8".
    return languages.isEmpty() ? QStringList{locale} : languages;
}

QString Translations::load(QTranslator &translator, const QStringList &languages)
{
    for (const QString &language : languages) {
        // language[_territory][.codeset][@modifier]: the table of the territory, else the language's.
        QString name = language.section(u'@', 0, 0).section(u'.', 0, 0);
        // A name with anything but letters, digits and '_' is skipped, so it cannot change the
        // resource path.
        if (!std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; }))
            continue;
        for (;;) {
            const QString table = u":/i18n/kelvane_%1.qm"_s.arg(name);
            if (QFile::exists(table) && translator.load(table))
                return name;
            const qsizetype underscore = name.lastIndexOf(u'_');
            // e.g. "pt_BR" tries kelvane_pt_BR.qm, then kelvane_pt.qm; a name with no '_' or one
            // at its start ends the search.
            if (underscore <= 0)
                break;
            name.truncate(underscore);
        }
    }
    // English is the texts' own language; its table holds the plural forms.
    return translator.load(u":/i18n/kelvane_en.qm"_s) ? u"en"_s : QString();
}

QString Translations::installForUser()
{
    // Parented to the application, so it lives as long as the application whether installed or
    // not.
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString language = load(*translator, requested(QProcessEnvironment::systemEnvironment()));
    if (!language.isEmpty())
        QCoreApplication::installTranslator(translator);
    return language;
}
