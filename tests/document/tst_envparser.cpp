/*
 * Checks the .env parser by turning each parse into short strings with the helpers below (entries
 * with their flags, layout items, sections) and comparing them with table rows. Data-driven slots
 * cover single lines, line endings and layout, section grouping, and values quoted over several
 * lines; multi-line cases must also render back to the exact input. Other slots check that entry
 * and section ids are random and resolve only in their own parse, that entries outlive the source
 * text, and that copies are edited independently. Further slots check that a randomly edited entry
 * list matches a plain list, that loading refuses bad files, and how lines that are not entries
 * are reported, including lines dotenv reads as part of another key's value.
 */
#include "common/TestEnvironment.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// One entry as "key=value" followed by its flags, so a table row reads like the line it came from.
QString describe(const EditableEnvEntry &entry)
{
    // The flags are appended in a fixed order (export, commented, comment, encrypted), so expected
    // strings in the tables must list them in that same order.
    QString text = entry.key + u'=' + entry.value;
    if (entry.isExported)
        text += u" [export]";
    if (entry.isCommentedOut)
        text += u" [commented]";
    if (entry.inlineComment)
        text += u" [comment:"_s + *entry.inlineComment + u']';
    // Only the Encrypted alternative is shown, with its stored ciphertext; any other encryption
    // state adds nothing to the text.
    if (const auto *encrypted = entry.encryption.get<EncryptionState::Encrypted>())
        text += u" [encrypted:"_s + encrypted->ciphertext + u']';
    return text;
}

// The id is left out, so two parses of the same text describe identically even though their ids
// differ.
QStringList describeEntries(const EnvDocument &document)
{
    QStringList lines;
    for (const EditableEnvEntry &entry : document.entries())
        lines << describe(entry);
    return lines;
}

// Layout as "P:text" for preserved lines and "E:n" for the n-th entry.
QStringList describeLayout(const EnvDocument &document)
{
    QStringList items;
    // The entries are fetched once, and each layout item's id is matched against them by position.
    // This lets "E:n" name the entry's place in the list rather than its id.
    const QList<EditableEnvEntry> entries = document.entries();
    for (const EnvDocument::LayoutItem &item : document.layout()) {
        if (const auto *preserved = item.asPreserved()) {
            items << u"P:"_s + preserved->text;
        } else {
            // The index stays -1 if no entry carries the layout item's id, so a dangling reference
            // would show up as "E:-1" and fail the comparison.
            qsizetype index = -1;
            for (qsizetype i = 0; i < entries.size(); ++i) {
                if (entries[i].id == item.asEntry()->id)
                    index = i;
            }
            items << u"E:"_s + QString::number(index);
        }
    }
    return items;
}

// Sections as "title|description|KEY,KEY"; "-" stands for an absent title or description.
QStringList describeSections(const EnvDocument &document)
{
    QStringList sections;
    const QList<EditableEnvEntry> entries = document.entries();
    // Each section's entry ids are mapped back to keys in the section's own order. Ids that match
    // no entry are dropped silently, so a section is judged only by the keys it resolves to.
    for (const EnvSection &section : document.sections()) {
        QStringList keys;
        for (const QUuid &id : section.entryIDs) {
            for (const EditableEnvEntry &entry : entries) {
                if (entry.id == id)
                    keys << entry.key;
            }
        }
        // An empty title or description stays empty rather than "-", so "-" and "" tell an absent
        // header apart from a blank one. For example, "## Title\n#\n#  x " yields "# Title|\nx|…".
        sections << section.headerTitle.value_or(u"-"_s) + u"|"_s + section.headerDescription.value_or(u"-"_s) + u'|'
                            + keys.join(u',');
    }
    return sections;
}

} // namespace

// Each private slot is run by QtTest. A slot with a matching _data slot runs once per row that the
// _data slot adds.
class TestEnvParser : public QObject
{
    Q_OBJECT

private slots:
    void singleLines_data();
    void singleLines();
    void layout_data();
    void layout();
    void sections_data();
    void sections();
    void idsAreFreshAndUnique();
    void encryptionState();
    void multiLineValues_data();
    void multiLineValues();
    void entriesOutliveTheirText();
    void entryListFollowsEdits();
    void load();
    void linesNotTaken();
    void linesInsideAValue();
    void valueOfMegabytesOverLines();
};

void TestEnvParser::singleLines_data()
{
    QTest::addColumn<QString>("line");
    // An empty list also makes singleLines require that the whole input survives as one preserved
    // layout line.
    QTest::addColumn<QStringList>("entries"); // empty: the line is preserved

    auto row = [](const char *name, const QString &line, const QStringList &entries) { QTest::newRow(name) << line << entries; };
    // Values and inline comments.
    row("comment", u"KEY=value # note"_s, {u"KEY=value [comment:note]"_s});
    row("hash inside word", u"KEY=val#ue"_s, {u"KEY=val#ue"_s});
    row("empty comment", u"KEY=value #"_s, {u"KEY=value"_s});
    row("comment trimmed", u"KEY=value \t#\t note \t"_s, {u"KEY=value [comment:note]"_s});
    // A hash that opens the value is value text, not a comment, because no blank comes between the
    // value and the hash; only the blank after '=' is dropped.
    row("hash right after equals", u"KEY= # note"_s, {u"KEY=# note"_s});
    row("quoted hash", u"KEY=\"a # b\" # c"_s, {u"KEY=\"a # b\" [comment:c]"_s});
    row("escaped quote", u"KEY=\"a\\\"b\" # c"_s, {u"KEY=\"a\\\"b\" [comment:c]"_s});
    // Without a closing quote the hash is not protected as quoted text, yet it still is not taken
    // as a comment, so the whole rest of the line is the value.
    row("unterminated quote", u"KEY=\"abc # c"_s, {u"KEY=\"abc # c"_s});
    row("single quotes", u"KEY='a # b' # c"_s, {u"KEY='a # b' [comment:c]"_s});
    row("unterminated single", u"KEY='a # b"_s, {u"KEY='a # b"_s});
    row("quote then text", u"KEY=\"a\"b # c"_s, {u"KEY=\"a\"b [comment:c]"_s});
    row("closing quote last", u"KEY=\"a # b\""_s, {u"KEY=\"a # b\""_s});
    // The backslash escapes the last quote, so the quoted value never closes and " # c" stays
    // inside it.
    row("backslash before end", u"KEY=\"ab\\\" # c"_s, {u"KEY=\"ab\\\" # c"_s});
    row("trailing blanks kept", u"KEY=value  "_s, {u"KEY=value  "_s});
    row("empty value", u"KEY="_s, {u"KEY="_s});
    row("spaces around equals", u"  KEY  =  value"_s, {u"KEY=value"_s});
    // A no-break space counts as the blank before a comment hash, and it is trimmed from the value
    // ("a").
    row("nbsp before hash", u"KEY=a\u00A0# c"_s, {u"KEY=a [comment:c]"_s});
    // A combining mark on the hash makes it a different character for the parser, so no comment
    // starts and the whole text is the value.
    row("hash with combining mark", u"KEY=a #\u0301 c"_s, {u"KEY=a #\u0301 c"_s});
    // A quote carrying a combining mark does not open a quoted value, so the later " # c" is read
    // as a comment.
    row("quote with combining mark", u"KEY=\"\u0301a # c"_s, {u"KEY=\"\u0301a [comment:c]"_s});
    // The quote with a combining mark does not close the value; it runs to the plain quote after
    // "c", and only "# d" is a comment.
    row("closing quote with combining mark", u"KEY=\"a\"\u0301 # c\" # d"_s, {u"KEY=\"a\"\u0301 # c\" [comment:d]"_s});
    row("emoji value", u"KEY=🔑🔑 # c"_s, {u"KEY=🔑🔑 [comment:c]"_s});
    // A backtick quotes like " and ' (dotenv and dotenvx read `s3cr #t` whole).
    row("backticks", u"DB_PASS=`s3cr #t`"_s, {u"DB_PASS=`s3cr #t`"_s});
    row("backticks and comment", u"KEY=`a # b` # c"_s, {u"KEY=`a # b` [comment:c]"_s});
    row("unterminated backtick", u"KEY=`a # b"_s, {u"KEY=`a # b"_s});
    // export.
    row("export", u"export  KEY = value"_s, {u"KEY=value [export]"_s});
    row("export tab", u"export\tKEY=1"_s, {u"KEY=1 [export]"_s});
    // "export" is a prefix only when blanks and a key follow; as a key itself, or glued to one as
    // in exportFOO, it is an ordinary key.
    row("export as key", u"export=1"_s, {u"export=1"_s});
    row("export as key spaced", u"export = 1"_s, {u"export=1"_s});
    row("exportfoo", u"exportFOO=1"_s, {u"exportFOO=1"_s});
    // An export line without '=' assigns nothing, so the line is preserved rather than taken as an
    // entry.
    row("export without equals", u"export KEY"_s, {});
    // Commented-out entries and comments.
    row("commented export", u"# export API_PORT=8080"_s, {u"API_PORT=8080 [export] [commented]"_s});
    row("comment text", u"# Database settings"_s, {});
    // A comment line counts as a commented-out entry when the text after "# " parses as an entry.
    // This is how "Note=x" is taken, while "Database settings" stays a comment.
    row("commented note", u"# Note=x"_s, {u"Note=x [commented]"_s});
    row("commented tight", u"#KEY=v"_s, {u"KEY=v [commented]"_s});
    // Lines starting "##" or "#/" are never read as commented-out entries, even when key=value
    // follows.
    row("double hash", u"## KEY=v"_s, {});
    row("banner", u"#/ KEY=v"_s, {});
    // Keys.
    row("hyphen key", u"MY-KEY=1"_s, {});
    row("digit first", u"1KEY=2"_s, {});
    row("plain words", u"plain words"_s, {});
    row("dotted key", u"a.b_c9=1"_s, {u"a.b_c9=1"_s});
    row("underscore key", u"_=1"_s, {u"_=1"_s});
    row("unicode key", u"Schlüssel_٣=1"_s, {u"Schlüssel_٣=1"_s});
    row("supplementary letter key", u"𝐀𝐁=1"_s, {u"𝐀𝐁=1"_s});
    row("key with space", u"MY KEY=1"_s, {});
    // Encrypted values.
    row("encrypted dq", u"KEY=\"encrypted:abc\""_s, {u"KEY=\"encrypted:abc\" [encrypted:\"encrypted:abc\"]"_s});
    row("encrypted sq", u"KEY='encrypted:abc'"_s, {u"KEY='encrypted:abc' [encrypted:'encrypted:abc']"_s});
    // The prefix alone, with nothing after it, is still taken as encrypted; the ciphertext kept is
    // the value as written, quotes included.
    row("encrypted bare", u"KEY=encrypted:"_s, {u"KEY=encrypted: [encrypted:encrypted:]"_s});
    row("encrypted commented", u"# KEY=encrypted:abc"_s, {u"KEY=encrypted:abc [commented] [encrypted:encrypted:abc]"_s});
    // A quote opened without its matching close, as here or with mixed quote kinds, keeps the
    // value from being treated as encrypted.
    row("encrypted half quoted", u"KEY=\"encrypted:abc"_s, {u"KEY=\"encrypted:abc"_s});
    row("encrypted mixed quotes", u"KEY=\"encrypted:abc'"_s, {u"KEY=\"encrypted:abc'"_s});
    // The prefix match is case sensitive: upper case leaves the value plain.
    row("encrypted uppercase", u"KEY=ENCRYPTED:abc"_s, {u"KEY=ENCRYPTED:abc"_s});
    row("encrypted with comment", u"KEY=encrypted:abc # c"_s, {u"KEY=encrypted:abc [comment:c] [encrypted:encrypted:abc]"_s});
    // The trailing blank stays in both the value and the ciphertext. The two spaces before
    // "[encrypted:" are that blank plus describe's own separator.
    row("encrypted trailing blank", u"KEY=\"encrypted:x\" "_s, {u"KEY=\"encrypted:x\"  [encrypted:\"encrypted:x\" ]"_s});
    // CR LF, a lone CR and LF end lines; VT, NEL and LS do not.
    row("final crlf", u"KEY=value\r\n"_s, {u"KEY=value"_s});
    row("final cr", u"KEY=value\r"_s, {u"KEY=value"_s});
    // A final NEL or LS does not end a line, yet it is trimmed off the value like a blank.
    row("final nel", u"KEY=value\u0085"_s, {u"KEY=value"_s});
    row("final ls", u"KEY=value\u2028"_s, {u"KEY=value"_s});
    row("cr in middle", u"KEY=a\rb"_s, {u"KEY=a"_s});
    row("crlf in middle", u"KEY=a\r\nB=b"_s, {u"KEY=a"_s, u"B=b"_s});
    row("two terminators", u"KEY=a\r\r"_s, {u"KEY=a"_s});
    // A NEL between value characters does not split the line, and the line as a whole is then no
    // entry, so it stays preserved.
    row("nel in middle", u"KEY=a\u0085b"_s, {});
    row("only terminators after equals", u"KEY=\r\n"_s, {u"KEY="_s});
    // A line separator between the key and '=' is skipped like a blank, so the key is still KEY.
    row("terminator before equals", u"KEY\u2028=1"_s, {u"KEY=1"_s});
    row("vertical tab lead", u"\u000BKEY=1"_s, {u"KEY=1"_s});
    // With a leading vertical tab the comment line is preserved as plain text rather than read as
    // a commented-out entry.
    row("vertical tab before hash", u"\u000B# KEY=1"_s, {});
}

void TestEnvParser::singleLines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, entries);
    const EnvDocument document = EnvParser::parse(line);
    QCOMPARE(describeEntries(document), entries);
    // The preserved text must equal the input exactly, line terminators included, so nothing is
    // lost when the line is written back.
    if (entries.isEmpty())
        QCOMPARE(describeLayout(document), QStringList{u"P:"_s + line});
}

void TestEnvParser::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<bool>("hadTrailingNewline");

    // Empty text still yields one empty preserved line; only text ending in a terminator sets
    // hadTrailingNewline.
    QTest::newRow("empty") << QString() << QStringList{u"P:"_s} << false;
    // The final terminator closes the last line and does not open another, so "\n" is one empty
    // line and "\n\n" is two.
    QTest::newRow("one line feed") << u"\n"_s << QStringList{u"P:"_s} << true;
    QTest::newRow("two line feeds") << u"\n\n"_s << QStringList{u"P:"_s, u"P:"_s} << true;
    QTest::newRow("entry lf") << u"A=1\n"_s << QStringList{u"E:0"_s} << true;
    QTest::newRow("entry lf lf") << u"A=1\n\n"_s << QStringList{u"E:0"_s, u"P:"_s} << true;
    QTest::newRow("no final lf") << u"# c\nA=1"_s << QStringList{u"P:# c"_s, u"E:0"_s} << false;
    QTest::newRow("crlf file") << u"A=1\r\nB=2\r\n"_s << QStringList{u"E:0"_s, u"E:1"_s} << true;
    QTest::newRow("crlf then lf") << u"A=1\r\n\n"_s << QStringList{u"E:0"_s, u"P:"_s} << true;
    QTest::newRow("mixed") << u"A=1\nB=2\r\nC=3\n"_s << QStringList{u"E:0"_s, u"E:1"_s, u"E:2"_s} << true;
    QTest::newRow("cr only") << u"# c\rA=1\rB=2"_s << QStringList{u"P:# c"_s, u"E:0"_s, u"E:1"_s} << false;
    QTest::newRow("empty then crlf") << u"EMPTY=\r\nNEXT=''"_s << QStringList{u"E:0"_s, u"E:1"_s} << false;
    QTest::newRow("banner and junk") << u"#/---\nMY-KEY=1\nB=2"_s << QStringList{u"P:#/---"_s, u"P:MY-KEY=1"_s, u"E:0"_s} << false;
    // A leading byte order mark is neither a line of its own nor part of the first key.
    QTest::newRow("bom is not a line") << u"\uFEFFA=1\nB=2\n"_s << QStringList{u"E:0"_s, u"E:1"_s} << true;
    // The quoted value spans three physical lines but takes one layout item, so "X=inside" does
    // not appear as an entry or as preserved text.
    QTest::newRow("multi-line value") << u"CERT=\"-----BEGIN-----\nX=inside\n-----END-----\"\nX=real\n"_s
                                      << QStringList{u"E:0"_s, u"E:1"_s} << true;
}

void TestEnvParser::layout()
{
    QFETCH(QString, text);
    QFETCH(QStringList, layout);
    QFETCH(bool, hadTrailingNewline);
    const EnvDocument document = EnvParser::parse(text);
    QCOMPARE(describeLayout(document), layout);
    QCOMPARE(document.hadTrailingNewline(), hadTrailingNewline);
}

void TestEnvParser::sections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sections");

    // The first comment of a block becomes the title, and later comment lines join the description
    // with "\n". The blank line closes the section, so C starts a section with no header.
    QTest::newRow("title and description") << u"# Title\n# more\n# even more\nA=1\nB=2\n\nC=3\n"_s
                                           << QStringList{u"Title|more\neven more|A,B"_s, u"-|-|C"_s};
    // A comment block followed by a blank line is dropped as a header, so A's section has neither
    // title nor description.
    QTest::newRow("blank line empties the buffer") << u"# Orphan\n\nA=1\n"_s << QStringList{u"-|-|A"_s};
    QTest::newRow("comment after entry closes") << u"A=1\n# Next\nB=2\n"_s << QStringList{u"-|-|A"_s, u"Next|-|B"_s};
    QTest::newRow("banner neither heads nor closes") << u"# T\n#/ banner\nA=1\n#/ banner\nB=2\n"_s << QStringList{u"T|-|A,B"_s};
    QTest::newRow("junk does not split") << u"A=1\nMY-KEY=1\nplain words\nB=2"_s << QStringList{u"-|-|A,B"_s};
    // One leading hash and the surrounding blanks are stripped from each line. "## Title" gives
    // the title "# Title", "#" gives an empty description line and "#  x " gives "x", hence "\nx".
    QTest::newRow("nested hashes") << u"## Title\n#\n#  x \nA=1"_s << QStringList{u"# Title|\nx|A"_s};
    QTest::newRow("commented entry joins") << u"# T\n# A=1\nB=2"_s << QStringList{u"T|-|A,B"_s};
    // A line holding only a space and a tab counts as blank and closes the section just like an
    // empty line.
    QTest::newRow("blank-only line flushes") << u"A=1\n \t\nB=2"_s << QStringList{u"-|-|A"_s, u"-|-|B"_s};
    // Comments with no entry after them produce no section at all.
    QTest::newRow("comments without entries") << u"# a\n# b\n"_s << QStringList{};
    QTest::newRow("duplicate keys stay separate") << u"A=1\nA=2"_s << QStringList{u"-|-|A,A"_s};
}

void TestEnvParser::sections()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sections);
    QCOMPARE(describeSections(EnvParser::parse(text)), sections);
}

void TestEnvParser::idsAreFreshAndUnique()
{
    // This text parses to three entries (A, B, A) in two sections split by the blank line, which
    // gives the 2 * (3 + 2) ids counted below.
    const QString text = u"# T\nA=1\nB=2\n\nA=3\n"_s;
    const EnvDocument first = EnvParser::parse(text);
    const EnvDocument second = EnvParser::parse(text);
    QSet<QUuid> ids;
    for (const EnvDocument *document : {&first, &second}) {
        for (const EditableEnvEntry &entry : document->entries()) {
            // Each id must be a random (version 4) UUID of the DCE variant rather than one derived
            // from content, so equal text in two parses still gets different ids.
            QCOMPARE(entry.id.version(), QUuid::Random);
            QCOMPARE(entry.id.variant(), QUuid::DCE);
            ids.insert(entry.id);
        }
        QCOMPARE(document->sections(), document->sections()); // the same each time it is asked
        for (const EnvSection &section : document->sections())
            ids.insert(section.id);
        // An entry's id leads back to it; a section's, or one past the last entry, to none.
        const EnvSource *source = document->source();
        for (qsizetype index = 0; index < source->spans.size(); ++index)
            QCOMPARE(source->indexOf(source->entryID(index)), index);
        for (const EnvSection &section : document->sections())
            QCOMPARE(source->indexOf(section.id), -1);
        // The id is built from the first entry's id by XOR-ing the span count into data1. indexOf
        // must reject it even though it differs from a real id only there.
        QUuid beyond = source->entryID(0);
        beyond.data1 ^= quint32(source->spans.size());
        QCOMPARE(source->indexOf(beyond), -1);
    }
    QCOMPARE(ids.size(), 2 * (3 + 2));
    // Another parse's ids are not this one's.
    QCOMPARE(first.source()->indexOf(second.source()->entryID(0)), -1);
    // The two parses differ only in ids: the entries read the same once the ids are left out.
    QCOMPARE(describeEntries(first), describeEntries(second));
}

void TestEnvParser::encryptionState()
{
    // The four states built here are Encrypted, EncryptedPending with a new value, Revealed with
    // an old value, and Plain.
    const auto encrypted = EncryptionState::encrypted(u"encrypted:a"_s);
    const auto pending = EncryptionState::encryptedPending(u"encrypted:a"_s, u"new"_s);
    const auto revealed = EncryptionState::revealed(u"encrypted:a"_s, u"old"_s);
    const auto plain = EncryptionState::plain();
    // Encrypted and pending values are masked, while revealed and plain ones are shown.
    QVERIFY(encrypted.isMasked());
    QVERIFY(pending.isMasked());
    QVERIFY(!revealed.isMasked());
    QVERIFY(!plain.isMasked());
    for (const auto &state : {encrypted, pending, revealed})
        QCOMPARE(state.storedCiphertext(), std::optional(u"encrypted:a"_s));
    QCOMPARE(plain.storedCiphertext(), std::nullopt);
    // A default-constructed state compares equal to plain.
    QCOMPARE(plain, EncryptionState());
    QVERIFY(encrypted != EncryptionState::encrypted(u"encrypted:b"_s));
    // Equality takes in the ciphertext and the kind of state, so pending and revealed differ even
    // when built from the same two strings.
    QVERIFY(pending != EncryptionState::revealed(u"encrypted:a"_s, u"new"_s));
}

void TestEnvParser::multiLineValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // A quoted value that closes on a later line is one entry: no line inside it is an entry.
    QTest::newRow("certificate") << u"CERT=\"-----BEGIN-----\nX=inside\n-----END-----\"\nX=real\n"_s
                                 << QStringList{u"CERT=\"-----BEGIN-----\nX=inside\n-----END-----\""_s, u"X=real"_s};
    QTest::newRow("single quotes crlf") << u"A='one\r\ntwo' # c\r\nB=2"_s << QStringList{u"A='one\r\ntwo' [comment:c]"_s, u"B=2"_s};
    QTest::newRow("backticks") << u"A=`x\ny`\n"_s << QStringList{u"A=`x\ny`"_s};
    QTest::newRow("escaped quote inside") << u"A=\"a\\\"\nb\"\n"_s << QStringList{u"A=\"a\\\"\nb\""_s};
    // Text after the closing quote that is not a comment: dotenv then reads one line only.
    QTest::newRow("text after closing") << u"A=\"x\nB=\"y\"\n"_s << QStringList{u"A=\"x"_s, u"B=\"y\""_s};
    QTest::newRow("never closed") << u"A=\"x\nB=2\n"_s << QStringList{u"A=\"x"_s, u"B=2"_s};
    // A commented-out entry never runs over lines, so the `y"` line after it stays a preserved
    // line.
    QTest::newRow("commented out stays one line") << u"# A=\"x\ny\"\n"_s << QStringList{u"A=\"x [commented]"_s};
    // The quote on A's line closes there, so only B's line holds a quote left open.
    QTest::newRow("closed on its own line") << u"A=\"x\" y\nB=\"\n"_s << QStringList{u"A=\"x\" y"_s, u"B=\""_s};
    // A value dotenv reads over several lines from a line that is no entry here: the lines after
    // its first are part of it, so no entry either (an edit there would change that value).
    QTest::newRow("inside another key's value") << u"A=1\nMY-K=\"start\nB=2\n# C=3\nend\"\nD=4\n"_s << QStringList{u"A=1"_s, u"D=4"_s};
    QTest::newRow("inside a value, crlf") << u"MY-K='start\r\nB=2\r\nend'\r\nD=4"_s << QStringList{u"D=4"_s};
    QTest::newRow("colon form") << u"CERT: \"-----BEGIN\nTOKEN=abc\n-----END\"\nX=1\n"_s << QStringList{u"X=1"_s};
    // A key starting with a digit is no entry here, yet its backtick value still swallows B=2 as
    // dotenv reads it.
    QTest::newRow("digit key") << u"1X=`y\nB=2\n`\nC=3"_s << QStringList{u"C=3"_s};
    // An entry whose value dotenv reads on over later lines is none either.
    QTest::newRow("quote on the next line") << u"A=\n\"x\nB=1\n\"\nC=2\n"_s << QStringList{u"C=2"_s};
    // The doubled backslash is one escaped backslash, so the quote after it closes the value;
    // dotenv then reads on to the later quote, so neither A nor B is taken.
    QTest::newRow("backslash before the quote") << u"A=\"x\\\\\"\nB=1\n\"\nC=2\n"_s << QStringList{u"C=2"_s};
    QTest::newRow("quote in a line that runs on nowhere") << u"MY-K=\"start\nB=2\n"_s << QStringList{u"B=2"_s};
}

void TestEnvParser::multiLineValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    const EnvDocument document = EnvParser::parse(text);
    QCOMPARE(describeEntries(document), entries);
    // Rendering an unedited parse must give back the input character for character, including
    // lines held inside a quoted value.
    QCOMPARE(EnvRenderer::render(document), text);
}

void TestEnvParser::entriesOutliveTheirText()
{
    QString text = u"# c\nA=first # note\nB=second\n"_s;
    const EnvDocument document = EnvParser::parse(text);
    // The source string is overwritten and then cleared, so the comparison below shows the entries
    // still read their own text afterwards.
    text.fill(u'x');
    text.clear();
    QCOMPARE(describeEntries(document), (QStringList{u"A=first [comment:note]"_s, u"B=second"_s}));

    // Copies share the parse; edited entries belong to the copy that set them.
    EnvDocument copy = document;
    QList<EditableEnvEntry> edited = copy.entries();
    edited[0].value = u"changed"_s;
    copy.setEntries(edited);
    QCOMPARE(document.entries()[0].value, u"first"_s);
    QCOMPARE(copy.entries()[0].value, u"changed"_s);
    // The edited entry keeps the id it was parsed with, which is what ties it back to index 0 of
    // the parse.
    QCOMPARE(copy.entries()[0].id, document.parsedEntryID(0));
}

// The entry list keeps unchanged rows as references into the parse: after any run of edits it
// must read, and render, exactly as the plain list of the same entries does.
void TestEnvParser::entryListFollowsEdits()
{
    QByteArray text = "# Title\nexport A=1 # one\n";
    for (int i = 0; i < 200; ++i)
        text += "K" + QByteArray::number(i) + "='v " + QByteArray::number(i) + "'\r\n" + (i % 7 ? "" : "# between\n");
    const EnvDocument document = EnvParser::parseValidUtf8(text);
    // A fixed seed makes every run perform the same edits, so a failure can be replayed.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 40; ++round) {
        EntryList list = document.entryList();
        QList<EditableEnvEntry> expected = document.entries();
        for (int step = 0; step < 150; ++step) {
            // The bound is clamped to at least 1 because bounded needs a positive range; on an
            // empty list the row is 0 and the switch forces an insert.
            const qsizetype row = random.bounded(qMax<qsizetype>(expected.size(), 1));
            EditableEnvEntry entry = EditableEnvEntry::blank();
            entry.key = u"NEW%1"_s.arg(step);
            entry.value = u"x"_s;
            // Cases 2 and 3 both remove, so removals are twice as likely as each other edit and a
            // list starting near 201 entries also reaches small and empty sizes in 150 steps.
            switch (expected.isEmpty() ? 1 : random.bounded(4)) {
            case 0: // an edit keeps the id
                entry.id = expected[row].id;
                list.replace(row, entry);
                expected[row] = entry;
                break;
            case 1:
                list.insert(expected.isEmpty() ? 0 : row, entry);
                expected.insert(expected.isEmpty() ? 0 : row, entry);
                break;
            default:
                list.removeAt(row);
                expected.removeAt(row);
            }
        }
        QCOMPARE(list.size(), expected.size());
        QVERIFY(list.toList() == expected);
        EntryList rebuilt;
        for (qsizetype row = 0; row < list.size(); ++row) {
            QCOMPARE(list.idAt(row), expected[row].id);
            // A row is held as its own entry exactly when it is not a reference into the parse;
            // each row has one of the two forms, never both.
            QCOMPARE(list.heldAt(row) == nullptr, list.parsedIndexAt(row) >= 0);
            if (list.parsedIndexAt(row) >= 0)
                QCOMPARE(document.parsedEntryID(list.parsedIndexAt(row)), expected[row].id);
            // Copying row by row must reproduce the same mix of parse references and held entries,
            // not just equal values.
            rebuilt.appendRowOf(list, row);
        }
        QVERIFY(rebuilt == list);
        // The renderer is given the parse and each list, and the two byte outputs must match, so a
        // reference row renders exactly like its plain copy.
        QCOMPARE(EnvRenderer::renderUtf8(document, list), EnvRenderer::renderUtf8(document, EntryList(expected)));
    }
}

void TestEnvParser::load()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString good = dir.filePath(u".env"_s);
    // The value is UTF-8 for "été" and must decode to it.
    QVERIFY(FileIO::writeAtomically(good, "# Title\nA=\xc3\xa9t\xc3\xa9\n"));
    const Result<EnvDocument> document = EnvParser::load(good);
    QVERIFY(document.ok());
    QCOMPARE(describeEntries(document.value()), QStringList{u"A=été"_s});

    const QString latin1 = dir.filePath(u".env.latin1"_s);
    QVERIFY(FileIO::writeAtomically(latin1, "A=\xe9t\xe9\n"));
    // Bytes that are not valid UTF-8 are refused with EILSEQ instead of being decoded loosely.
    QCOMPARE(EnvParser::load(latin1).error().code, EILSEQ);
    QCOMPARE(EnvParser::load(dir.filePath(u"missing"_s)).error().code, ENOENT);
    // A directory path gives EISDIR rather than an empty document.
    QCOMPARE(EnvParser::load(dir.path()).error().code, EISDIR);

    // A file beyond the limit is refused before it is read, with a message that says why.
    const QString huge = dir.filePath(u".env.huge"_s);
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Resizing sets the size one byte over the limit without writing any data, so the refusal can
    // come only from the size.
    QVERIFY(file.resize(EnvParser::maximumFileSize + 1));
    file.close();
    const IoError tooLarge = EnvParser::load(huge).error();
    QCOMPARE(tooLarge.code, EFBIG);
    // The message must name the limit as "64 MiB"; on failure the full description is printed.
    QVERIFY2(tooLarge.description.contains(u"64 MiB"_s), qPrintable(tooLarge.description));
}

KELVANE_TEST_MAIN(TestEnvParser)
// Lines the parser does not take are found with the reason, by line number; the lines of a
// quoted value that spans several, comments, blanks and entries are not.
void TestEnvParser::linesNotTaken()
{
    const QByteArray text = "# Header\r\nA=1\r\nMY-KEY=1\r\n=novalue\r\n\r\njust text\r\n1KEY=x\r\nMY KEY=2\r\n"
                            "Q=\"multi\r\nNOT-A-KEY=inside\r\n\"\r\n# X-Y=commented\r\nexport B.C=3\r\nLAST-ONE=9";
    const EnvDocument document = EnvParser::parseValidUtf8(text);
    // The second argument caps how many lines are kept; 100 is enough to keep all six here.
    const EnvParser::LinesNotTaken found = EnvParser::linesNotTaken(*document.source(), 100);
    QStringList seen;
    for (const EnvParser::LineNotTaken &line : found.lines)
        seen << u"%1 %2 | %3"_s.arg(line.lineNumber).arg(line.text, line.reason);
    QCOMPARE(seen, (QStringList{
                           u"3 MY-KEY=1 | not an entry: a key may not contain '-'"_s,
                           u"4 =novalue | not an entry: there is no key before '='"_s,
                           u"6 just text | not an entry: there is no '=' after the key"_s,
                           u"7 1KEY=x | not an entry: a key may not start with a digit"_s,
                           u"8 MY KEY=2 | not an entry: a key may not contain a space"_s,
                           u"14 LAST-ONE=9 | not an entry: a key may not contain '-'"_s,
                   }));
    QCOMPARE(found.total, 6);
    // Only the first are kept; all are counted.
    const EnvParser::LinesNotTaken first = EnvParser::linesNotTaken(*document.source(), 2);
    QCOMPARE(first.lines.size(), 2);
    QCOMPARE(first.total, 6);
}

void TestEnvParser::linesInsideAValue()
{
    // Shown with the value they are part of, found by key for `set` and `fill`.
    const EnvDocument document = EnvParser::parse(u"A=1\nMY-K=\"start\nB=2\n# C=3\nend\"\nB=real\nCERT: \"\nD=x\n\"\n"_s);
    QCOMPARE(describeEntries(document), (QStringList{u"A=1"_s, u"B=real"_s}));
    QStringList seen;
    for (const EnvParser::LineNotTaken &line : EnvParser::linesNotTaken(*document.source(), 100).lines)
        seen << u"%1 %2 | %3"_s.arg(line.lineNumber).arg(line.text, line.reason);
    QCOMPARE(seen, (QStringList{
                           u"2 MY-K=\"start | not an entry: a key may not contain '-'"_s,
                           u"3 B=2 | not an entry: dotenv reads this line as part of the value of MY-K, which begins on line 2"_s,
                           u"4 # C=3 | not an entry: dotenv reads this line as part of the value of MY-K, which begins on line 2"_s,
                           u"5 end\" | not an entry: there is no '=' after the key"_s,
                           u"7 CERT: \" | not an entry: there is no '=' after the key"_s,
                           u"8 D=x | not an entry: dotenv reads this line as part of the value of CERT, which begins on line 7"_s,
                           u"9 \" | not an entry: there is no '=' after the key"_s,
                   }));
    const std::optional<EnvParser::AssignmentInValue> d = EnvParser::assignmentInValue(*document.source(), u"D");
    QVERIFY(d);
    QCOMPARE(d->lineNumber, 8);
    QCOMPARE(d->valueKey, u"CERT"_s);
    QCOMPARE(d->valueLineNumber, 7);
    QCOMPARE(EnvParser::assignmentInValue(*document.source(), u"B")->lineNumber, 3);
    QVERIFY(!EnvParser::assignmentInValue(*document.source(), u"C")); // commented out: assigns nothing
    QVERIFY(!EnvParser::assignmentInValue(*document.source(), u"A"));
}

void TestEnvParser::valueOfMegabytesOverLines()
{
    // A certificate of megabytes in dotenv's MY-K="..." form is read whole, as dotenv reads it:
    // the line inside it is no entry, the one after it is.
    QByteArray text = "MY-K=\"-----BEGIN\n";
    for (int i = 0; i < 40000; ++i)
        text += QByteArray(64, 'Q') + '\n';
    text += "B=2\n-----END\"\nA=1\n";
    const EnvDocument document = EnvParser::parseValidUtf8(text);
    QCOMPARE(describeEntries(document), QStringList{u"A=1"_s});
    QCOMPARE(EnvParser::assignmentInValue(*document.source(), u"B")->lineNumber, 40002);
    const QHash<QString, QString> read = DotenvReading::parse(QString::fromUtf8(text));
    QCOMPARE(read.keys().size(), 2);
    // The value is "-----BEGIN\n" (11), 40000 lines of 64 + 1 characters, "B=2\n" (4) and
    // "-----END" (8), which makes 2600023 characters.
    QCOMPARE(read.value(u"MY-K"_s).size(), qsizetype(11 + 40000 * 65 + 4 + 8));
    QCOMPARE(read.value(u"A"_s), u"1"_s);
}

#include "tst_envparser.moc"
