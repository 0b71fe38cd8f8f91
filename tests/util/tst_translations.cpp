/*
 * Checks how Translations turns environment variables into an ordered list of requested languages,
 * and how it loads a QTranslator from such a list. requested() gets a QProcessEnvironment built
 * from each row's NAME=value strings and must return the expected list. load() must fill the
 * translator and return the language it settled on. The test then proves the translator's content
 * by installing it and translating one EnvParser message.
 */
#include "common/TestEnvironment.h"
#include "util/Translations.h"

#include <QTranslator>

using namespace Qt::StringLiterals;

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void requested_data();
    void requested();
    void load_data();
    void load();
};

void TestTranslations::requested_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QStringList>("languages");

    QTest::newRow("nothing set") << QStringList{} << QStringList{};
    // The rows set the precedence LC_ALL, then LC_MESSAGES, then LANG, and an empty value counts
    // as unset. LANGUAGE, when it is read, gives a colon-separated list that replaces the locale
    // outright.
    QTest::newRow("LANG") << QStringList{u"LANG=ko_KR.UTF-8"_s} << QStringList{u"ko_KR.UTF-8"_s};
    QTest::newRow("LC_MESSAGES before LANG") << QStringList{u"LANG=ko_KR.UTF-8"_s, u"LC_MESSAGES=en_GB.UTF-8"_s}
                                             << QStringList{u"en_GB.UTF-8"_s};
    QTest::newRow("LC_ALL before both") << QStringList{u"LANG=en_US.UTF-8"_s, u"LC_MESSAGES=en_GB.UTF-8"_s, u"LC_ALL=ko_KR.UTF-8"_s}
                                        << QStringList{u"ko_KR.UTF-8"_s};
    QTest::newRow("empty LC_ALL counts as unset") << QStringList{u"LC_ALL="_s, u"LANG=ko_KR.UTF-8"_s} << QStringList{u"ko_KR.UTF-8"_s};
    // "fr:ko::en" splits at each colon, and the empty item between the two colons is dropped,
    // which leaves three languages in their written order.
    QTest::newRow("LANGUAGE's list in the locale's place")
            << QStringList{u"LANG=en_US.UTF-8"_s, u"LANGUAGE=fr:ko::en"_s} << QStringList{u"fr"_s, u"ko"_s, u"en"_s};
    // LANGUAGE is skipped when the effective locale is plain C or POSIX, even when LC_ALL masks a
    // Korean LANG, or when no locale is set at all. C.UTF-8 does not count as plain C.
    QTest::newRow("LANGUAGE ignored under C") << QStringList{u"LANG=C"_s, u"LANGUAGE=ko"_s} << QStringList{};
    QTest::newRow("LANGUAGE ignored under POSIX")
            << QStringList{u"LC_ALL=POSIX"_s, u"LANG=ko_KR.UTF-8"_s, u"LANGUAGE=ko"_s} << QStringList{};
    QTest::newRow("LANGUAGE ignored with no locale") << QStringList{u"LANGUAGE=ko"_s} << QStringList{};
    QTest::newRow("LANGUAGE read under C.UTF-8") << QStringList{u"LANG=C.UTF-8"_s, u"LANGUAGE=ko"_s} << QStringList{u"ko"_s};
    // "LANGUAGE=:" holds only empty items, so the locale value is used instead.
    QTest::newRow("empty LANGUAGE") << QStringList{u"LANG=ko_KR.UTF-8"_s, u"LANGUAGE=:"_s} << QStringList{u"ko_KR.UTF-8"_s};
}

void TestTranslations::requested()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, languages);
    QProcessEnvironment variables;
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QCOMPARE(Translations::requested(variables), languages);
}

void TestTranslations::load_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("text"); // EnvParser's "not an entry: there is no key before '='"

    const QString korean = u"항목이 아님: '=' 앞에 키가 없습니다"_s;
    const QString english = u"not an entry: there is no key before '='"_s;
    // Territory, codeset and modifier are stripped down to "ko". The first listed language that
    // has a table wins, and English counts as one, so en_US before ko yields "en". No match, or an
    // empty list, falls back to "en".
    QTest::newRow("Korean with territory, codeset, modifier") << QStringList{u"ko_KR.UTF-8@latin"_s} << u"ko"_s << korean;
    QTest::newRow("Korean alone") << QStringList{u"ko"_s} << u"ko"_s << korean;
    QTest::newRow("first language the program has") << QStringList{u"fr_FR"_s, u"ko_KR"_s, u"en"_s} << u"ko"_s << korean;
    QTest::newRow("English before Korean") << QStringList{u"en_US.UTF-8"_s, u"ko"_s} << u"en"_s << english;
    QTest::newRow("none the program has") << QStringList{u"fr_FR.UTF-8"_s, u"C.UTF-8"_s} << u"en"_s << english;
    QTest::newRow("nothing asked") << QStringList{} << u"en"_s << english;
    // Names carrying ".." or a '/' must not reach a table file, so both fall back to English.
    QTest::newRow("no path out of the tables") << QStringList{u"../i18n/kelvane_ko"_s, u"ko/x"_s} << u"en"_s << english;
}

void TestTranslations::load()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, loaded);
    QFETCH(QString, text);
    QTranslator translator;
    QCOMPARE(Translations::load(translator, languages), loaded);
    // Installing the translator shows what it actually holds. For "en" the lookup returns the
    // source text unchanged.
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(QCoreApplication::translate("EnvParser", "not an entry: there is no key before '='"), text);
    // QCoreApplication keeps only a pointer to the translator. It is removed before the local
    // translator is destroyed, so the next row starts clean.
    QCoreApplication::removeTranslator(&translator);
}

KELVANE_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
