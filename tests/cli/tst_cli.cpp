/*
 * Drives kelvane-cli end to end through runCli and compares exit codes, standard output and
 * standard error byte for byte. parse and scan must print indented JSON, and render must reproduce
 * a file exactly. set, fill, example and doctor may change files only in the ways each test
 * checks. get, keys and compare must never print what they hide. Fixtures are written atomically
 * into one temporary folder owned by the test object. Several tests run the real dotenvx, node or
 * git beside the program to prove those tools read what it wrote the same way. Exit 0 means
 * success, 1 a failure or finding, and 2 refused usage.
 */
#include "CliRun.h"
#include "common/TestEnvironment.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Run = CliRun;

} // namespace

// Each slot is one QtTest case. Each _data slot supplies the rows for the slot of the same name
// without the suffix.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parsePrintsOrderedJson();
    void renderIsByteForByte_data();
    void renderIsByteForByte();
    void unreadableFiles_data();
    void unreadableFiles();
    void scanPrintsTheTree();
    void watchPrintsBatches();
    void foldersThatAreNotFolders_data();
    void foldersThatAreNotFolders();
    void keysNeverShowValues();
    void setSavesThroughTheBackup();
    void setKeepsEveryOtherLine_data();
    void setKeepsEveryOtherLine();
    void setRefusesWhatWouldNotReadBack_data();
    void setRefusesWhatWouldNotReadBack();
    void setOnAnEncryptedCrlfFile();
    void refusedInsideAValue_data();
    void refusedInsideAValue();
    void setWritesWhatDotenvxReads();
    void fillCopiesReferencesButNoCommand();
    void compareFillAndExample();
    void compareNamesAnyFileName_data();
    void compareNamesAnyFileName();
    void doctorFindsAndFixes();
    void getReadsAsDotenv();
    void getWithoutShowing();
    void installSkills_data();
    void installSkills();
    void optionsEndAtDoubleDash();
    void failedOutputIsAnError();
    void usage_data();
    void usage();
    void version_data();
    void version();
    void helpFitsTheTerminal_data();
    void helpFitsTheTerminal();

private:
    // The real dotenvx encrypts the file in its folder (making a key pair there).
    static bool encryptWithDotenvx(const QString &folder, const QString &file)
    {
        // Standard input is the null device, so dotenvx gets end of file at once if it asks for
        // anything. Only completion within 60 seconds is checked, not the exit code. Callers then
        // rely on the file's contents.
        QProcess dotenvx;
        dotenvx.setWorkingDirectory(folder);
        dotenvx.setStandardInputFile(QProcess::nullDevice());
        dotenvx.start(QStringLiteral(KELVANE_DOTENVX_2), {u"encrypt"_s, u"-f"_s, file});
        return dotenvx.waitForFinished(60000);
    }
    // One temporary folder for the whole run. write() replaces files in it by name, so data rows
    // that reuse a name overwrite the previous row's fixture.
    QTemporaryDir m_dir;
    // Ends the whole test program through qFatal on a failed write, rather than failing one case,
    // so no later step reads a missing fixture.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        if (!FileIO::writeAtomically(path, bytes))
            qFatal("cannot write fixture");
        return path;
    }
};

void TestCli::initTestCase()
{
    // Checked once before any case runs, because every fixture path is built from m_dir.
    QVERIFY(m_dir.isValid());
}

void TestCli::parsePrintsOrderedJson()
{
    // The fixture covers several cases: a two-line comment header; an exported double-quoted value
    // with '#' inside the quotes plus an inline comment; a commented-out encrypted assignment; a
    // line with the invalid key MY-KEY; a blank line; and a value of a UTF-8 letter, a tab, a
    // double quote and a trailing backslash.
    const QString path = write(u".env"_s,
                               "# Title\n# about\nexport A=\"x # y\" # note\n# B='encrypted:abc'\nMY-KEY=1\n\nC=\xc3\xa9\t\"\\\n");
    const Run run = runCli({u"parse"_s, path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Entries are numbered in file order. Layout interleaves preserved lines with entry indices,
    // so MY-KEY=1 and the blank line stay text rather than entries. Sections group entry indices:
    // the first two comment lines become section 0's title and description over entries 0 and 1.
    // C, after the blank line, starts a section with null header fields.
    const QByteArray expected = R"({
  "hadTrailingNewline": true,
  "layout": [
    {
      "preserved": "# Title"
    },
    {
      "preserved": "# about"
    },
    {
      "entry": 0
    },
    {
      "entry": 1
    },
    {
      "preserved": "MY-KEY=1"
    },
    {
      "preserved": ""
    },
    {
      "entry": 2
    }
  ],
  "entries": [
    {
      "key": "A",
      "value": "\"x # y\"",
      "isExported": true,
      "isCommentedOut": false,
      "inlineComment": "note",
      "encryption": "plain",
      "ciphertext": null
    },
    {
      "key": "B",
      "value": "'encrypted:abc'",
      "isExported": false,
      "isCommentedOut": true,
      "inlineComment": null,
      "encryption": "encrypted",
      "ciphertext": "'encrypted:abc'"
    },
    {
      "key": "C",
      "value": ")"
                                "\xc3\xa9"
                                R"(\t\"\\",
      "isExported": false,
      "isCommentedOut": false,
      "inlineComment": null,
      "encryption": "plain",
      "ciphertext": null
    }
  ],
  "sections": [
    {
      "headerTitle": "Title",
      "headerDescription": "about",
      "entries": [
        0,
        1
      ]
    },
    {
      "headerTitle": null,
      "headerDescription": null,
      "entries": [
        2
      ]
    }
  ]
}
)";
    // Comparing bytes checks key order, two-space indentation and the final newline, not just
    // equal JSON content.
    QCOMPARE(run.out, expected);

    // Empty lists are written compactly, and control characters are escaped.
    const Run empty = runCli({u"parse"_s, write(u"empty"_s, "\x01")});
    QCOMPARE(empty.out, QByteArray("{\n  \"hadTrailingNewline\": false,\n  \"layout\": [\n    {\n      \"preserved\": \"\\u0001\"\n"
                                   "    }\n  ],\n  \"entries\": [],\n  \"sections\": []\n}\n"));
    // Besides matching bytes, the first output must also parse as JSON, which checks the escaping
    // of the quote, tab and backslash in C's value.
    QJsonParseError error;
    QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
}

void TestCli::renderIsByteForByte_data()
{
    // In every row the output equals the input: irregular spacing around '=' and '#', a missing
    // final newline, CRLF, lone CR endings, a lone newline, and a byte-order mark with a NUL must
    // all come back unchanged.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("irregular entries") << QByteArray("export  A = 1 #  c\n#B=2\n") << QByteArray("export  A = 1 #  c\n#B=2\n");
    QTest::newRow("no final newline") << QByteArray("# only\n\nA=1") << QByteArray("# only\n\nA=1");
    QTest::newRow("crlf") << QByteArray("A=1\r\nB=2\r\n") << QByteArray("A=1\r\nB=2\r\n");
    QTest::newRow("single line feed") << QByteArray("\n") << QByteArray("\n");
    QTest::newRow("cr only") << QByteArray("A=1\rB=2\r") << QByteArray("A=1\rB=2\r");
    // The literal holds 12 bytes: 3 for the mark, '# x\n' 4, the NUL 1, 'A=1\n' 4. The explicit
    // length 11 keeps the NUL and what follows, which a C-string constructor would cut off, up to
    // 'A=1' without its final newline.
    QTest::newRow("bom and nul") << QByteArray("\xef\xbb\xbf# x\n\0A=1\n", 11) << QByteArray("\xef\xbb\xbf# x\n\0A=1\n", 11);
}

void TestCli::renderIsByteForByte()
{
    // Every row writes the same render.env, so the file holds only the current row's bytes.
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    const Run run = runCli({u"render"_s, write(u"render.env"_s, input)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
}

void TestCli::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reason");
    // Each row names a path that cannot be read as text, plus the exact reason kelvane-cli must
    // print after that path.
    QTest::newRow("missing") << u"missing.env"_s << QByteArray("No such file or directory");
    QTest::newRow("directory") << u"folder"_s << QByteArray("Is a directory");
    QTest::newRow("not utf-8") << u"latin1.env"_s << QByteArray("The file is not valid UTF-8 text");
}

void TestCli::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, reason);
    // Both fixtures are made in every row whatever its name, so the folder and the Latin-1 file
    // exist for any row. A lone 0xE9 byte followed by a newline is not a valid UTF-8 sequence.
    QDir(m_dir.path()).mkpath(u"folder"_s);
    write(u"latin1.env"_s, "A=\xe9\n");
    const QString path = m_dir.filePath(name);
    // parse and render must fail identically: exit 1, nothing on standard output, and one standard
    // error line of the form 'kelvane-cli: cannot read PATH: REASON'.
    for (const QString &command : {u"parse"_s, u"render"_s}) {
        const Run run = runCli({command, path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.err, "kelvane-cli: cannot read " + path.toUtf8() + ": " + reason + '\n');
    }
}

void TestCli::scanPrintsTheTree()
{
    // The .env under node_modules must be left out of the tree, while the .env.local two levels
    // down under apps/web is kept.
    QTemporaryDir project;
    QVERIFY(QDir().mkpath(project.path() + u"/apps/web"_s));
    QVERIFY(QDir().mkpath(project.path() + u"/node_modules/x"_s));
    QVERIFY(FileIO::writeAtomically(project.path() + u"/.env"_s, "A=1\n"));
    QVERIFY(FileIO::writeAtomically(project.path() + u"/apps/web/.env.local"_s, "B=1\n"));
    QVERIFY(FileIO::writeAtomically(project.path() + u"/node_modules/x/.env"_s, "C=1\n"));
    const Run run = runCli({u"scan"_s, project.path()});
    QCOMPARE(run.exitCode, 0);
    // The root's name is the temporary folder's last path component, which differs on every run,
    // so it is spliced into the expected text.
    const QByteArray name = QFileInfo(project.path()).fileName().toUtf8();
    // Two path forms appear. relativeDirectory has no leading slash. displayPath starts with '/'
    // for a nested file but is just the name for a file at the root. allFiles lists the display
    // paths in the same order.
    const QByteArray expected = R"({
  "root": {
    "relativePath": "",
    "name": ")" + name + R"(",
    "directFiles": [
      {
        "name": ".env",
        "relativeDirectory": "",
        "displayPath": ".env"
      }
    ],
    "children": [
      {
        "relativePath": "apps",
        "name": "apps",
        "directFiles": [],
        "children": [
          {
            "relativePath": "apps/web",
            "name": "web",
            "directFiles": [
              {
                "name": ".env.local",
                "relativeDirectory": "apps/web",
                "displayPath": "/apps/web/.env.local"
              }
            ],
            "children": []
          }
        ]
      }
    ]
  },
  "allFiles": [
    ".env",
    "/apps/web/.env.local"
  ]
}
)";
    QCOMPARE(run.out, expected);
}

// Runs watch as a live process for up to 30 seconds and reads its output, one JSON batch per line.
void TestCli::watchPrintsBatches()
{
    QTemporaryDir project;
    // The .git folder exists so that writes inside it can show that hidden folders produce no
    // events.
    QVERIFY(QDir().mkpath(project.path() + u"/.git"_s));
    QProcess process;
    process.start(QStringLiteral(KELVANE_CLI_PATH), {u"watch"_s, project.path(), u"--seconds"_s, u"30"_s});
    QVERIFY(process.waitForStarted());
    // Changes are only reported once the watcher runs; repeat until a line shows up.
    QByteArray lines;
    // Up to 100 rounds of at most 200 ms of waiting each, so about 20 seconds in all. Each round
    // touches .git/index and .env again and stops as soon as the output names the .env path.
    for (int attempt = 0; attempt < 100 && !lines.contains("/.env\""); ++attempt) {
        QVERIFY(FileIO::writeAtomically(project.path() + u"/.git/index"_s, "x"));
        QVERIFY(FileIO::writeAtomically(project.path() + u"/.env"_s, "A=1\n"));
        process.waitForReadyRead(200);
        lines += process.readAllStandardOutput();
    }
    // The process is killed once enough output has been read, rather than waiting out its 30
    // seconds.
    process.kill();
    process.waitForFinished();
    bool sawRelevant = false;
    // Every non-empty line must be one JSON object with a ms field. Each of its events must have
    // exactly 7 fields and an absolute path under the project. At least one batch over the whole
    // run must be flagged relevant.
    for (const QByteArray &line : lines.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonObject batch = QJsonDocument::fromJson(line, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(batch.contains(u"ms"_s));
        sawRelevant |= batch.value(u"relevant"_s).toBool();
        for (const QJsonValue &value : batch.value(u"events"_s).toArray()) {
            const QJsonObject event = value.toObject();
            QCOMPARE(event.keys().size(), 7);
            QVERIFY(event.value(u"path"_s).toString().startsWith(project.path()));
        }
    }
    QVERIFY(sawRelevant);
    QVERIFY(!lines.contains("/.git/")); // hidden folders are not watched

    // --seconds accepts a fraction and the '=' form. A value that is not a number is refused as
    // usage with exit 2, and scan does not take --seconds at all.
    const Run timed = runCli({u"watch"_s, project.path(), u"--seconds=0.2"_s});
    QCOMPARE(timed.exitCode, 0);
    QCOMPARE(runCli({u"watch"_s, project.path(), u"--seconds"_s, u"soon"_s}).exitCode, 2);
    QCOMPARE(runCli({u"scan"_s, project.path(), u"--seconds"_s, u"1"_s}).exitCode, 2);
}

void TestCli::foldersThatAreNotFolders_data()
{
    // Rows for both scan and watch: a path that does not exist and a path to a plain file.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("reason");
    for (const QString &command : {u"scan"_s, u"watch"_s}) {
        QTest::addRow("%s missing", qPrintable(command)) << command << u"missing"_s << QByteArray("No such file or directory");
        QTest::addRow("%s file", qPrintable(command)) << command << u"file.env"_s << QByteArray("Not a directory");
    }
}

void TestCli::foldersThatAreNotFolders()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(QByteArray, reason);
    write(u"file.env"_s, "A=1\n");
    const QString path = m_dir.filePath(name);
    // watch is given --seconds 1 so the run is bounded even if the path were accepted.
    const Run run = runCli(command == u"watch" ? QStringList{command, path, u"--seconds"_s, u"1"_s} : QStringList{command, path});
    QCOMPARE(run.exitCode, 1);
    // The verb after 'cannot' is the command itself, for example 'kelvane-cli: cannot watch
    // DIR/missing: No such file or directory'.
    QCOMPARE(run.err, "kelvane-cli: cannot " + command.toUtf8() + ' ' + path.toUtf8() + ": " + reason + '\n');
}

void TestCli::keysNeverShowValues()
{
    // Four kinds of entry: a plain value, a commented-out one, one recognised as encrypted by its
    // 'encrypted:' prefix even inside quotes, and an empty one.
    const QString path = write(u"keys.env"_s, "A=secret-a\n# B=secret-b\nC=\"encrypted:abc\"\nD=\n");
    const Run text = runCli({u"keys"_s, path});
    QCOMPARE(text.exitCode, 0);
    // Text output is one tab-separated line per entry: key, active or commented-out, then plain,
    // encrypted or empty. No value text ever appears.
    QCOMPARE(text.out, QByteArray("A\tactive\tplain\nB\tcommented-out\tplain\nC\tactive\tencrypted\nD\tactive\tempty\n"));
    const Run json = runCli({u"keys"_s, path, u"--json"_s});
    QCOMPARE(json.exitCode, 0);
    // The JSON form must also hold no value text. Its second element, the commented-out B, must
    // have active false.
    QVERIFY(!json.out.contains("secret"));
    QCOMPARE(QJsonDocument::fromJson(json.out).array().size(), 4);
    QCOMPARE(QJsonDocument::fromJson(json.out).array()[1].toObject().value(u"active"_s), QJsonValue(false));
}

void TestCli::setSavesThroughTheBackup()
{
    // The file starts at mode 0600, so the final check shows the rewrite keeps its permissions.
    const QString path = write(u"set.env"_s, "# keep\nA=1\n# A=old\n");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    // The value with a space is written unquoted in place of A=1, and the commented '# A=old' is
    // left alone. The later new key is appended after a blank line, as the expected file shows.
    QCOMPARE(runCli({u"set"_s, path, u"A"_s, u"two words"_s}).exitCode, 0);
    QCOMPARE(runCli({u"set"_s, path, u"NEW"_s, u"--"_s, u"-x"_s}).exitCode, 0); // "--" before a value that starts with "-"
    QCOMPARE(FileIO::readAll(path).value(), QByteArray("# keep\nA=two words\n# A=old\n\nNEW=-x\n"));
    // The 0x0FFF mask keeps the user, group and other flags and drops the owner flags and above.
    // Only read and write for the user may remain, matching the 0600 set earlier.
    QCOMPARE(QFileInfo(path).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);

    // Encrypting needs a key pair; without one nothing changes and the reason is shown.
    const Run refused = runCli(
            {u"set"_s, path, u"A"_s, u"secret"_s, u"--encrypt"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)});
    // Refused with exit 1 when no key pair exists. The message names DOTENV_PUBLIC_KEY and the
    // file stays byte for byte as it was.
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("DOTENV_PUBLIC_KEY"), refused.err.constData());
    QCOMPARE(FileIO::readAll(path).value(), QByteArray("# keep\nA=two words\n# A=old\n\nNEW=-x\n"));

    // With one, the secret goes in encrypted and never in plain text.
    QTemporaryDir project;
    const QString env = project.path() + u"/.env"_s;
    QVERIFY(FileIO::writeAtomically(env, "A=plain\n"));
    // dotenvx encrypt creates .env.keys beside .env. The final listing shows set left only those
    // two files in the folder.
    QVERIFY(encryptWithDotenvx(project.path(), env));
    // A plain set, without --encrypt, on an already encrypted key re-encrypts it. The plaintext
    // never lands in the file and A is rewritten with the encrypted: prefix.
    const Run encrypted = runCli({u"set"_s, env, u"A"_s, u"hunter2"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)});
    QCOMPARE(encrypted.exitCode, 0);
    QVERIFY(!FileIO::readAll(env).value().contains("hunter2"));
    QVERIFY(FileIO::readAll(env).value().contains("\nA=encrypted:"));
    QCOMPARE(QDir(project.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u".env"_s, u".env.keys"_s}));
}

void TestCli::setKeepsEveryOtherLine_data()
{
    // Each row holds the file, the KEY VALUE arguments, the exact file afterwards, and the keys
    // output, which must be the same before and after the set.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("arguments"); // KEY VALUE
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("keys");

    // Line endings stay per line. In a CRLF file the changed line keeps CRLF, and a single CRLF
    // line inside an LF file keeps its CR.
    QTest::newRow("crlf") << QByteArray("A=1\r\nB=2\r\n") << QStringList{u"B"_s, u"3"_s} << QByteArray("A=1\r\nB=3\r\n")
                          << QByteArray("A\tactive\tplain\nB\tactive\tplain\n");
    QTest::newRow("one crlf line in lf") << QByteArray("A=1\nB=2\r\nC=3\n") << QStringList{u"C"_s, u"4"_s}
                                         << QByteArray("A=1\nB=2\r\nC=4\n")
                                         << QByteArray("A\tactive\tplain\nB\tactive\tplain\nC\tactive\tplain\n");
    // A file that uses lone CRs and ends without a newline keeps both.
    QTest::newRow("cr only") << QByteArray("A=1\rB=2") << QStringList{u"B"_s, u"3"_s} << QByteArray("A=1\rB=3")
                             << QByteArray("A\tactive\tplain\nB\tactive\tplain\n");
    QTest::newRow("bom") << QByteArray("\xef\xbb\xbf"
                                       "A=1\n")
                         << QStringList{u"A"_s, u"9"_s}
                         << QByteArray("\xef\xbb\xbf"
                                       "A=9\n")
                         << QByteArray("A\tactive\tplain\n");
    // EMPTY= with CRLF stays empty with its ending. NEXT='' at the end, with no final newline,
    // becomes NEXT=v, still without one.
    QTest::newRow("empty then crlf") << QByteArray("EMPTY=\r\nNEXT=''") << QStringList{u"NEXT"_s, u"v"_s}
                                     << QByteArray("EMPTY=\r\nNEXT=v") << QByteArray("EMPTY\tactive\tempty\nNEXT\tactive\tplain\n");
    // The X=inside line lies within CERT's double-quoted value, so only the real X on the last
    // line changes.
    QTest::newRow("certificate") << QByteArray("CERT=\"-----BEGIN-----\nX=inside\n-----END-----\"\nX=real\n")
                                 << QStringList{u"X"_s, u"new"_s}
                                 << QByteArray("CERT=\"-----BEGIN-----\nX=inside\n-----END-----\"\nX=new\n")
                                 << QByteArray("CERT\tactive\tplain\nX\tactive\tplain\n");
    // Backticks quote like other quotes: the '#' inside is part of DB_PASS's value, not the start
    // of a comment.
    QTest::newRow("backticks") << QByteArray("DB_PASS=`s3cr #t`\nO=1\n") << QStringList{u"O"_s, u"2"_s}
                               << QByteArray("DB_PASS=`s3cr #t`\nO=2\n") << QByteArray("DB_PASS\tactive\tplain\nO\tactive\tplain\n");
    // Lines not being set are kept as written. The line that is set is normalised: 'export  F=1'
    // becomes 'export F=2' with one space.
    QTest::newRow("irregular lines stay") << QByteArray("KEY = value\nB=2\t#\tc\nexport  F=1\n") << QStringList{u"F"_s, u"2"_s}
                                          << QByteArray("KEY = value\nB=2\t#\tc\nexport F=2\n")
                                          << QByteArray("KEY\tactive\tplain\nB\tactive\tplain\nF\tactive\tplain\n");
    // Every active copy of the key changes: dotenv reads the last one.
    QTest::newRow("duplicates") << QByteArray("A=1\n# A=c\nA=old\n") << QStringList{u"A"_s, u"new"_s}
                                << QByteArray("A=new\n# A=c\nA=new\n")
                                << QByteArray("A\tactive\tplain\nA\tcommented-out\tplain\nA\tactive\tplain\n");
    // A value given already double-quoted across lines is written as is. The B=evil inside it
    // stays part of A, and keys still lists only A and B.
    QTest::newRow("multi-line value set") << QByteArray("A=1\nB=2\n") << QStringList{u"A"_s, u"\"x\nB=evil\""_s}
                                          << QByteArray("A=\"x\nB=evil\"\nB=2\n")
                                          << QByteArray("A\tactive\tplain\nB\tactive\tplain\n");
    // Values dotenv would read differently unquoted go in quotes that carry them exactly.
    QTest::newRow("hash quoted") << QByteArray("A=1\n") << QStringList{u"A"_s, u"pass#123"_s} << QByteArray("A='pass#123'\n")
                                 << QByteArray("A\tactive\tplain\n");
    // Trailing blanks survive only inside quotes.
    QTest::newRow("blanks quoted") << QByteArray("A=1\n") << QStringList{u"A"_s, u"abc \t"_s} << QByteArray("A='abc \t'\n")
                                   << QByteArray("A\tactive\tplain\n");
    // Unquoted, the line break would make B=evil its own entry. In single quotes it stays part of
    // A, and keys still shows one B.
    QTest::newRow("line break quoted") << QByteArray("A=1\nB=2\n") << QStringList{u"A"_s, u"x\nB=evil"_s}
                                       << QByteArray("A='x\nB=evil'\nB=2\n") << QByteArray("A\tactive\tplain\nB\tactive\tplain\n");
}

void TestCli::setKeepsEveryOtherLine()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, keys);
    const QString path = write(u"lines.env"_s, input);
    // keys is run before and after to show the set changed neither the count nor the kind of any
    // entry.
    QCOMPARE(runCli({u"keys"_s, path}).out, keys);
    const Run run = runCli(QStringList{u"set"_s, path} + arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(FileIO::readAll(path).value(), output);
    QCOMPARE(runCli({u"keys"_s, path}).out, keys); // nothing added, nothing lost
    // Only the duplicates row checks the report: two active A entries changed, the commented one
    // did not.
    if (QTest::currentDataTag() == QByteArrayLiteral("duplicates"))
        QCOMPARE(run.out, QByteArray("A set in 2 entries\n"));
}

void TestCli::setRefusesWhatWouldNotReadBack_data()
{
    // Values that no quoting can carry exactly, and keys that dotenv would not read back as typed.
    // Every refusal exits 2 and leaves the file untouched.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("reason");
    // The value holds a single quote, a double quote and a backtick, so no quote style can enclose
    // it.
    QTest::newRow("every kind of quote") << u"A"_s << u"'\"` #"_s << QByteArray("No quotes keep it exactly");
    QTest::newRow("carriage return") << u"A"_s << u"x\ry"_s << QByteArray("carriage return");
    QTest::newRow("empty key") << QString() << u"x"_s << QByteArray("the key is empty");
    // Every bad key shares one rule message: keys with a blank, a leading '#' or blank, '=', a
    // line break, a non-ASCII letter, or '-'.
    for (const QString &key : {u"a b"_s, u"#X"_s, u" A"_s, u"A=B"_s, u"A\nC"_s, u"É"_s, u"MY-KEY"_s})
        QTest::addRow("key %s", qPrintable(key)) << key << u"x"_s << QByteArray("A key starts with");
}

void TestCli::setRefusesWhatWouldNotReadBack()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, reason);
    const QString path = write(u"refuse.env"_s, "A=1\n");
    const Run run = runCli({u"set"_s, path, key, value});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(reason), run.err.constData());
    // The refused set must leave the file's single A=1 line exactly as written.
    QCOMPARE(FileIO::readAll(path).value(), QByteArray("A=1\n"));
}

void TestCli::setOnAnEncryptedCrlfFile()
{
    // dotenvx reads CR LF files; a plain `set` of an encrypted key must re-encrypt it, not append
    // a plaintext copy that dotenvx would then read.
    QTemporaryDir project;
    const QString env = project.path() + u"/.env"_s;
    QVERIFY(FileIO::writeAtomically(env, "A=plain\n"));
    QVERIFY(encryptWithDotenvx(project.path(), env));
    // The encrypted file is rewritten with CRLF endings, so the encrypted A line and the lines
    // around it end in CR.
    QByteArray crlf = FileIO::readAll(env).value();
    crlf.replace("\n", "\r\n");
    QVERIFY(FileIO::writeAtomically(env, crlf));
    const Run run = runCli({u"set"_s, env, u"A"_s, u"2"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)});
    QCOMPARE(run.exitCode, 0);
    // The file is read back once after the set, and every check below runs on those bytes.
    const QByteArray after = FileIO::readAll(env).value();
    QVERIFY2(!after.contains("\nA=2"), after.constData());
    QCOMPARE(after.count("\nA="), 1); // one entry (a ciphertext may itself end in "A==")
    // The re-encrypted entry still follows a CRLF ending, so the line's place and style were kept.
    QVERIFY(after.contains("\r\nA=encrypted:"));
}

void TestCli::refusedInsideAValue_data()
{
    // Each row holds the file, the command and its arguments, the expected exit code, and part of
    // the error text.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("arguments"); // after the file; TEMPLATE: a template holding B
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("reason");
    const QByteArray quoted = "A=1\nMY-K=\"start\nB=2\nend\"\nC=3\n";
    QTest::newRow("set") << quoted << QStringList{u"set"_s, u"B"_s, u"5"_s} << 2
                         << QByteArray("line 3 assigns B, but dotenv reads that line as part of the value of MY-K");
    QTest::newRow("set, colon form") << QByteArray("CERT: \"-----BEGIN\r\nTOKEN=abc\r\n-----END\"\r\n")
                                     << QStringList{u"set"_s, u"TOKEN"_s, u"x"_s} << 2
                                     << QByteArray("part of the value of CERT, which begins on line 1");
    QTest::newRow("fill") << quoted << QStringList{u"fill"_s, u"--from"_s, u"TEMPLATE"_s} << 1
                          << QByteArray("B cannot be added: line 3 assigns it");
    QTest::newRow("fill with its values") << quoted << QStringList{u"fill"_s, u"--from"_s, u"TEMPLATE"_s, u"--values"_s, u"template"_s}
                                          << 1 << QByteArray("part of the value of MY-K");
    // dotenv reads A on over the lines below (a backslash before its quote): a change to A would
    // make B a key of its own.
    QTest::newRow("set, value running on") << QByteArray("X=1\nA=\"x\\\\\"\nB=1\n\"\n") << QStringList{u"set"_s, u"B"_s, u"2"_s} << 2
                                           << QByteArray("part of the value of A");
}

void TestCli::refusedInsideAValue()
{
    // A line dotenv reads as part of another key's value is no entry: `set` and `fill` say so
    // and write nothing.
    QFETCH(QByteArray, input);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, reason);
    const QString path = write(u"inside.env"_s, input);
    const QString templatePath = write(u"inside.template"_s, "A=\nB=x\nD=\n");
    // Replaces the TEMPLATE placeholder with the written template's path. Rows without it are left
    // as given.
    if (const qsizetype at = arguments.indexOf(u"TEMPLATE"_s); at >= 0)
        arguments[at] = templatePath;
    // The file path goes right after the command, before the remaining arguments, giving for
    // example 'set FILE B 5'.
    const Run run = runCli(QStringList{arguments.first(), path} + arguments.sliced(1));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(reason), run.err.constData());
    // Every refusal leaves the input file byte for byte as written.
    QCOMPARE(FileIO::readAll(path).value(), input);
}

void TestCli::setWritesWhatDotenvxReads()
{
    // The real dotenvx reads what `set` wrote exactly: no reference replaced, no command run; an
    // encrypted value with "$" is decrypted to exactly its text too.
    QTemporaryDir project;
    const QString env = project.path() + u"/.env"_s;
    QVERIFY(FileIO::writeAtomically(env, "REF=${HOME}\nSECRET=plain\n"));
    QVERIFY(encryptWithDotenvx(project.path(), env));
    // Each value holds shell syntax: a '$' variable, a command substitution, an apostrophe,
    // backticks. dotenvx must return each one exactly, which shows set quoted them so nothing was
    // expanded or run.
    const QStringList values = {u"Pa$sw0rd!"_s, u"$(touch marker)"_s, u"it's $HOME"_s, u"a`id`b"_s};
    for (qsizetype i = 0; i < values.size(); ++i) {
        // '--' ends the options, so the values are taken as text. V0 to V3 are new keys, added in
        // plain text.
        const Run set = runCli({u"set"_s, env, u"V%1"_s.arg(i), u"--"_s, values[i]});
        QCOMPARE(set.exitCode, 0);
    }
    const Run encrypted = runCli(
            {u"set"_s, env, u"SECRET"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2), u"--"_s, u"Pa$s $(touch marker)"_s});
    QCOMPARE(encrypted.exitCode, 0);
    const QByteArray text = FileIO::readAll(env).value();
    // SECRET must now hold single-quoted ciphertext. REF, encrypted by dotenvx earlier, keeps its
    // form with or without double quotes.
    QVERIFY2(text.contains("\nSECRET='encrypted:"), text.constData());
    QVERIFY2(text.contains("\nREF=\"encrypted:") || text.contains("\nREF=encrypted:"), text.constData());

    QProcess dotenvx;
    dotenvx.setWorkingDirectory(project.path());
    dotenvx.start(QStringLiteral(KELVANE_DOTENVX_2), {u"get"_s, u"-f"_s, env});
    QVERIFY(dotenvx.waitForFinished(60000));
    const QJsonObject read = QJsonDocument::fromJson(dotenvx.readAllStandardOutput()).object();
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(read.value(u"V%1"_s.arg(i)).toString(), values[i]);
    QCOMPARE(read.value(u"SECRET"_s).toString(), u"Pa$s $(touch marker)"_s);
    QCOMPARE(read.value(u"REF"_s).toString(), QDir::homePath()); // left as the file had it
    // A marker file would show that some $(touch marker) ran, either in dotenvx or during set.
    QVERIFY(!QFile::exists(project.filePath(u"marker"_s)));
}

void TestCli::fillCopiesReferencesButNoCommand()
{
    // A template's value goes in as the template has it, references for dotenvx to expand and
    // all; a command in it never goes where dotenvx would run it.
    const QString target = write(u"fill-values.env"_s, "A=1\n");
    const QString from = write(u"fill-values.template"_s, "A=\nURL=\"${HOST}/x\"\nCMD=$(touch marker)\n");
    const Run filled = runCli({u"fill"_s, target, u"--from"_s, from, u"--values"_s, u"template"_s});
    QCOMPARE(filled.exitCode, 0);
    // URL keeps its double quotes so dotenvx can still expand ${HOST}. CMD goes into single
    // quotes, so $(touch marker) stays text and is never run.
    QCOMPARE(FileIO::readAll(target).value(), QByteArray("A=1\nURL=\"${HOST}/x\"\nCMD='$(touch marker)'\n"));
}

// The drift commands: what lacks where (exit 1 when a key is missing), keys added beside their
// neighbours through a backup, and the example kept in step without losing what only it has.
void TestCli::compareFillAndExample()
{
    QTemporaryDir project;
    const QString env = project.filePath(u".env"_s);
    const QString example = project.filePath(u".env.example"_s);
    // The .env has DB_PASS, which the example lacks, plus a commented-out OFF. The example has a
    // byte-order mark, CRLF endings and a DOC key that only it has.
    QVERIFY(FileIO::writeAtomically(env, QByteArray("# Db\nDB_HOST=h\nDB_PASS=secret\n# OFF=1\n")));
    QVERIFY(FileIO::writeAtomically(example, QByteArray("\xEF\xBB\xBF# Db\r\nDB_HOST=\r\nDOC=kept\r\n")));

    // Exit 1 because each file lacks a key: the example lacks DB_PASS and the .env lacks DOC. The
    // commented-out OFF is not counted missing from the example.
    const Run compared = runCli({u"compare"_s, env, example, u"--json"_s});
    QCOMPARE(compared.exitCode, 1);
    const QJsonObject json = QJsonDocument::fromJson(compared.out).object();
    QCOMPARE(json.value(u"files"_s).toArray().size(), 2);
    QCOMPARE(json.value(u"missing"_s).toObject().value(example).toArray(), QJsonArray({u"DB_PASS"_s}));
    QCOMPARE(json.value(u"missing"_s).toObject().value(env).toArray(), QJsonArray({u"DOC"_s}));
    QCOMPARE(json.value(u"inactive"_s).toObject().value(env).toArray(), QJsonArray());
    QVERIFY(!compared.out.contains("secret"));
    const Run text = runCli({u"compare"_s, env, example});
    // Text form: one line per file with its missing keys, in the order shown, and no values.
    QCOMPARE(text.out, (env + u": missing DOC\n"_s + example + u": missing DB_PASS\n"_s).toUtf8());

    // A dry run changes nothing; the real one keeps the example's mark, endings and own keys.
    const Run dry = runCli({u"example"_s, env, u"--dry-run"_s, u"--json"_s});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(dry.out).object().value(u"added"_s).toArray(), QJsonArray({u"DB_PASS"_s}));
    QCOMPARE(QJsonDocument::fromJson(dry.out).object().value(u"created"_s), QJsonValue(false));
    QCOMPARE(FileIO::readAll(example).value(), QByteArray("\xEF\xBB\xBF# Db\r\nDB_HOST=\r\nDOC=kept\r\n"));
    // Without --dry-run, DB_PASS goes in after its neighbour DB_HOST with an empty value. The
    // example's byte-order mark, CRLF endings and DOC line are kept, and standard output lists
    // each added key.
    QCOMPARE(runCli({u"example"_s, env}).out, QByteArray("DB_PASS\n"));
    QCOMPARE(FileIO::readAll(example).value(), QByteArray("\xEF\xBB\xBF# Db\r\nDB_HOST=\r\nDB_PASS=\r\nDOC=kept\r\n"));

    // Created without values when there is none; refused for a source without keys.
    const QString other = project.filePath(u"other.example"_s);
    const Run created = runCli({u"example"_s, env, u"--output"_s, other, u"--json"_s});
    QCOMPARE(QJsonDocument::fromJson(created.out).object().value(u"created"_s), QJsonValue(true));
    // A newly created example copies the structure with every value dropped, the commented-out OFF
    // included. It uses plain LF and no byte-order mark.
    QCOMPARE(FileIO::readAll(other).value(), QByteArray("# Db\nDB_HOST=\nDB_PASS=\n# OFF=\n"));
    const QString keyless = write(u"keyless.env"_s, "# nothing\n");
    const Run refused = runCli({u"example"_s, keyless, u"--output"_s, other});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("no keys"), refused.err.constData());
    // The refusal leaves the earlier other.example exactly as created.
    QCOMPARE(FileIO::readAll(other).value(), QByteArray("# Db\nDB_HOST=\nDB_PASS=\n# OFF=\n"));

    // fill: the template's values on request; then nothing lacks.
    const QString target = write(u"fill.env"_s, "DB_HOST=mine\n");
    // --values template copies DB_PASS's value from the source. DB_HOST keeps 'mine', and the
    // commented-out OFF is not added.
    const Run filled = runCli({u"fill"_s, target, u"--from"_s, env, u"--values"_s, u"template"_s, u"--json"_s});
    QCOMPARE(filled.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(filled.out).object().value(u"added"_s).toArray(), QJsonArray({u"DB_PASS"_s}));
    QCOMPARE(FileIO::readAll(target).value(), QByteArray("DB_HOST=mine\nDB_PASS=secret\n"));
    QCOMPARE(runCli({u"compare"_s, env, target}).exitCode, 0);

    // Usage errors exit 2: compare with one file, compare with a missing second file, fill without
    // --from, and a --values choice outside blank and template.
    QCOMPARE(runCli({u"compare"_s, env}).exitCode, 2);
    QCOMPARE(runCli({u"compare"_s, env, project.filePath(u"absent"_s)}).exitCode, 2);
    QCOMPARE(runCli({u"fill"_s, target}).exitCode, 2);
    QCOMPARE(runCli({u"fill"_s, target, u"--from"_s, env, u"--values"_s, u"all"_s}).exitCode, 2);
}

void TestCli::compareNamesAnyFileName_data()
{
    // Each row holds the raw bytes of the file's name, how the text output must show it, and the
    // string the JSON must decode to.
    QTest::addColumn<QByteArray>("name");  // the file's name, bytes
    QTest::addColumn<QByteArray>("shown"); // in the text output
    QTest::addColumn<QString>("inJson");   // the JSON string, read back
    // A byte that is not UTF-8 shows as a quoted octal escape in the text output.
    QTest::newRow("not UTF-8") << QByteArray(".env\xff") << QByteArray("\".env\\377\"") << u".env"_s + QChar(0xDCFF);
    QTest::newRow("line break") << QByteArray(".env\nx") << QByteArray("\".env\\nx\"") << u".env\nx"_s;
    QTest::newRow("carriage return, tab, quote, backslash")
            << QByteArray(".env\r\t\"\\") << QByteArray("\".env\\r\\t\\\"\\\\\"") << u".env\r\t\"\\"_s;
    QTest::newRow("other control characters") << QByteArray(".env\x01\x7f") << QByteArray("\".env\\001\\177\"") << u".env\x01\x7f"_s;
    // Names that need no escape are printed as they are, UTF-8 included.
    QTest::newRow("UTF-8") << QByteArray(".env.\xc3\xa9t\xc3\xa9") << QByteArray(".env.\xc3\xa9t\xc3\xa9") << u".env.été"_s;
    // A backslash alone needs no quoting. With a quote or control character present, the whole
    // name is quoted and the backslash doubled.
    QTest::newRow("backslash alone") << QByteArray(".env\\x") << QByteArray(".env\\x") << u".env\\x"_s;
}

// compare names files by any name: on one line of the text output (escaped as git escapes
// names), and as the same JSON string `scan` writes (a byte that is not UTF-8 as \udcXX), in
// output that is UTF-8 throughout.
void TestCli::compareNamesAnyFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    QFETCH(QString, inJson);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    QVERIFY(FileIO::writeAtomically(QFile::decodeName(folder + "/.env.example"), "A=1\nB=2\n"));
    const QByteArray path = folder + '/' + name;
    // The file is created through the raw byte path with O_EXCL, which fails if the name exists,
    // bypassing Qt's file-name decoding.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    // (QTemporaryDir cannot remove a name that is not UTF-8.)
    const auto removeFile = qScopeGuard([&] { ::unlink(path.constData()); });
    QCOMPARE(::write(fd, "A=1\n", 4), ssize_t(4));
    ::close(fd);
    // The name reaches the program byte for byte through printf's octal escapes.
    QByteArray octal;
    // Each byte becomes a three-digit octal escape, so 0xFF gives \377 and '.' gives \056. printf
    // in the shell turns these back into the exact bytes before the program sees them.
    for (const char byte : name)
        octal += '\\' + QByteArray::number(uchar(byte), 8).rightJustified(3, '0');
    const auto compare = [&](const QStringList &more) {
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        // Inside the script, $0 is the program and $1 the escaped name. After shift, any extra
        // arguments such as --json follow the example file.
        shell.start(u"sh"_s, QStringList{u"-c"_s, u"name=$(printf \"$1\"); shift; exec \"$0\" compare \"$name\" .env.example \"$@\""_s,
                                         QStringLiteral(KELVANE_CLI_PATH), QString::fromLatin1(octal)}
                                     + more);
        shell.waitForFinished(30000);
        return std::pair(shell.exitCode(), shell.readAllStandardOutput());
    };

    const auto [textExit, text] = compare({});
    // Exit 1 because the oddly named file lacks B.
    QCOMPARE(textExit, 1);
    QCOMPARE(text, shown + ": missing B\n");

    const auto [jsonExit, json] = compare({u"--json"_s});
    QCOMPARE(jsonExit, 1);
    // A stateless UTF-8 decoder flags any invalid sequence. The JSON bytes must be valid UTF-8
    // with no replacement character, even for a name that is not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(json);
    QVERIFY2(!utf8.hasError(), json.constData());
    QVERIFY2(!decoded.contains(QChar::ReplacementCharacter), json.constData());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // The name, read back as a JSON string, must equal the row's string both in files and as the
    // key under missing.
    QCOMPARE(object.value(u"files"_s).toArray().first().toString(), inJson);
    QCOMPARE(object.value(u"missing"_s).toObject().value(inJson).toArray(), QJsonArray({u"B"_s}));
}

// doctor: what git would publish and others can read, repeated keys and lines that are no
// entries; --fix mends what it can and a second run changes nothing; --staged reads the index.
void TestCli::doctorFindsAndFixes()
{
    QTemporaryDir repo;
    // Runs git in the repository with a fixed identity, so commits work on any machine. It is true
    // only on exit 0 within 30 seconds.
    const auto git = [&](const QStringList &arguments) {
        QProcess process;
        process.setWorkingDirectory(repo.path());
        process.start(u"git"_s, QStringList{u"-c"_s, u"user.name=t"_s, u"-c"_s, u"user.email=t@t"_s} + arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    QVERIFY(git({u"init"_s, u"-q"_s}));
    // Writes a file under the repository, creating its folders, then sets the given mode.
    const auto put = [&](const QString &name, const QByteArray &bytes, int mode) {
        QDir().mkpath(QFileInfo(repo.filePath(name)).absolutePath());
        QVERIFY(FileIO::writeAtomically(repo.filePath(name), bytes));
        QCOMPARE(::chmod(QFile::encodeName(repo.filePath(name)).constData(), mode), 0);
    };
    put(u".env"_s, "DB_XBOBYRGH=osdtto6\nM=0\nO=3\nPI-KKS=4\n", 0644);
    put(u".env.example"_s, "DB_PASSWORD=\n", 0644);
    put(u"apps/.env.test"_s, "GH=ghp_abc\n", 0600);
    // The .gitignore uses CRLF, so lines that --fix appends must use CRLF too.
    QVERIFY(FileIO::writeAtomically(repo.filePath(u".gitignore"_s), QByteArray("node_modules\r\n")));
    QVERIFY(git({u"add"_s, u"apps/.env.test"_s, u".env.example"_s, u".gitignore"_s}));
    QVERIFY(git({u"commit"_s, u"-qm"_s, u"first"_s}));

    const Run found = runCli({u"doctor"_s, repo.path(), u"--json"_s});
    QCOMPARE(found.exitCode, 1);
    QStringList seen;
    for (const QJsonValue &finding : QJsonDocument::fromJson(found.out).object().value(u"findings"_s).toArray()) {
        const QJsonObject f = finding.toObject();
        seen << f.value(u"file"_s).toString() + u' ' + f.value(u"code"_s).toString() + u' '
                        + (f.value(u"line"_s).isNull() ? u"-"_s : QString::number(f.value(u"line"_s).toInt()));
        QVERIFY(!f.value(u"message"_s).toString().isEmpty());
    }
    QCOMPARE(seen, (QStringList{u".env not-ignored -"_s, u".env readable-by-others -"_s, u".env duplicate-key 3"_s,
                                u".env not-understood 4"_s, u"apps/.env.test tracked 1"_s}));
    QVERIFY(!found.out.contains("hunter2") && !found.out.contains("ghp_abc"));

    // --fix: ignored and private; the tracked file stays tracked without --untrack.
    const Run fixed = runCli({u"doctor"_s, repo.path(), u"--fix"_s});
    // Still exit 1 after fixing, because the duplicate key, the bad line and the tracked file
    // remain.
    QCOMPARE(fixed.exitCode, 1);
    QVERIFY2(fixed.out.contains(".env: fixed not-ignored") && fixed.out.contains(".env: fixed readable-by-others"),
             fixed.out.constData());
    // The fix appends '/.env', anchored at the repository root, and a pattern for the program's
    // own temporary files. Each line takes the file's CRLF ending.
    QCOMPARE(FileIO::readAll(repo.filePath(u".gitignore"_s)).value(), QByteArray("node_modules\r\n/.env\r\n*.__kelvane_*.tmp\r\n"));
    QCOMPARE(QFileInfo(repo.filePath(u".env"_s)).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser);
    QVERIFY(fixed.out.contains("apps/.env.test:1: tracked"));

    const Run untracked = runCli({u"doctor"_s, repo.path(), u"--fix"_s, u"--untrack"_s});
    QVERIFY2(untracked.out.contains("apps/.env.test: fixed tracked"), untracked.out.constData());
    // --untrack stops tracking the file but keeps it on disk. It also ignores the file with
    // another anchored line.
    QVERIFY(QFile::exists(repo.filePath(u"apps/.env.test"_s)));
    const QByteArray gitignore = FileIO::readAll(repo.filePath(u".gitignore"_s)).value();
    QCOMPARE(gitignore, QByteArray("node_modules\r\n/.env\r\n*.__kelvane_*.tmp\r\n/apps/.env.test\r\n"));
    // A second run finds only what cannot be mended and changes nothing.
    const Run again = runCli({u"doctor"_s, repo.path(), u"--fix"_s, u"--untrack"_s});
    // Only the unfixable findings remain, in the text form 'file:line: code: message'. The
    // duplicate's message names the line of the first A.
    QCOMPARE(again.out, QByteArray(".env:3: duplicate-key: A is set again (first on line 2); the last one is read\n"
                                   ".env:4: not-understood: not an entry: a key may not contain '-'\n"));
    QCOMPARE(FileIO::readAll(repo.filePath(u".gitignore"_s)).value(), gitignore);

    // --staged: what the index holds, for a pre-commit hook.
    QCOMPARE(runCli({u"doctor"_s, repo.path(), u"--staged"_s}).exitCode, 0);
    put(u"config/.env.prod"_s, "API_KEY=live\n", 0600);
    QVERIFY(git({u"add"_s, u"config/.env.prod"_s}));
    const Run staged = runCli({u"doctor"_s, repo.path(), u"--staged"_s});
    QCOMPARE(staged.exitCode, 1);
    QVERIFY2(staged.out.startsWith("config/.env.prod:1: tracked"), staged.out.constData());

    // --untrack without --fix is refused as usage. A repository path that does not exist is a
    // failure with exit 1.
    QCOMPARE(runCli({u"doctor"_s, repo.path(), u"--untrack"_s}).exitCode, 2);
    QCOMPARE(runCli({u"doctor"_s, repo.filePath(u"absent"_s)}).exitCode, 1);
}

// `get` prints what dotenv reads for each key: the last assignment, `export`, quotes, escapes,
// inline comments, lines over several lines; an encrypted value as stored, or decrypted.
void TestCli::getReadsAsDotenv()
{
    // The fixture covers a repeated key, export, an empty value, a \n escape inside double quotes,
    // single quotes with an inline comment, and a real line break inside quotes. It also has
    // blanks around '=', a commented-out G and backticks.
    const QString path = write(u"get.env"_s, "A=first\nexport A=\"second value\"\nB=\nC=\"line1\\nline2\"\nD='x y' # note\n"
                                             "E=\"one\ntwo\"\nF = spaced  \n# G=off\nH=`tick`\n");
    // node, with the real dotenv module, parses the same file. Every key it reads, with its value,
    // is what get must print followed by a newline.
    QProcess node;
    node.start(u"node"_s, {QStringLiteral(KELVANE_DOTENV_SCRIPT), QStringLiteral(KELVANE_DOTENV_MODULE), path});
    QVERIFY(node.waitForFinished(60000));
    const QJsonObject read = QJsonDocument::fromJson(node.readAllStandardOutput()).array().first().toObject();
    // Requiring at least seven keys keeps an empty or partial parse from letting the loop below
    // pass without checking anything.
    QVERIFY(read.size() >= 7);
    for (auto it = read.constBegin(); it != read.constEnd(); ++it) {
        const Run got = runCli({u"get"_s, path, it.key()});
        QCOMPARE(got.exitCode, 0);
        QCOMPARE(QString::fromUtf8(got.out), it.value().toString() + u'\n');
    }
    // G exists only commented out, so get fails with exit 1 and names the key.
    const Run missing = runCli({u"get"_s, path, u"G"_s});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(missing.err.contains("does not set G"));

    // Encrypted: as stored; with --decrypt, through dotenvx.
    QTemporaryDir project;
    const QString env = project.path() + u"/.env"_s;
    QVERIFY(FileIO::writeAtomically(env, "SECRET=opensesame\n"));
    QVERIFY(encryptWithDotenvx(project.path(), env));
    const Run stored = runCli({u"get"_s, env, u"SECRET"_s});
    QVERIFY2(stored.out.startsWith("encrypted:"), stored.out.constData());
    const Run decrypted = runCli({u"get"_s, env, u"SECRET"_s, u"--decrypt"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)});
    QCOMPARE(decrypted.exitCode, 0);
    QCOMPARE(decrypted.out, QByteArray("opensesame\n"));
    // --masked prints eight asterisks whatever the stored ciphertext's length.
    QCOMPARE(runCli({u"get"_s, env, u"SECRET"_s, u"--masked"_s}).out, QByteArray("********\n"));
}

void TestCli::getWithoutShowing()
{
    // Values of different lengths. EMOJI ends in two characters outside the Basic Multilingual
    // Plane, each of which is two UTF-16 units.
    const QString path = write(u"masked.env"_s, "SHORT=abc\nLONG=abcdefghijklmnop\nEMPTY=\nEMOJI=\"abcdef😀😀\"\n");
    // Each case holds the arguments after the file, the exit code and the exact standard output.
    // --peek N shows the last N characters after the asterisks only with at least 4 characters per
    // one shown. LONG has 16 and may show 4. EMOJI has 8 and may show 2. SHORT has 3, short of the
    // 4 one needs.
    const QList<std::tuple<QStringList, int, QByteArray>> cases = {
            {{u"LONG"_s, u"--masked"_s}, 0, "********\n"},
            {{u"EMPTY"_s, u"--masked"_s}, 0, "\n"},
            {{u"LONG"_s, u"--peek"_s, u"4"_s}, 0, "********mnop\n"},
            {{u"SHORT"_s, u"--peek"_s, u"1"_s}, 0, "********\n"}, // shorter than 4 characters per one shown
            {{u"EMOJI"_s, u"--peek"_s, u"2"_s}, 0, "********\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n"}, // characters, not UTF-16 units
            {{u"SHORT"_s, u"--exists"_s}, 0, ""},
            {{u"NONE"_s, u"--exists"_s}, 1, ""},
            {{u"LONG"_s, u"--peek"_s, u"0"_s}, 2, ""},
            {{u"LONG"_s, u"--masked"_s, u"--exists"_s}, 2, ""},
            {{u"LONG"_s, u"--masked"_s, u"--decrypt"_s}, 2, ""},
            {{u"LONG"_s, u"--dotenvx"_s, u"x"_s}, 2, ""},
    };
    // Whatever the mode, the first eight characters of LONG must never appear on either stream.
    for (const auto &[arguments, exitCode, output] : cases) {
        const Run run = runCli(QStringList{u"get"_s, path} + arguments);
        QVERIFY2(run.exitCode == exitCode, qPrintable(arguments.join(u' ')));
        QCOMPARE(run.out, output);
        QVERIFY(!run.out.contains("abcdefgh") && !run.err.contains("abcdefgh"));
    }
}

void TestCli::installSkills_data()
{
    // The same checks run under the command's name and under its alias.
    QTest::addColumn<QString>("command");
    QTest::newRow("install-skills") << u"install-skills"_s;
    QTest::newRow("install-guardrails, its first name") << u"install-guardrails"_s;
}

void TestCli::installSkills()
{
    QFETCH(QString, command);
    // The help names the command once, by its name.
    const Run help = runCli({u"--help"_s});
    // The help lists install-skills once, with its --project option, and never mentions the alias.
    QVERIFY2(help.out.contains("\n  install-skills [--project DIR]") && !help.out.contains("guardrails"), help.out.constData());

    QTemporaryDir home;
    QTemporaryDir project;
    // A project that is not a folder: refused before anything is written.
    const Run refused = runCli({command, u"--home"_s, home.path(), u"--project"_s, m_dir.filePath(u"nope"_s)});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    const Run first = runCli({command, u"--home"_s, home.path(), u"--project"_s, project.path()});
    QCOMPARE(first.exitCode, 0);
    // The first run prints 14 lines, tab-separated.
    QCOMPARE(first.out.count('\n'), 14);
    QVERIFY(first.out.contains("codex-cli\t-\tinstalled\t" + QFile::encodeName(home.path()) + "/.codex/AGENTS.md"));
    // A second run over the same home and project, in JSON, reports 8 targets as markerUpdated.
    const Run second = runCli({command, u"--home"_s, home.path(), u"--project"_s, project.path(), u"--json"_s});
    QCOMPARE(second.exitCode, 0);
    const QJsonObject session = QJsonDocument::fromJson(second.out).object();
    QCOMPARE(session.value(u"skillID"_s).toString(), u"quorvalent"_s);
    QVERIFY(!session.value(u"origin"_s).toString().isEmpty());
    int updated = 0;
    for (const QJsonValue &report : session.value(u"reports"_s).toArray())
        updated += report.toObject().value(u"status"_s).toString() == u"markerUpdated";
    QCOMPARE(updated, 8);
}

void TestCli::optionsEndAtDoubleDash()
{
    // A file named '-h' is created. The current folder is changed so the relative name resolves,
    // because runCli sets no working folder here and the child inherits this one. '--' makes
    // render read '-h' as a file rather than print help.
    const QString dashed = write(u"-h"_s, "A=1\n");
    QDir::setCurrent(m_dir.path());
    const Run run = runCli({u"render"_s, u"--"_s, u"-h"_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("A=1\n"));
    // The removal must succeed, which also confirms the file was really there under that name.
    QVERIFY(QFile::remove(dashed));
}

void TestCli::failedOutputIsAnError()
{
    QProcess process;
    // On Linux, /dev/full fails every write with no space left. render's output therefore fails,
    // and it must exit 1 with that reason rather than report success.
    process.setStandardOutputFile(u"/dev/full"_s);
    process.start(QStringLiteral(KELVANE_CLI_PATH), {u"render"_s, write(u"out.env"_s, "A=1\n")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().startsWith("kelvane-cli: cannot write the output: No space left on device"));
}

void TestCli::usage_data()
{
    // Each row holds the arguments, the expected exit code, and text that must appear in the
    // output.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told"); // on standard output for help, on standard error for a refusal
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: kelvane-cli COMMAND ARGUMENTS\n"_s;
    QTest::newRow("short help") << QStringList{u"parse"_s, u"-h"_s} << 0 << u"Usage: kelvane-cli parse FILE\n"_s;
    QTest::newRow("a command's help") << QStringList{u"fill"_s, u"--help"_s} << 0
                                      << u"Usage: kelvane-cli fill TARGET --from TEMPLATE [--values blank|template]"_s;
    // Help asked for through the alias shows the usage under the current name.
    QTest::newRow("help by the first name") << QStringList{u"install-guardrails"_s, u"-h"_s} << 0
                                            << u"Usage: kelvane-cli install-skills "_s;
    QTest::newRow("nothing") << QStringList{} << 2 << u"kelvane-cli: no command given"_s;
    QTest::newRow("unknown command") << QStringList{u"frobnicate"_s, u"x"_s} << 2 << u"unknown command 'frobnicate'"_s;
    QTest::newRow("no file") << QStringList{u"parse"_s} << 2 << u"wrong number of arguments for 'parse'"_s;
    QTest::newRow("two files") << QStringList{u"render"_s, u"a"_s, u"b"_s} << 2 << u"wrong number of arguments for 'render'"_s;
    QTest::newRow("another command's option") << QStringList{u"parse"_s, u"--json"_s, u"a"_s} << 2
                                              << u"'--json' does not belong to 'parse'"_s;
    QTest::newRow("unknown option") << QStringList{u"keys"_s, u"a"_s, u"--jsn"_s} << 2 << u"unknown option '--jsn'"_s;
    QTest::newRow("missing value") << QStringList{u"fill"_s, u"a"_s, u"--from"_s} << 2 << u"'--from' needs a value"_s;
    QTest::newRow("missing option") << QStringList{u"fill"_s, u"a"_s} << 2 << u"'fill' needs --from TEMPLATE"_s;
    QTest::newRow("value not allowed") << QStringList{u"fill"_s, u"a"_s, u"--from=b"_s, u"--values"_s, u"all"_s} << 2
                                       << u"'--values' takes one of blank, template, not 'all'"_s;
    QTest::newRow("options that exclude each other")
            << QStringList{u"get"_s, u"a"_s, u"K"_s, u"--masked"_s, u"--exists"_s} << 2 << u"choose one of '--masked', '--exists'"_s;
    QTest::newRow("an option without the one it needs")
            << QStringList{u"doctor"_s, u"--untrack"_s} << 2 << u"'--untrack' goes with '--fix'"_s;
}

void TestCli::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // A reference to whichever stream should carry the message, chosen by the expected exit code.
    const QByteArray &text = exitCode == 0 ? run.out : run.err;
    QVERIFY2(text.contains(told.toUtf8()), text.constData());
    // The other stream must stay empty: help writes only to standard output, and a refusal only to
    // standard error.
    QCOMPARE((exitCode == 0 ? run.err : run.out), QByteArray());
    if (exitCode == 0) {
        // A command's help is that command's usage alone; the overview lists every command.
        QCOMPARE(text.contains("\nCommands:\n"), arguments.size() == 1);
    } else {
        // A refusal is one line naming the problem and where the usage is.
        QVERIFY2(text.startsWith("kelvane-cli: ") && text.count('\n') == 1 && text.endsWith(" --help')\n"), text.constData());
    }
}

void TestCli::version_data()
{
    // Two rows: a home folder with dotenvx installed in .local/bin, and one without it.
    QTest::addColumn<bool>("withDotenvx");
    QTest::newRow("dotenvx in ~/.local/bin") << true;
    QTest::newRow("no dotenvx") << false;
}

void TestCli::version()
{
    QFETCH(bool, withDotenvx);
    // Skipped when dotenvx sits in a system-wide folder, where the row without dotenvx would still
    // find it.
    if (!withDotenvx && (QFile::exists(u"/usr/local/bin/dotenvx"_s) || QFile::exists(u"/opt/homebrew/bin/dotenvx"_s)))
        QSKIP("this machine has dotenvx where every user finds it");
    // A home of its own, with or without the real dotenvx where the window looks for it.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(u".local/bin"_s));
    // The absolute path lets the link in the test's home resolve from anywhere.
    const QString tool = QFileInfo(QStringLiteral(KELVANE_DOTENVX_2)).absoluteFilePath();
    if (withDotenvx)
        QVERIFY(QFile::link(tool, home.filePath(u".local/bin/dotenvx"_s)));
    // node for dotenvx, and no other folder where a dotenvx could be.
    const QString node = QFileInfo(QStandardPaths::findExecutable(u"node"_s)).absolutePath();
    // HOME is the temporary home. PATH holds only node's folder, /usr/bin and /bin, so the link in
    // .local/bin is the one dotenvx a lookup can reach apart from those folders.
    const Run run = runCli({u"--version"_s}, {.environment = {u"HOME="_s + home.path(), u"PATH="_s + node + u":/usr/bin:/bin"_s}});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QList<QByteArray> lines = run.out.split('\n');
    // Splitting gives three parts: the program's version, the dotenvx line, and the empty text
    // after the final newline.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(QRegularExpression(u"^kelvane-cli \\d+\\.\\d+\\.\\d+$"_s).match(QString::fromUtf8(lines[0])).hasMatch(),
             run.out.constData());
    if (withDotenvx) {
        // The version the tool itself gives.
        QProcess dotenvx;
        dotenvx.start(tool, {u"--version"_s});
        QVERIFY(dotenvx.waitForFinished(60000));
        const QByteArray said = dotenvx.readAllStandardOutput().trimmed();
        QVERIFY(!said.isEmpty());
        // The second line gives dotenvx's own --version text plus where it was found, which is the
        // link in the home's .local/bin.
        QCOMPARE(lines[1], "dotenvx " + said + " (" + QFile::encodeName(home.filePath(u".local/bin/dotenvx"_s)) + ')');
    } else {
        QVERIFY2(lines[1].startsWith("dotenvx: not found"), run.out.constData());
    }
}

void TestCli::helpFitsTheTerminal_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    // Every help text is checked in the C locale and in Korean, whose Hangul syllables take two
    // columns each.
    for (const QString &language : {u"C.UTF-8"_s, u"ko_KR.UTF-8"_s}) {
        QTest::addRow("%s overview", qPrintable(language)) << language << QStringList{u"--help"_s};
        for (const QString &command : {u"set"_s, u"get"_s, u"fill"_s, u"doctor"_s, u"install-skills"_s})
            QTest::addRow("%s %s", qPrintable(language), qPrintable(command)) << language << QStringList{command, u"--help"_s};
    }
}

void TestCli::helpFitsTheTerminal()
{
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    // LANGUAGE, LC_ALL and LC_MESSAGES are emptied, so LANG alone picks the language.
    const Run run = runCli(arguments, {.environment = {u"LANGUAGE="_s, u"LC_ALL="_s, u"LC_MESSAGES="_s, u"LANG="_s + language}});
    QCOMPARE(run.exitCode, 0);
    // The text wraps within 80 columns, Hangul two columns a character; a usage line is left whole.
    for (const QString &line : QString::fromUtf8(run.out).split(u'\n')) {
        if (line.contains(u"kelvane-cli"_s))
            continue;
        qsizetype columns = 0;
        // U+AC00 to U+D7A3 is the Hangul syllable block. Each of those counts 2 columns and every
        // other UTF-16 unit 1, so a line of 40 syllables counts 80 and fails.
        for (const QChar c : line)
            columns += c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3 ? 2 : 1;
        // Requiring fewer than 80 allows at most 79 columns per line.
        QVERIFY2(columns < 80, qPrintable(line));
    }
}

KELVANE_TEST_MAIN(TestCli)
#include "tst_cli.moc"
