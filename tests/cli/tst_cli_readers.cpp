// kelvane-cli and the other programs that read env files: `get --as` prints a value as one of
// them reads it, `doctor --readers` tells which keys they read differently (never a value) and
// rewrites those they all read as one value, `readers` lists them. What the programs read is
// checked against the real ones where the machine has them: npm dotenv, dash, python-dotenv.
#include "CliRun.h"
#include "common/TestEnvironment.h"
#include "document/EnvReaders.h"
#include "util/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a real program sets: key -> value as bytes; nothing when it refused the file.
using Variables = QHash<QByteArray, QByteArray>;

// Runs a program with only the NAME=value settings in `environment` inserted, and stdin on the
// null device so a program that reads input sees end of file. It returns stdout only for a normal
// exit with code 0 within 60 s; a timeout, crash or nonzero exit gives nullopt.
std::optional<QByteArray> runProgram(const QString &program, const QStringList &arguments, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment clean;
    for (const QString &setting : environment)
        clean.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(clean);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// Keeps only members whose value is a JSON string, as UTF-8 bytes. Invalid JSON or a non-object
// gives an empty map.
Variables fromJson(const QByteArray &json)
{
    Variables variables;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isString()) // python-dotenv gives a key alone as null: it sets nothing
            variables.insert(it.key().toUtf8(), it.value().toString().toUtf8());
    }
    return variables;
}

// `set -a; . FILE` in dash, with no environment and a PATH where no program is found: a line
// that would run one runs nothing. What the shell has without the file is left out.
std::optional<Variables> readBySh(const QString &file, const QString &emptyFolder)
{
    // env -i clears the environment, and PATH points at an empty folder. "sh" becomes $0 and the
    // file becomes $1 of the dash script. `set -a` exports each assignment, so `env -0` prints
    // everything the file set, NUL-separated.
    const auto variables = [&](const QString &path) -> std::optional<Variables> {
        const std::optional<QByteArray> out = runProgram(u"/usr/bin/env"_s,
                                                         {u"-i"_s, u"PATH="_s + emptyFolder, u"/bin/dash"_s, u"-c"_s,
                                                          u"set -a; . \"$1\"; exec /usr/bin/env -0"_s, u"sh"_s, path});
        if (!out)
            return std::nullopt;
        Variables found;
        // Each item is split at its first '=': "A=x=y" gives key A and value "x=y". Items with no
        // '=' or an empty key are skipped.
        for (const QByteArray &item : out->split('\0')) {
            if (const qsizetype equals = item.indexOf('='); equals > 0)
                found.insert(item.first(equals), item.sliced(equals + 1));
        }
        return found;
    };
    // An empty file one level above the empty folder, in the test's own directory. Reading it
    // gives what dash sets with no file at all.
    const QString nothing = emptyFolder + u"/../empty.env"_s;
    FileIO::writeAtomically(nothing, QByteArray());
    // Both reads must succeed. A baseline key the file leaves at the same value is removed; a key
    // the file sets to another value stays.
    const std::optional<Variables> base = variables(nothing);
    std::optional<Variables> read = variables(file);
    if (!base || !read)
        return std::nullopt;
    for (auto it = base->constBegin(); it != base->constEnd(); ++it) {
        if (read->value(it.key()) == it.value())
            read->remove(it.key());
    }
    return read;
}

std::optional<Variables> readByDotenv(const QString &file)
{
    const std::optional<QByteArray> out = runProgram(
            u"node"_s, {QStringLiteral(KELVANE_DOTENV_SCRIPT), QStringLiteral(KELVANE_DOTENV_MODULE), file},
            {u"PATH="_s + qEnvironmentVariable("PATH")});
    if (!out)
        return std::nullopt;
    // The dotenv script prints a JSON array whose first element is the object of read variables.
    // It is serialized again so that fromJson keeps only its string members.
    return fromJson(QJsonDocument(QJsonDocument::fromJson(*out).array().first().toObject()).toJson());
}

bool pythonDotenvInstalled()
{
    // python-dotenv counts as installed when `import dotenv` exits with 0.
    return runProgram(u"/usr/bin/python3"_s, {u"-c"_s, u"import dotenv"_s}).has_value();
}

std::optional<Variables> readByPythonDotenv(const QString &file)
{
    // dotenv_values is written out as JSON; fromJson then drops the null a key alone gets.
    const std::optional<QByteArray> out = runProgram(
            u"/usr/bin/python3"_s,
            {u"-c"_s,
             u"import json, sys\nfrom dotenv import dotenv_values\nsys.stdout.write(json.dumps(dotenv_values(sys.argv[1])))"_s, file});
    if (!out)
        return std::nullopt;
    return fromJson(*out);
}

} // namespace

class TestCliReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readersListsEveryId();
    void getAs_data();
    void getAs();
    void getAsWithOtherOptions();
    void doctorTellsWhoReadsDifferently();
    void doctorFixesWhatReadsAsOneValue();
    void doctorFixRewrites_data();
    void doctorFixRewrites();
    void doctorReadersUsage_data();
    void doctorReadersUsage();

private:
    QTemporaryDir m_dir;
    QString m_emptyFolder;
    // Creates missing parent folders, so names like "apps/.env" work. A failed write stops the
    // whole test run.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!FileIO::writeAtomically(path, bytes))
            qFatal("cannot write fixture");
        return path;
    }
    // The findings of one code in doctor's JSON: "LINE MESSAGE" each.
    static QStringList findingsOf(const QByteArray &json, const QString &code)
    {
        QStringList found;
        for (const QJsonValue &finding : QJsonDocument::fromJson(json).object().value(u"findings"_s).toArray()) {
            const QJsonObject f = finding.toObject();
            if (f.value(u"code"_s).toString() == code)
                found << (f.value(u"line"_s).isNull() ? u"-"_s : QString::number(f.value(u"line"_s).toInt())) + u' '
                                 + f.value(u"message"_s).toString();
        }
        return found;
    }
};

void TestCliReaders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Used as PATH for dash, so a value that would run a program finds nothing to run.
    m_emptyFolder = m_dir.filePath(u"no-programs"_s);
    QVERIFY(QDir().mkpath(m_emptyFolder));
}

void TestCliReaders::readersListsEveryId()
{
    // Plain output is one "id version" line per reader, in the order of EnvReaders::readers(),
    // with dotenv first.
    const CliRun listed = runCli({u"readers"_s});
    QCOMPARE(listed.exitCode, 0);
    const QStringList lines = QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts);
    const QList<EnvReaders::ReaderInfo> &readers = EnvReaders::readers();
    QCOMPARE(lines.size(), readers.size());
    for (qsizetype i = 0; i < readers.size(); ++i) {
        QCOMPARE(lines[i].section(u' ', 0, 0), readers[i].id);
        QCOMPARE(lines[i].section(u' ', 1).trimmed(), readers[i].version);
    }
    QCOMPARE(lines.first().section(u' ', 0, 0), u"dotenv"_s);
    QVERIFY(lines.join(u' ').contains(u"python-dotenv"_s) && lines.join(u' ').contains(u"systemd"_s));

    // The JSON form holds the same readers in the same order, plus a "default" flag that must
    // match EnvReaders::defaultReaders().
    const CliRun json = runCli({u"readers"_s, u"--json"_s});
    QCOMPARE(json.exitCode, 0);
    const QJsonArray array = QJsonDocument::fromJson(json.out).object().value(u"readers"_s).toArray();
    QCOMPARE(array.size(), readers.size());
    for (qsizetype i = 0; i < readers.size(); ++i) {
        QCOMPARE(array[i].toObject().value(u"id"_s).toString(), readers[i].id);
        QCOMPARE(array[i].toObject().value(u"version"_s).toString(), readers[i].version);
        QCOMPARE(array[i].toObject().value(u"default"_s).toBool(), EnvReaders::defaultReaders().contains(readers[i].reader));
    }
}

// Each line stands between B=bee and Z=zed, so that a reference to an earlier key and a line
// that swallows the next show. The expected output is what the real program read (measured on
// Debian 12 and npm's current dotenv); where the machine has the program, it is asked again.
void TestCliReaders::getAs_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("# without a blank, dotenv") << QByteArray("A=pass#123\n") << u"dotenv"_s << 0 << QByteArray("pass\n");
    QTest::newRow("# without a blank, python-dotenv")
            << QByteArray("A=pass#123\n") << u"python-dotenv"_s << 0 << QByteArray("pass#123\n");
    QTest::newRow("# without a blank, sh") << QByteArray("A=pass#123\n") << u"sh"_s << 0 << QByteArray("pass#123\n");
    QTest::newRow("lines in quotes, dotenv") << QByteArray("A=\"line1\nline2\"\n") << u"dotenv"_s << 0 << QByteArray("line1\nline2\n");
    QTest::newRow("lines in quotes, sh") << QByteArray("A=\"line1\nline2\"\n") << u"sh"_s << 0 << QByteArray("line1\nline2\n");
    QTest::newRow("lines in quotes, ruby-dotenv")
            << QByteArray("A=\"line1\nline2\"\n") << u"ruby-dotenv"_s << 0 << QByteArray("\"line1\n");
    QTest::newRow("non-ASCII, sh") << "A=h\xc3\xa9llo\n"_ba << u"sh"_s << 0 << "h\xc3\xa9llo\n"_ba;
    QTest::newRow("non-ASCII, python-dotenv") << "A=h\xc3\xa9llo\n"_ba << u"python-dotenv"_s << 0 << "h\xc3\xa9llo\n"_ba;
    QTest::newRow("empty, python-dotenv") << QByteArray("A=\n") << u"python-dotenv"_s << 0 << QByteArray("\n");
    QTest::newRow("empty quotes, sh") << QByteArray("A=\"\"\n") << u"sh"_s << 0 << QByteArray("\n");
    QTest::newRow("CR LF, sh") << QByteArray("A=x\r\n") << u"sh"_s << 0 << QByteArray("x\r\n");
    QTest::newRow("CR LF, dotenv") << QByteArray("A=x\r\n") << u"dotenv"_s << 0 << QByteArray("x\n");
    QTest::newRow("quotes kept, docker") << QByteArray("A=\"x\"\n") << u"docker"_s << 0 << QByteArray("\"x\"\n");
    QTest::newRow("earlier key, sh") << QByteArray("A=$B\n") << u"sh"_s << 0 << QByteArray("bee\n");
    QTest::newRow("earlier key, dotenv") << QByteArray("A=$B\n") << u"dotenv"_s << 0 << QByteArray("$B\n");
    QTest::newRow("${B} only, python-dotenv") << QByteArray("A=$B\n") << u"python-dotenv"_s << 0 << QByteArray("$B\n");
    QTest::newRow("escaped tab, python-dotenv") << QByteArray("A=\"x\\ty\"\n") << u"python-dotenv"_s << 0 << QByteArray("x\ty\n");
    QTest::newRow("key alone, python-dotenv") << QByteArray("A\n") << u"python-dotenv"_s << 1 << QByteArray();
    QTest::newRow("blanks around =, sh") << QByteArray("A = 1\n") << u"sh"_s << 1 << QByteArray();
    // An empty line selects the byte-order-mark file built in getAs: node is expected to exit with
    // 1 and godotenv with 3.
    QTest::newRow("byte-order mark, node") << QByteArray() << u"node"_s << 1 << QByteArray();
    QTest::newRow("byte-order mark, godotenv") << QByteArray() << u"godotenv"_s << 3 << QByteArray();
    QTest::newRow("unclosed quote, sh") << QByteArray("A=\"x\n") << u"sh"_s << 3 << QByteArray();
    QTest::newRow("runs world, sh") << QByteArray("A=hello world\n") << u"sh"_s << 3 << QByteArray();
    QTest::newRow("hello world, dotenv") << QByteArray("A=hello world\n") << u"dotenv"_s << 0 << QByteArray("hello world\n");
    QTest::newRow("command, dotenvx") << QByteArray("A=$(echo hi)\n") << u"dotenvx"_s << 3 << QByteArray();
    QTest::newRow("command, dotenv") << QByteArray("A=$(echo hi)\n") << u"dotenv"_s << 0 << QByteArray("$(echo hi)\n");
    QTest::newRow("environment, sh") << QByteArray("A=$HOME/x\n") << u"sh"_s << 3 << QByteArray();
    QTest::newRow("later key, dotenvx") << QByteArray("A=$Z\n") << u"dotenvx"_s << 3 << QByteArray();
    QTest::newRow("not UTF-8, sh") << QByteArray("A=\xff\n") << u"sh"_s << 0 << QByteArray("\xff\n");
    QTest::newRow("not UTF-8, godotenv") << QByteArray("A=\xff\n") << u"godotenv"_s << 0 << QByteArray("\xef\xbf\xbd\n");
    QTest::newRow("not UTF-8, python-dotenv") << QByteArray("A=\xff\n") << u"python-dotenv"_s << 3 << QByteArray();
}

void TestCliReaders::getAs()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, reader);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // The empty line stands for a file that starts with a UTF-8 byte-order mark. Any other line is
    // placed between B=bee and Z=zed.
    const QByteArray bytes = line.isEmpty() ? QByteArray("\xef\xbb\xbf"
                                                         "A=x\nB=bee\nZ=zed\n")
                                            : "B=bee\n" + line + "Z=zed\n";
    const QString path = write(u"get-as.env"_s, bytes);

    const CliRun got = runCli({u"get"_s, path, u"A"_s, u"--as"_s, reader});
    // The rows use exit 0 for a printed value, 1 for a key the reader does not set, and 3 for an
    // error. Each error must start with "kelvane-cli: " and name the reader.
    QVERIFY2(got.exitCode == exitCode, got.err.constData());
    QCOMPARE(got.out, out);
    if (exitCode == 3)
        QVERIFY2(got.err.startsWith("kelvane-cli: ") && got.err.contains(reader.toUtf8()), got.err.constData());
    // The keys around it read as they are for every reader that takes the file.
    if (exitCode != 3 || !got.err.contains("refuses"))
        QCOMPARE(runCli({u"get"_s, path, u"Z"_s, u"--as"_s, reader}).out, QByteArray("zed\n"));

    // The real program reads the same, where the machine has it.
    std::optional<Variables> real;
    // Only sh, dotenv and python-dotenv are compared with the real program, and python-dotenv only
    // where it imports; other readers end the case here.
    if (reader == u"sh")
        real = readBySh(path, m_emptyFolder);
    else if (reader == u"dotenv")
        real = readByDotenv(path);
    else if (reader == u"python-dotenv" && pythonDotenvInstalled())
        real = readByPythonDotenv(path);
    else
        return;
    // On exit 0 the real program's A plus a newline equals kelvane-cli's output. For "CR LF, sh",
    // dash keeps "x\r", which matches "x\r\n".
    if (exitCode == 0) {
        QVERIFY(real);
        QCOMPARE(real->value("A") + '\n', out);
    } else if (exitCode == 1) {
        QVERIFY(real);
        QVERIFY(!real->contains("A"));
    } else if (got.err.contains("refuses")) {
        QVERIFY(!real); // the real program fails on the file
    }
}

// --as with get's other options: masking applies to that reader's value; only dotenvx decrypts;
// an unknown id is a usage error that lists the ids.
void TestCliReaders::getAsWithOtherOptions()
{
    // python-dotenv keeps "#qrs" because no blank precedes '#', so --peek 3 shows "qrs". dotenv
    // cuts at '#', giving "abcdefghijklmnop", so it shows "nop". Either way the masked part is
    // eight asterisks.
    const QString path = write(u"options.env"_s, "LONG=abcdefghijklmnop#qrs\n");
    const QList<std::tuple<QStringList, int, QByteArray>> cases = {
            {{u"--as"_s, u"python-dotenv"_s, u"--masked"_s}, 0, "********\n"},
            {{u"--as"_s, u"python-dotenv"_s, u"--peek"_s, u"3"_s}, 0, "********qrs\n"},
            {{u"--as"_s, u"dotenv"_s, u"--peek"_s, u"3"_s}, 0, "********nop\n"},
            {{u"--as"_s, u"sh"_s, u"--exists"_s}, 0, ""},
            {{u"--as"_s, u"sh"_s, u"--decrypt"_s}, 2, ""},
            {{u"--as"_s, u"bash"_s}, 2, ""},
    };
    for (const auto &[arguments, exitCode, output] : cases) {
        const CliRun run = runCli(QStringList{u"get"_s, path, u"LONG"_s} + arguments);
        QVERIFY2(run.exitCode == exitCode, qPrintable(arguments.join(u' ') + u' ' + QString::fromUtf8(run.err)));
        QCOMPARE(run.out, output);
        // The first eight characters of the value never appear in output or errors, masked or not.
        QVERIFY(!run.out.contains("abcdefgh") && !run.err.contains("abcdefgh"));
    }
    const CliRun unknown = runCli({u"get"_s, path, u"LONG"_s, u"--as"_s, u"bash"_s});
    // The unknown-id error lists every reader id.
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
        QVERIFY2(unknown.err.contains(info.id.toUtf8()), unknown.err.constData());
    // --exists on a key that is not set exits with 1 and prints nothing.
    QVERIFY(runCli({u"get"_s, path, u"NONE"_s, u"--as"_s, u"sh"_s, u"--exists"_s}).exitCode == 1);

    // dotenvx decrypts what it reads: with --as dotenvx, --decrypt gives the plain text.
    QTemporaryDir project;
    const QString env = project.path() + u"/.env"_s;
    QVERIFY(FileIO::writeAtomically(env, "SECRET=opensesame\n"));
    QProcess dotenvx;
    dotenvx.setWorkingDirectory(project.path());
    dotenvx.setStandardInputFile(QProcess::nullDevice());
    // The real dotenvx encrypts .env in place and writes its key file beside it, which the
    // --decrypt run below needs.
    dotenvx.start(QStringLiteral(KELVANE_DOTENVX_2), {u"encrypt"_s, u"-f"_s, env});
    QVERIFY(dotenvx.waitForFinished(60000));
    const CliRun decrypted = runCli(
            {u"get"_s, env, u"SECRET"_s, u"--as"_s, u"dotenvx"_s, u"--decrypt"_s, u"--dotenvx"_s, QStringLiteral(KELVANE_DOTENVX_2)});
    QVERIFY2(decrypted.exitCode == 0, decrypted.err.constData());
    QCOMPARE(decrypted.out, QByteArray("opensesame\n"));
}

// One finding per key the readers read differently, naming the first reader of each reading and
// what they part on; one per reader that refuses the whole file. Never a value, in text or JSON.
void TestCliReaders::doctorTellsWhoReadsDifferently()
{
    QTemporaryDir project;
    const QString env = project.filePath(u".env"_s);
    QVERIFY(FileIO::writeAtomically(env, "# values\nA=hello world\nP=pass#123\nT=\"x\\tsecretword\"\n"));

    const CliRun two = runCli({u"doctor"_s, project.path(), u"--readers"_s, u"dotenv,sh"_s});
    QCOMPARE(two.exitCode, 1);
    QVERIFY2(two.out.contains(".env:2: read-differently: A: dotenv and sh disagree"), two.out.constData());
    QVERIFY2(two.out.contains(".env:3: read-differently: P: dotenv and sh disagree ("), two.out.constData());

    const CliRun three = runCli({u"doctor"_s, project.path(), u"--readers"_s, u"dotenv,python-dotenv,ruby-dotenv"_s, u"--json"_s});
    QCOMPARE(three.exitCode, 1);
    const QStringList found = findingsOf(three.out, u"read-differently"_s);
    QCOMPARE(found.size(), 2);
    QVERIFY2(found[0].startsWith(u"3 P: dotenv and python-dotenv disagree ("_s), qPrintable(found.join(u'\n')));
    QVERIFY2(found[1].startsWith(u"4 T: dotenv, python-dotenv and ruby-dotenv disagree ("_s), qPrintable(found.join(u'\n')));

    // A reader that refuses the file: godotenv on a key with "-".
    const QString dashed = project.filePath(u"apps/.env"_s);
    QVERIFY(QDir().mkpath(QFileInfo(dashed).absolutePath()));
    QVERIFY(FileIO::writeAtomically(dashed, "MY-KEY=secretword\n"));
    // Only the apps folder is checked, so the one finding comes from the file godotenv refuses.
    // The finding has no line, hence "-".
    const CliRun refused = runCli({u"doctor"_s, QFileInfo(dashed).absolutePath(), u"--readers"_s, u"dotenv,godotenv"_s, u"--json"_s});
    QCOMPARE(refused.exitCode, 1);
    const QStringList rejections = findingsOf(refused.out, u"file-rejected"_s);
    QCOMPARE(rejections.size(), 1);
    QVERIFY2(rejections.first().startsWith(u"- godotenv refuses the whole file"_s), qPrintable(rejections.first()));

    // No run prints any piece of a value: not "hello", not either half of "pass#123", not
    // "secretword".
    for (const CliRun &run : {two, three, refused}) {
        for (const QByteArray value : {"hello", "pass#", "#123", "secretword"})
            QVERIFY2(!run.out.contains(value) && !run.err.contains(value), run.out.constData());
    }
    // Without --readers, nothing of the kind.
    const CliRun plain = runCli({u"doctor"_s, project.path()});
    QVERIFY(!plain.out.contains("read-differently") && !plain.out.contains("file-rejected"));
}

// --fix rewrites a line the readers read as one value (or not at all) so that all read that
// value, through the save every writer uses; a line read as two values is left, and said so.
// The real dash and the real dotenv read the rewritten file.
void TestCliReaders::doctorFixesWhatReadsAsOneValue()
{
    QTemporaryDir project;
    const QString env = project.filePath(u".env"_s);
    // A and Q are read as one value by both readers once rewritten. P is read as "pass" by dotenv
    // and as "pass#123" by sh, so it cannot be fixed.
    QVERIFY(FileIO::writeAtomically(env, "# greeting\nA=hello world  # said twice\nP=pass#123\nQ = spaced\n"));

    const CliRun fixed = runCli({u"doctor"_s, project.path(), u"--readers"_s, u"dotenv,sh"_s, u"--fix"_s});
    // The exit code stays 1 because P still has a finding after the fix.
    QCOMPARE(fixed.exitCode, 1); // P stays
    QVERIFY2(fixed.out.contains(".env: fixed read-differently: A: "), fixed.out.constData());
    QVERIFY2(fixed.out.contains(".env: fixed read-differently: Q: "), fixed.out.constData());
    QVERIFY2(fixed.out.contains(".env:3: read-differently: P: dotenv and sh disagree ("), fixed.out.constData());
    QVERIFY2(fixed.out.contains("not fixed: the readers read different values; choose one in Kelvane"), fixed.out.constData());
    for (const QByteArray value : {"hello", "pass#", "#123", "spaced"})
        QVERIFY2(!fixed.out.contains(value) && !fixed.err.contains(value), fixed.out.constData());

    const QByteArray text = FileIO::readAll(env).value();
    QVERIFY2(text.startsWith("# greeting\nA="), text.constData());
    // The rewrite keeps A's trailing comment "# said twice" and leaves line P unchanged.
    QVERIFY2(text.contains("# said twice\nP=pass#123\n"), text.constData()); // the comment and the other line kept
    const std::optional<Variables> sh = readBySh(env, m_emptyFolder);
    QVERIFY(sh);
    // After the fix, dash and dotenv agree on A and Q, while P still differs: dotenv stops at '#'.
    QCOMPARE(sh->value("A"), QByteArray("hello world"));
    QCOMPARE(sh->value("Q"), QByteArray("spaced"));
    QCOMPARE(sh->value("P"), QByteArray("pass#123"));
    const std::optional<Variables> dotenv = readByDotenv(env);
    QVERIFY(dotenv);
    QCOMPARE(dotenv->value("A"), QByteArray("hello world"));
    QCOMPARE(dotenv->value("Q"), QByteArray("spaced"));
    QCOMPARE(dotenv->value("P"), QByteArray("pass"));
    QCOMPARE(runCli({u"get"_s, env, u"A"_s, u"--as"_s, u"sh"_s}).out, QByteArray("hello world\n"));

    // Again: only the line read as two values is left, and the file stays as it is.
    const CliRun again = runCli({u"doctor"_s, project.path(), u"--readers"_s, u"dotenv,sh"_s, u"--fix"_s});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(!again.out.contains("fixed read-differently"), again.out.constData());
    QCOMPARE(FileIO::readAll(env).value(), text);
    QCOMPARE(QDir(project.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u".env"_s});
}

// What --fix writes, and what it leaves with the reason, for a few kinds of line.
void TestCliReaders::doctorFixRewrites_data()
{
    QTest::addColumn<QString>("readers");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("reason"); // why a line is left; empty when every line is rewritten

    // Rows: systemd would drop `export`; single quotes keep a command from running; B=${A} reads
    // alike once A is quoted; docker and sh have no shared spelling; dotenv and systemd read two
    // values; a key set twice is left.
    QTest::newRow("'export' systemd drops") << u"dotenv,systemd"_s << QByteArray("export A=1\nB=2\n") << QByteArray("A=1\nB=2\n")
                                            << QByteArray();
    QTest::newRow("a command kept as written")
            << u"dotenv,sh"_s << QByteArray("E=$(echo hi)\n") << QByteArray("E='$(echo hi)'\n") << QByteArray();
    QTest::newRow("a reference read alike once its key is") << u"python-dotenv,sh"_s << QByteArray("A=hello world\nB=${A}\n")
                                                            << QByteArray("A='hello world'\nB=${A}\n") << QByteArray();
    QTest::newRow("no spelling for both") << u"docker,sh"_s << QByteArray("A=hello world\n") << QByteArray("A=hello world\n")
                                          << QByteArray("not fixed: ");
    QTest::newRow("two values") << u"dotenv,systemd"_s << QByteArray("A=x y # c\n") << QByteArray("A=x y # c\n")
                                << QByteArray("not fixed: the readers read different values; choose one in Kelvane");
    QTest::newRow("set twice") << u"dotenv,sh"_s << QByteArray("A=1\nA=hello world\n") << QByteArray("A=1\nA=hello world\n")
                               << QByteArray("not fixed: the key is set on more than one line; keep one");
}

void TestCliReaders::doctorFixRewrites()
{
    QFETCH(QString, readers);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, reason);
    QTemporaryDir project;
    const QString env = project.filePath(u".env"_s);
    QVERIFY(FileIO::writeAtomically(env, before));
    const CliRun fixed = runCli({u"doctor"_s, project.path(), u"--readers"_s, readers, u"--fix"_s});
    QCOMPARE(FileIO::readAll(env).value(), after);
    // When every line is rewritten, the run exits with 0, and a later doctor with the same readers
    // finds no read-differently at all.
    if (reason.isEmpty()) {
        QVERIFY2(fixed.exitCode == 0 && fixed.out.contains(": fixed read-differently: "), fixed.out.constData());
        QVERIFY(!runCli({u"doctor"_s, project.path(), u"--readers"_s, readers}).out.contains("read-differently"));
    } else {
        // When a line is left, the run exits with 1 and gives the reason, still without any piece
        // of the value.
        QCOMPARE(fixed.exitCode, 1);
        QVERIFY2(fixed.out.contains("read-differently") && fixed.out.contains(reason), fixed.out.constData());
        QVERIFY(!fixed.out.contains("hello") && !fixed.out.contains("x y"));
    }
}

void TestCliReaders::doctorReadersUsage_data()
{
    QTest::addColumn<QStringList>("options");
    // Each row is a usage error: an unknown id, a list with no ids, or --readers with --staged.
    QTest::newRow("unknown") << QStringList{u"--fix"_s, u"--readers"_s, u"dotenv,bash"_s};
    QTest::newRow("none") << QStringList{u"--fix"_s, u"--readers"_s, u","_s};
    QTest::newRow("with --staged") << QStringList{u"--readers"_s, u"dotenv,sh"_s, u"--staged"_s};
}

void TestCliReaders::doctorReadersUsage()
{
    QFETCH(QStringList, options);
    QTemporaryDir project;
    QVERIFY(FileIO::writeAtomically(project.filePath(u".env"_s), "A=hello world\n"));
    const CliRun run = runCli(QStringList{u"doctor"_s, project.path()} + options);
    // A usage error exits with 2, prints nothing on stdout and leaves .env untouched. Except with
    // --staged, the message lists every reader id.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    if (!options.contains(u"--staged"_s)) {
        for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
            QVERIFY2(run.err.contains(info.id.toUtf8()), run.err.constData());
    }
    QCOMPARE(FileIO::readAll(project.filePath(u".env"_s)).value(), QByteArray("A=hello world\n"));
}

KELVANE_TEST_MAIN(TestCliReaders)
#include "tst_cli_readers.moc"
