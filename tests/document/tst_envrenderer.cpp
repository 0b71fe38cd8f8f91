/*
 * Checks how EnvRenderer turns a parsed EnvDocument and a list of EditableEnvEntry rows back into
 * text. Untouched lines come back byte for byte, edited or added rows take a canonical shape, and
 * deleted or keyless rows lose only their own line. Most slots parse a text with EnvParser, edit a
 * copy of document.entries(), and compare render() or renderedLine() with the expected text.
 * readBackProblem and writtenValueText decide whether and how a value can be written so that it
 * reads back exactly. withBlankValues, withMaskedValues, storedCiphertext and write cover
 * blanking, masking, encrypted values and the file on disk.
 */
#include "common/TestEnvironment.h"
#include "document/DotenvReading.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Builds a fresh entry from blank() with only key and value set, the shape of a row added in the
// form.
EditableEnvEntry row(const QString &key, const QString &value)
{
    EditableEnvEntry entry = EditableEnvEntry::blank();
    entry.key = key;
    entry.value = value;
    return entry;
}

} // namespace

class TestEnvRenderer : public QObject
{
    Q_OBJECT

private slots:
    void maskedValues_data();
    void maskedValues();
    void privateKeysMasked_data();
    void privateKeysMasked();
    void renderedLine_data();
    void renderedLine();
    void roundTrip_data();
    void roundTrip();
    void addedRows_data();
    void addedRows();
    void deletedAndKeylessRows();
    void layoutOutOfOrder();
    void withBlankValues();
    void editingOneEntryChangesOneLine();
    void readBackProblem_data();
    void readBackProblem();
    void readBackProblemInItsFile();
    void referencesKeptUnlessEdited();
    void storedCiphertext_data();
    void storedCiphertext();
    void write();
};

// Each row pairs one line with the canonical line renderedLine gives. The canonical shape has one
// blank after export and none around '=', two blanks before an inline comment and one after its
// '#', and '# ' before a commented-out entry; an empty comment is dropped.
void TestEnvRenderer::renderedLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("rendered");

    QTest::newRow("canonical spacing") << u"export   KEY = v   # c"_s << u"export KEY=v  # c"_s;
    QTest::newRow("commented tight") << u"#KEY=v"_s << u"# KEY=v"_s;
    QTest::newRow("commented export") << u"  #  export A=1 #  note  "_s << u"# export A=1  # note"_s;
    QTest::newRow("quoted unchanged") << u"KEY=\"quoted value\""_s << u"KEY=\"quoted value\""_s;
    QTest::newRow("export spaced") << u"export  KEY = v"_s << u"export KEY=v"_s;
    // Kelvane reads "v  "; in quotes, dotenv does too.
    QTest::newRow("trailing blanks kept") << u"KEY=v  "_s << u"KEY='v  '"_s;
    QTest::newRow("empty comment dropped") << u"KEY=v #"_s << u"KEY=v"_s;
    // The quoted encrypted value keeps its quotes, and only the spacing before the comment
    // changes.
    QTest::newRow("encrypted") << u"KEY='encrypted:abc' # c"_s << u"KEY='encrypted:abc'  # c"_s;
}

void TestEnvRenderer::renderedLine()
{
    QFETCH(QString, line);
    QFETCH(QString, rendered);
    const EnvDocument document = EnvParser::parse(line);
    QCOMPARE(document.entryCount(), 1);
    QCOMPARE(EnvRenderer::renderedLine(document.entries().first()), rendered);
    // Untouched, the line stays as it was written; edited, it takes the canonical shape.
    QCOMPARE(EnvRenderer::render(document), line);
    QList<EditableEnvEntry> entries = document.entries();
    // Toggling isExported twice leaves the entry as it was parsed, and render still gives the line
    // as written, so a change undone does not count as a change.
    entries[0].isExported = !entries[0].isExported;
    entries[0].isExported = !entries[0].isExported;
    QCOMPARE(EnvRenderer::render(document, entries), line); // changed back: still as written
    // A real change, the key renamed, makes the whole output the canonical line.
    entries[0].key += u"_2"_s;
    QCOMPARE(EnvRenderer::render(document, entries), EnvRenderer::renderedLine(entries[0]));
}

// These texts must render exactly as they came: banners, free text, a no-break space line, a
// commented entry, mixed and lone CR line endings, byte-order marks alone or inside lines, a
// backtick value and a line separator. Rows are named by the UTF-8 hex of the text, because the
// texts hold control and non-ASCII characters.
void TestEnvRenderer::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rendered");

    const QString verbatim = u"#/------ banner ------/\n# Title\n#   Description  \n\nA=1\nMY-KEY=x\n\tplain words \n"_s
                             u"\u00A0\n# B=2\nC=\"a # b\"  # note\n"_s;
    QTest::newRow("everything but entries verbatim") << verbatim << verbatim;
    // An empty QString renders as an empty QString.
    QTest::newRow("empty") << QString() << QString();
    // Every text comes back byte for byte, whatever its line endings, spacing and quoting.
    for (const QString &text :
         {u"\n"_s, u"\n\n"_s, u"A=1\n# c"_s, u"# c\r\nA=1\r\nB=2\r\n"_s, u"A=1\rB=2\r"_s, u"A=1\r\nB=2\n\rC=3"_s,
          u"EMPTY=\r\nNEXT=''"_s, u"\uFEFFA=1\n"_s, u"\uFEFF"_s, u"export  A = 1\n#B=2\nB=2\t#\tc\n"_s, u"CERT=\"a\r\nb\"  # c\r\n"_s,
          u"DB_PASS=`s3cr #t`\n"_s, u"A=x\u2028\n"_s, u"A=\uFEFFx # \uFEFFc\n\uFEFF# line\n\uFEFF\uFEFF2\n"_s})
        QTest::addRow("verbatim %s", text.toUtf8().toHex().constData()) << text << text;
}

void TestEnvRenderer::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, rendered);
    const EnvDocument document = EnvParser::parse(text);
    QCOMPARE(EnvRenderer::render(document), rendered);
    // Passing the document's own entries makes render read and compare each one, and find every
    // entry unchanged.
    QCOMPARE(EnvRenderer::render(document, document.entries()), rendered); // each entry read and compared
    // The parse's own rows, unchanged, and a keyless one (as the form keeps one at the end): the
    // text as it was read, not a copy.
    EntryList rows = document.entryList();
    // The blank row has no key, so it is skipped, as deletedAndKeylessRows also shows.
    rows.append(EditableEnvEntry::blank());
    const QByteArray utf8 = EnvRenderer::renderUtf8(document, rows);
    QCOMPARE(utf8, rendered.toUtf8());
    // Equal constData pointers show that renderUtf8 hands back the source's own byte array when
    // nothing changed, rather than building new bytes.
    QCOMPARE(utf8.constData(), document.source()->text.constData());
}

// Added rows follow the file's line endings: CR LF after a CR LF file. In the cr file, D=2 ends
// with a lone CR even though the line before it ends in CR LF. A file with no final newline gets
// "\n" before the new row but none after it, with or without a byte-order mark.
void TestEnvRenderer::addedRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("added"); // "KEY=value" per new row
    QTest::addColumn<QString>("rendered");

    // After an entry no title holds, new rows simply follow it; after a titled section, a comment
    // or other lines, one blank line keeps them out of that section. An empty file takes them as
    // its lines, each ended.
    QTest::newRow("one row") << u"A=1\n"_s << QStringList{u"B=2"_s} << u"A=1\nB=2\n"_s;
    QTest::newRow("two rows") << u"A=1\n"_s << QStringList{u"B=2"_s, u"C=3"_s} << u"A=1\nB=2\nC=3\n"_s;
    QTest::newRow("after a titled section") << u"# Title\nA=1\n"_s << QStringList{u"B=2"_s, u"C=3"_s}
                                            << u"# Title\nA=1\n\nB=2\nC=3\n"_s;
    QTest::newRow("after a comment") << u"A=1\n# note\n"_s << QStringList{u"B=2"_s} << u"A=1\n# note\n\nB=2\n"_s;
    QTest::newRow("after a blank line") << u"# Title\nA=1\n\n"_s << QStringList{u"B=2"_s} << u"# Title\nA=1\n\nB=2\n"_s;
    QTest::newRow("empty file") << QString() << QStringList{u"B=2"_s} << u"B=2\n"_s;
    QTest::newRow("empty file, two rows") << QString() << QStringList{u"B=2"_s, u"C=3"_s} << u"B=2\nC=3\n"_s;
    // A keyless row is skipped among added rows too.
    QTest::newRow("keyless row skipped") << u"A=1\n"_s << QStringList{u"=x"_s, u"B=2"_s} << u"A=1\nB=2\n"_s;
    // The leading blank and tab and the trailing line separator are trimmed from the key.
    QTest::newRow("key trimmed") << u"A=1"_s << QStringList{u" \tB\u2028=2"_s} << u"A=1\nB=2"_s;
    QTest::newRow("crlf file") << u"A=1\r\n"_s << QStringList{u"B=2"_s} << u"A=1\r\nB=2\r\n"_s;
    QTest::newRow("cr file") << u"A=1\rB=1\rC=1\r\n"_s << QStringList{u"D=2"_s} << u"A=1\rB=1\rC=1\r\nD=2\r"_s;
    QTest::newRow("bom") << u"\uFEFFA=1"_s << QStringList{u"B=2"_s} << u"\uFEFFA=1\nB=2"_s;
}

void TestEnvRenderer::addedRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, added);
    QFETCH(QString, rendered);
    const EnvDocument document = EnvParser::parse(text);
    QList<EditableEnvEntry> entries = document.entries();
    for (const QString &line : added) {
        // Each line is split at its last '=', so "=x" gives an empty key and the value never holds
        // an '='.
        const qsizetype equals = line.lastIndexOf(u'=');
        entries.append(row(line.first(equals), line.sliced(equals + 1)));
    }
    QCOMPARE(EnvRenderer::render(document, entries), rendered);
}

void TestEnvRenderer::deletedAndKeylessRows()
{
    const EnvDocument document = EnvParser::parse(u"# about A\nA=1\n# about B\nB=2\nC=3\n"_s);
    QList<EditableEnvEntry> entries = document.entries();

    // Deleting removes the entry's line only; the comment above it stays.
    QList<EditableEnvEntry> withoutA = entries;
    withoutA.removeFirst();
    QCOMPARE(EnvRenderer::render(document, withoutA), u"# about A\n# about B\nB=2\nC=3\n"_s);

    // A row whose key was cleared is not written, wherever it is.
    entries[1].key = u" \t"_s;
    QCOMPARE(EnvRenderer::render(document, entries), u"# about A\nA=1\n# about B\nC=3\n"_s);
    // renderedLine gives an empty string for such a row, not a line with an empty key.
    QCOMPARE(EnvRenderer::renderedLine(entries[1]), QString());

    // Deleting everything leaves the preserved lines.
    QCOMPARE(EnvRenderer::render(document, QList<EditableEnvEntry>{}), u"# about A\n# about B\n"_s);

    // Each line keeps its own ending; the last line keeps the file's final state.
    const EnvDocument mixed = EnvParser::parse(u"A=1\r\nB=2\nC=3"_s);
    QList<EditableEnvEntry> rows = mixed.entries();
    // Dropping B keeps A's CR LF and C's missing final ending. Dropping C makes B's line the last,
    // and it takes the file's missing final ending instead of its own "\n".
    QCOMPARE(EnvRenderer::render(mixed, QList{rows[0], rows[2]}), u"A=1\r\nC=3"_s);
    QCOMPARE(EnvRenderer::render(mixed, QList{rows[0], rows[1]}), u"A=1\r\nB=2"_s);
}

void TestEnvRenderer::layoutOutOfOrder()
{
    EnvDocument document = EnvParser::parse(u"A=1\nB=2\nC=3"_s);
    QList<EditableEnvEntry> entries = document.entries();
    std::swap(entries[0], entries[2]); // entries C, B, A; layout A, B, C
    document.setEntries(entries);
    // Lines keep the file's order whatever order the entries come in, because each entry is
    // matched back to its own line.
    QCOMPARE(EnvRenderer::render(document), u"A=1\nB=2\nC=3"_s);
    entries[0].value = u"30"_s;
    document.setEntries(entries);
    // Only C's line changes, even though C now comes first among the entries.
    QCOMPARE(EnvRenderer::render(document), u"A=1\nB=2\nC=30"_s);
}

void TestEnvRenderer::withBlankValues()
{
    // Values go, and so does whatever follows the "=" of a line other tools may read as an entry
    // (a key with a digit first or a hyphen); a multi-line value goes whole.
    const QString text =
            u"#/ banner\r\n# T\r\nexport A=secret # c\r\n# B=\"encrypted:x\"\r\n2FA_SECRET=abc\r\n"_s
            u"API-KEY = abc # x\r\nCERT=\"-----BEGIN\r\nsecret\r\n-----END\"\r\nloose words\r\n\r\n"_s
            u"# MY-TOKEN=sk_live_1\r\n#2FA=JBSW\r\n# set a = b to enable\r\nMY-KEY=\"-----BEGIN\r\nxyz==\r\n-----END\"\r\n"_s
            u"QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\nLAST=1"_s;
    // Keys, export, comment markers, spacing before '=' and line endings stay. Values, inline
    // comments and the continuation lines of multi-line values are removed.
    const EnvDocument blank = EnvRenderer::withBlankValues(EnvParser::parse(text));
    // Lines that are neither entries, comments nor blank go whole (a base64 line included).
    QCOMPARE(EnvRenderer::render(blank), u"#/ banner\r\n# T\r\nexport A=\r\n# B=\r\n2FA_SECRET=\r\nAPI-KEY =\r\nCERT=\r\n\r\n"_s
                                         u"# MY-TOKEN=\r\n#2FA=\r\n# set a = b to enable\r\nMY-KEY=\r\nLAST="_s);
    // Each entry left holds no value, a plain encryption state and no inline comment, so no old
    // value survives in the document either.
    for (const EditableEnvEntry &entry : blank.entries()) {
        QCOMPARE(entry.value, QString());
        QCOMPARE(entry.encryption, EncryptionState::plain());
        QCOMPARE(entry.inlineComment, std::nullopt);
    }
}

void TestEnvRenderer::editingOneEntryChangesOneLine()
{
    QString text;
    // There are 200 lines in two forms. Each third line has blanks around '=', a tab-padded
    // comment and CR LF; the others use export with a doubled blank and single quotes.
    for (int i = 0; i < 200; ++i)
        text += i % 3 == 0 ? u"KEY_%1 = value %1\t#\tnote\r\n"_s.arg(i) : u"export  KEY_%1='v %1'\n"_s.arg(i);
    const EnvDocument document = EnvParser::parse(text);
    QList<EditableEnvEntry> entries = document.entries();
    entries[99].value = u"changed"_s;
    // Splitting on '\n' leaves the '\r' on the CR LF lines, so the comparison also covers line
    // endings.
    const QStringList before = text.split(u'\n');
    const QStringList after = EnvRenderer::render(document, entries).split(u'\n');
    QCOMPARE(after.size(), before.size());
    QStringList changed;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            changed << after[i];
    }
    // 99 % 3 == 0, so entry 99 is a spaced, commented CR LF line. It alone changes, to the
    // canonical spacing, keeping its note and its '\r'.
    QCOMPARE(changed, QStringList{u"KEY_99=changed  # note\r"_s});
}

// There are three kinds of row: values written as typed (same), values put in the first quotes
// that keep them exactly (quoted), and refusals whose message must contain problem.
void TestEnvRenderer::readBackProblem_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("comment"); // the entry's inline comment
    QTest::addColumn<QString>("written"); // the value text in the file; empty: refused
    QTest::addColumn<QString>("problem"); // a part of the refusal

    // These values are already read back exactly, including those already in quotes, so they are
    // written as typed.
    const auto same = [](const QString &value) {
        QTest::addRow("%s", qPrintable(value)) << u"A"_s << value << QString() << value << QString();
    };
    for (const QString &value : {u"value with spaces"_s, u"'pass #word'"_s, u"\"x\nB=evil\""_s, u"\"a\\nb\""_s, u"a\\nb"_s, u"x=y"_s,
                                 u"\"a\"b\""_s, u"a\\'b"_s})
        same(value);
    QTest::newRow("empty") << u"A"_s << QString() << QString() << u""_s << QString();
    // A keyless row reports no problem even with a line break in its value, since it is never
    // written.
    QTest::newRow("keyless row") << QString() << u"x\ny"_s << QString() << QString() << QString();
    // What dotenv would read differently goes in the first quotes that carry it exactly.
    const auto quoted = [](const char *name, const QString &value, const QString &written, const QString &comment = {}) {
        QTest::newRow(name) << u"A"_s << value << comment << written << QString();
    };
    quoted("line break", u"x\nB=evil"_s, u"'x\nB=evil'"_s);
    quoted("hash after blank", u"pass #word"_s, u"'pass #word'"_s);
    quoted("hash in a word", u"pass#123"_s, u"'pass#123'"_s);
    quoted("hash first", u"#x"_s, u"'#x'"_s);
    quoted("leading blank", u" x"_s, u"' x'"_s);
    quoted("trailing blanks", u"abc   "_s, u"'abc   '"_s);
    quoted("trailing tab", u"abc\t"_s, u"'abc\t'"_s);
    quoted("trailing blank, commented", u"x "_s, u"'x '"_s, u"c"_s);
    quoted("quote then text", u"\"a\"#b"_s, u"'\"a\"#b'"_s);
    quoted("open quote", u"\"abc"_s, u"'\"abc'"_s);
    // A value holding a single quote goes in double quotes; one holding both quote kinds goes in
    // backticks.
    quoted("single quote and hash", u"it's #1"_s, u"\"it's #1\""_s);
    quoted("single and double quote, hash", u"it's \"#1\""_s, u"`it's \"#1\"`"_s);
    quoted("quoted value, hash after it", u"'a'#b'"_s, u"\"a'#b\""_s);
    // A value means its text to dotenvx too: it replaces references and runs commands except in
    // single quotes, and reads escapes of its own.
    quoted("reference", u"$HOME/é✓"_s, u"'$HOME/é✓'"_s);
    quoted("lone dollar", u"5$"_s, u"'5$'"_s);
    quoted("dollar in a word", u"Pa$sw0rd!"_s, u"'Pa$sw0rd!'"_s);
    quoted("command", u"$(echo pwned)"_s, u"'$(echo pwned)'"_s);
    quoted("braced reference", u"${X}"_s, u"'${X}'"_s);
    quoted("reference typed in double quotes", u"\"a${X}\""_s, u"'a${X}'"_s);
    quoted("escaped dollar", u"a\\$b"_s, u"'a\\$b'"_s);
    quoted("backtick", u"a`b"_s, u"'a`b'"_s);
    quoted("dollar and single quote", u"it's $HOME"_s, u"'it's $HOME'"_s);
    quoted("dollar and line break", u"a\n$HOME"_s, u"'a\n$HOME'"_s);
    // Here a lone '$' followed by a blank still fits in double quotes. With $HOME next to a single
    // quote and a '#', the refused rows below show that no quotes serve.
    quoted("lone dollar, single quote and hash", u"it's 5$ #1"_s, u"\"it's 5$ #1\""_s);
    quoted("tab escape typed in double quotes", u"\"a\\tb\""_s, u"'a\\tb'"_s);
    quoted("escaped single quote, hash", u"a\\'b #1"_s, u"\"a\\'b #1\""_s);
    const auto refused = [](const char *name, const QString &value, const QString &problem) {
        QTest::newRow(name) << u"A"_s << value << QString() << QString() << problem;
    };
    refused("every quote and a hash", u"'\"`#"_s, u"No quotes keep it exactly"_s);
    refused("carriage return", u"a\rb"_s, u"carriage return"_s);
    refused("dollar, single quote and hash", u"it's $HOME #1"_s, u"Only single quotes"_s);
    refused("dollar, single quote and line break", u"it's\n$HOME"_s, u"Only single quotes"_s);
    refused("command, single quote and hash", u"it's $(id) #"_s, u"Only single quotes"_s);
    // Keys that start with a digit, '#', a blank or a non-ASCII letter, or that hold '=', a break,
    // '-' or é, are all refused with the same message.
    for (const QString &key : {u"a b"_s, u"#X"_s, u" A"_s, u"A=B"_s, u"A\nC"_s, u"1A"_s, u"MY-KEY"_s, u"É"_s, u"KEY_é"_s})
        QTest::addRow("key %s", qPrintable(key)) << key << u"x"_s << QString() << QString() << u"A key starts with"_s;
}

void TestEnvRenderer::readBackProblem()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, comment);
    QFETCH(QString, written);
    QFETCH(QString, problem);
    EditableEnvEntry entry = row(key, value);
    if (!comment.isEmpty())
        entry.inlineComment = comment;
    // This overload judges the entry alone, without the lines around it.
    const std::optional<QString> message = EnvRenderer::readBackProblem(entry);
    if (problem.isEmpty()) {
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        if (key.isEmpty())
            return;
        // writtenValueText gives the value text as it goes into the file, quotes included.
        QCOMPARE(EnvRenderer::writtenValueText(entry), written);
        // And it does: as an entry of a file, between two others.
        const EnvDocument document = EnvParser::parse(u"X=1\n"_s);
        QList<EditableEnvEntry> entries = document.entries();
        entries << entry << row(u"Y"_s, u"2"_s);
        const QString text = EnvRenderer::render(document, entries);
        const QList<EditableEnvEntry> back = EnvParser::parse(text).entries();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back[1].key, key);
        QCOMPARE(back[1].value, written);
        QCOMPARE(DotenvReading::parse(text).value(u"Y"_s), u"2"_s);
        return;
    }
    QVERIFY(message);
    QVERIFY2(message->contains(problem), qPrintable(*message));
}

void TestEnvRenderer::readBackProblemInItsFile()
{
    // An unclosed quote above would run on into a quote typed below (dotenv reads it so too),
    // and a quote that stopped it must not be edited away.
    const EnvDocument open = EnvParser::parse(u"A='open\nB=x\nC=1\n"_s);
    QList<EditableEnvEntry> entries = open.entries();
    entries[1].value = u"it'"_s;
    // On its own, it' is fine. In the file, its quote would close the value A left open, so the
    // document overload reports a problem at index 1.
    QVERIFY(EnvRenderer::readBackProblem(entries[1]) == std::nullopt);
    QVERIFY(EnvRenderer::readBackProblem(open, entries, 1));
    entries[1].value = u"it's"_s; // "'s" after it: the quote cannot close the value above
    QCOMPARE(EnvRenderer::readBackProblem(open, entries, 1), std::nullopt);

    // Here B's value holds the quote that stops A's open one. plain would remove that quote and is
    // refused, while it' z keeps a quote and passes.
    const EnvDocument stopped = EnvParser::parse(u"A='open\nB=it' x\nC=y'\n"_s);
    QCOMPARE(stopped.entryCount(), 3);
    entries = stopped.entries();
    entries[1].value = u"plain"_s;
    QVERIFY(EnvRenderer::readBackProblem(stopped, entries, 1));
    entries[1].value = u"it' z"_s;
    QCOMPARE(EnvRenderer::readBackProblem(stopped, entries, 1), std::nullopt);
}

void TestEnvRenderer::referencesKeptUnlessEdited()
{
    // A value the file already holds keeps its references for dotenvx to expand, whatever else
    // of its entry changes; a value edited means its text, and so does a command.
    const EnvDocument document = EnvParser::parse(u"URL=\"postgres://${DB_USER}@db\"\nB=$HOME/x\n# C=$(hostname)\nD=$X\n"_s);
    QList<EditableEnvEntry> entries = document.entries();
    entries[0].inlineComment = u"note"_s;
    entries[1].isExported = true;
    entries[2].isCommentedOut = false;
    entries[3].value = u"$X2"_s;
    // Entries 0 to 2 keep their parsed value and change only the comment, export or
    // commenting-out, so none raises a problem. D's value is edited.
    for (qsizetype i = 0; i < 3; ++i)
        QCOMPARE(EnvRenderer::readBackProblem(document, entries, i), std::nullopt);
    // A command is never written where dotenvx would run it, not even one the file held.
    QCOMPARE(EnvRenderer::render(document, entries),
             u"URL=\"postgres://${DB_USER}@db\"  # note\nexport B=$HOME/x\nC='$(hostname)'\nD='$X2'\n"_s);
    // Once URL's value is edited, the typed double quotes mean their inside, so the reference is
    // written in single quotes and no longer expanded.
    entries[0].value = u"\"postgres://${DB_USER}@db2\""_s;
    QCOMPARE(EnvRenderer::renderedLine(entries[0]), u"URL='postgres://${DB_USER}@db2'  # note"_s);
    QCOMPARE(EnvRenderer::render(document, entries).section(u'\n', 0, 0), u"URL='postgres://${DB_USER}@db2'  # note"_s);
}

// The ciphertext is stored bare unless the plaintext holds a '$'; then it goes in single quotes. A
// ciphertext given in double quotes trades them for single ones.
void TestEnvRenderer::storedCiphertext_data()
{
    QTest::addColumn<QString>("ciphertext");
    QTest::addColumn<QString>("plaintext");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain text") << u"encrypted:QUJD"_s << u"secret"_s << u"encrypted:QUJD"_s;
    QTest::newRow("dollar") << u"encrypted:QUJD"_s << u"Pa$sw0rd!"_s << u"'encrypted:QUJD'"_s;
    QTest::newRow("command") << u"encrypted:QUJD"_s << u"$(id)"_s << u"'encrypted:QUJD'"_s;
    QTest::newRow("double quoted") << u"\"encrypted:QUJD\""_s << u"a$b"_s << u"'encrypted:QUJD'"_s;
}

void TestEnvRenderer::storedCiphertext()
{
    QFETCH(QString, ciphertext);
    QFETCH(QString, plaintext);
    QFETCH(QString, stored);
    QCOMPARE(EnvRenderer::storedCiphertext(ciphertext, plaintext), stored);
    const EnvDocument document = EnvParser::parse(u"A=encrypted:old\nB=1\n"_s);
    // withStoredCiphertext replaces only A's value in the source bytes, and B's line is untouched.
    const QByteArray text = EnvRenderer::withStoredCiphertext(document, u"A"_s, stored);
    QCOMPARE(text, "A=" + stored.toUtf8() + "\nB=1\n");
    // Parsing the result gives back the stored text, quotes included, as the entry's
    // storedCiphertext.
    QCOMPARE(EnvParser::parse(QString::fromUtf8(text)).entries().first().encryption.storedCiphertext(), stored);
}

void TestEnvRenderer::write()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    EnvDocument document = EnvParser::parse(u"# Größe\nA=1\n"_s);
    QList<EditableEnvEntry> entries = document.entries();
    entries[0].value = u"ü"_s;
    document.setEntries(entries);
    const QString path = dir.filePath(u".env"_s);
    QVERIFY(EnvRenderer::write(document, path));
    // The comment's non-ASCII letters and the new value reach the disk in UTF-8.
    QCOMPARE(FileIO::readAll(path).value(), QByteArray("# Gr\xc3\xb6\xc3\x9f"
                                                       "e\nA=\xc3\xbc\n"));

    // Pending and revealed plaintexts never reach the file: the ciphertext does.
    entries[0].value = u"typed secret"_s;
    // A pending entry holds a typed plaintext waiting to be encrypted, and the file still gets the
    // existing ciphertext.
    entries[0].encryption = EncryptionState::encryptedPending(u"encrypted:old"_s, u"typed secret"_s);
    QVERIFY(EnvRenderer::write(document, path, entries));
    QCOMPARE(FileIO::readAll(path).value(), QByteArray("# Gr\xc3\xb6\xc3\x9f"
                                                       "e\nA=encrypted:old\n"));
    entries[0].encryption = EncryptionState::revealed(u"encrypted:old"_s, u"typed secret"_s);
    // A revealed entry also renders its ciphertext, not the plaintext on show.
    QCOMPARE(EnvRenderer::renderedLine(entries[0]), u"A=encrypted:old"_s);

    // Writing into a directory that does not exist fails and reports ENOENT as its error code.
    const Result<void> written = EnvRenderer::write(document, dir.filePath(u"missing/.env"_s));
    QVERIFY(!written);
    QCOMPARE(written.error().code, ENOENT);
}

// Masking replaces each value with the same eight bullets, including commented entries, quoted and
// multi-line values, and whole lines that are no entries. Empty values, keys, comments, CR LF and
// a byte-order mark stay.
void TestEnvRenderer::maskedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked");
    const QString m = u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"_s;
    QTest::newRow("entries, commented out, inline comment")
            << u"# Db\nA=1\n# B=two\nC=\"x y\"  # note\nEMPTY=\n"_s << u"# Db\nA=%1\n# B=%1\nC=%1  # note\nEMPTY=\n"_s.arg(m);
    QTest::newRow("value over several lines") << u"K=\"one\ntwo\"\nL=2"_s << u"K=%1\nL=%1"_s.arg(m);
    // For a line with an '=' the text after it is masked; a line without one, such as "API_KEY:
    // sk_live", is masked whole.
    QTest::newRow("lines that are no entries")
            << u"MY-KEY=secret\n=novalue\n  just text\nAPI_KEY: sk_live\n"_s << u"MY-KEY=%1\n=%1\n  %1\n%1\n"_s.arg(m);
    // The unquoted lines after PEM are masked whole, although they belong to no entry.
    QTest::newRow("a key's body that was not quoted")
            << u"PEM=-----BEGIN KEY-----\nMIIEvQIBADAN+gkq/w==\nQU+D=\n-----END KEY-----\n"_s << u"PEM=%1\n%1\n%1\n%1\n"_s.arg(m);
    // After a quote that never closes, the following lines are masked as the value.
    QTest::newRow("after a quote that does not close") << u"A=\"open\nsecret-line\n"_s << u"A=%1\n%1\n"_s.arg(m);
    QTest::newRow("CR LF and mark kept") << u"\uFEFFA=1\r\nB=2\r\n"_s << u"\uFEFFA=%1\r\nB=%1\r\n"_s.arg(m);
}

// With the second argument true, only lines for DOTENV_PRIVATE_KEY are masked: the bare name or
// the name plus '_' and more, even a lone '_', whether exported or commented out.
// DOTENV_PRIVATE_KEYS and a MY_ prefix do not count, and an empty value is left alone. A line that
// is no entry is masked when it starts with the name, even as DOTENV_PRIVATE_KEYS-X.
void TestEnvRenderer::privateKeysMasked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("masked"); // empty: nothing masked
    const QString m = u"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"_s;
    QTest::newRow("no private key") << u"A=1\n# DOTENV_PRIVATE_KEY is kept in .env.keys\n"_s << QString();
    QTest::newRow("only the private keys")
            << u"DOTENV_PUBLIC_KEY=pub\nDOTENV_PRIVATE_KEY=p1\nexport DOTENV_PRIVATE_KEY_CI=\"p2\" # ci\nA=1\n"_s
            << u"DOTENV_PUBLIC_KEY=pub\nDOTENV_PRIVATE_KEY=%1\nexport DOTENV_PRIVATE_KEY_CI=%1 # ci\nA=1\n"_s.arg(m);
    QTest::newRow("commented out") << u"# DOTENV_PRIVATE_KEY=old\n"_s << u"# DOTENV_PRIVATE_KEY=%1\n"_s.arg(m);
    QTest::newRow("a look-alike key") << u"DOTENV_PRIVATE_KEYS=x\nMY_DOTENV_PRIVATE_KEY=y\n"_s << QString();
    QTest::newRow("empty value") << u"DOTENV_PRIVATE_KEY=\n"_s << QString();
    QTest::newRow("a line no entry") << u"DOTENV_PRIVATE_KEY-X=z\n"_s << u"DOTENV_PRIVATE_KEY-X=%1\n"_s.arg(m);
    QTest::newRow("a bare underscore") << u"DOTENV_PRIVATE_KEY_=p\n"_s << u"DOTENV_PRIVATE_KEY_=%1\n"_s.arg(m);
    QTest::newRow("a line no entry, run on") << u"DOTENV_PRIVATE_KEYS-X=z\n"_s << u"DOTENV_PRIVATE_KEYS-X=%1\n"_s.arg(m);
}

// Only dotenvx private keys, with values shown otherwise.
void TestEnvRenderer::privateKeysMasked()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    // any starts true, so a call that never set it would fail the rows where nothing is masked. It
    // must end true exactly when something was masked.
    bool any = true;
    QCOMPARE(EnvRenderer::withMaskedValues(text, true, &any), masked.isEmpty() ? text : masked);
    QCOMPARE(any, !masked.isEmpty());
}

// Every value as a fixed row of bullets: not even its length shows.
void TestEnvRenderer::maskedValues()
{
    QFETCH(QString, text);
    QFETCH(QString, masked);
    // With the default arguments, every value is masked.
    QCOMPARE(EnvRenderer::withMaskedValues(text), masked);
}

KELVANE_TEST_MAIN(TestEnvRenderer)
#include "tst_envrenderer.moc"
