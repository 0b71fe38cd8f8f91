#include "WorkspaceFixture.h"

#include "document/SecretRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

class TestReadingMarks : public QObject
{
    Q_OBJECT

private slots:
    void marksWhatTheReadersReadDifferently();
    void meaningAValueWritesItForEveryReader_data();
    void meaningAValueWritesItForEveryReader();
    void aLargeFileIsMarkedInTheBackground();
    void aVeryLargeFileIsNotMarked();
    void valuesTypedAreWrittenForTheChosenReaders_data();
    void valuesTypedAreWrittenForTheChosenReaders();

private:
    // A model over a project holding `.env` with these bytes, with these readers chosen.
    std::unique_ptr<AppModel> open(WorkspaceFixture &fixture, const QByteArray &bytes, const QStringList &readers);
};

namespace {

// What a real program reads from the file, as {key: value}.
QJsonObject readBy(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonObject pythonDotenvReads(const QString &path)
{
    return readBy(u"/usr/bin/python3"_s, {u"-c"_s,
                                          u"import json, sys\nfrom dotenv import dotenv_values\n"
                                          "print(json.dumps(dotenv_values(sys.argv[1])))"_s,
                                          path});
}

QJsonObject dotenvReads(const QString &path)
{
    QString node = QStandardPaths::findExecutable(u"node"_s);
    if (node.isEmpty())
        node = QStringLiteral(KELVANE_NODE_MODULES "/.bin/node");
    return readBy(node, {u"-e"_s,
                         u"const read = {};\n"
                         "require(process.argv[1]).config({path: process.argv[2], processEnv: read, quiet: true});\n"
                         "process.stdout.write(JSON.stringify(read));"_s,
                         QStringLiteral(KELVANE_NODE_MODULES "/dotenv"), path});
}

// What `set -a; . FILE` in dash sets `key` to; nothing it could run is found.
QString shellReads(const QString &path, const QString &key)
{
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment());
    process.setEnvironment({u"PATH=/nonexistent"_s});
    process.start(u"/bin/dash"_s, {u"-c"_s, u"set -a; . \"$1\"; eval \"printf %s \\\"\\${$2}\\\"\""_s, u"sh"_s, path, key});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString markOfRow(AppModel &model, const QString &key)
{
    EntryListModel *rows = model.entryModel();
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row).data(EntryListModel::KeyRole).toString() == key)
            return rows->index(row).data(EntryListModel::ReadingMarkRole).toString();
    }
    return u"(no row)"_s;
}

} // namespace

std::unique_ptr<AppModel> TestReadingMarks::open(WorkspaceFixture &fixture, const QByteArray &bytes, const QStringList &readers)
{
    fixture.write(u"p/.env"_s, bytes);
    std::unique_ptr<AppModel> model = fixture.makeModel({fixture.path(u"p"_s)});
    for (const QString &id : model->readers()->ids())
        model->readers()->setChosen(id, readers.contains(id));
    return model;
}

// A value dotenv and python-dotenv read differently: its card's mark, who reads what in the
// detail (masked under Hide Values), a choice per reading; the raw text's line and the moves
// to it; no mark on a private key, nor once the readers agree.
void TestReadingMarks::marksWhatTheReadersReadDifferently()
{
    WorkspaceFixture fixture;
    std::unique_ptr<AppModel> model = open(fixture, "A=pass#123\nB=plain\nDOTENV_PRIVATE_KEY=abc#def\nC=x\n",
                                           {u"dotenv"_s, u"python-dotenv"_s});
    ReadingMarks *marks = model->readingMarks();
    QTRY_COMPARE(marks->count(), 1);
    QCOMPARE(markOfRow(*model, u"A"_s), u"python-dotenv reads this differently"_s);
    QCOMPARE(markOfRow(*model, u"B"_s), QString());
    QCOMPARE(markOfRow(*model, u"DOTENV_PRIVATE_KEY"_s), QString());
    QCOMPARE(marks->detailFor(u"DOTENV_PRIVATE_KEY"_s), QString());

    const QString detail = marks->detailFor(u"A"_s);
    QVERIFY2(detail.contains(u"dotenv reads `pass`"_s), qPrintable(detail));
    QVERIFY2(detail.contains(u"python-dotenv reads `pass#123`: "_s), qPrintable(detail)); // and why
    QVERIFY2(!detail.contains(u"abc"_s), qPrintable(detail));
    QCOMPARE(marks->choicesFor(u"A"_s), (QStringList{u"Mean `pass`"_s, u"Mean `pass#123`"_s}));
    QCOMPARE(marks->cannotAgreeFor(u"A"_s), QString());
    QCOMPARE(marks->choicesFor(u"B"_s), QStringList());

    QCOMPARE(marks->lines(), QList<int>{0});
    QCOMPARE(marks->detailAtLine(0), detail);
    QCOMPARE(marks->detailAtLine(1), QString());
    QCOMPARE(marks->nextLine(0, true), 0); // around to itself
    QCOMPARE(marks->nextLine(3, false), 0);

    // An edit of another key leaves the marks as they are, and tells the window nothing.
    QSignalSpy changed(marks, &ReadingMarks::changed);
    QSignalSpy marksChanged(marks, &ReadingMarks::marksChanged);
    model->editing()->updateValue(idOf(*model, u"B"_s), u"plainer"_s);
    QCoreApplication::processEvents(); // the marks' run after the edit
    QCOMPARE(changed.size() + marksChanged.size(), 0);
    QCOMPARE(marks->count(), 1);

    model->masking()->setHideValues(true);
    const QString hidden = marks->detailFor(u"A"_s);
    QVERIFY2(!hidden.contains(u"pass"_s) && hidden.contains(SecretRules::mask), qPrintable(hidden));
    QCOMPARE(marks->choicesFor(u"A"_s).value(1), u"Mean `%1`"_s.arg(SecretRules::mask));
    model->masking()->setHideValues(false);

    model->readers()->setChosen(u"python-dotenv"_s, false);
    QTRY_COMPARE(marks->count(), 0);
    QCOMPARE(markOfRow(*model, u"A"_s), QString());
    QCOMPARE(marks->lines(), QList<int>());
    QCOMPARE(marks->nextLine(0, true), -1);
}

void TestReadingMarks::meaningAValueWritesItForEveryReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("meant");
    QTest::addColumn<int>("lines"); // of the file written

    QTest::newRow("the whole text") << QByteArray("B=1\nA=pass#123\nC=3\n") << 1 << u"pass#123"_s << 3;
    // What followed the "#" stays a comment (in the value for python-dotenv, it is not meant).
    QTest::newRow("up to the hash") << QByteArray("B=1\nA=pass#123\nC=3\n") << 0 << u"pass"_s << 3;
    QTest::newRow("exported, CR LF") << QByteArray("B=1\r\nexport A=pass#123\r\nC=3\r\n") << 1 << u"pass#123"_s << 3;
    // A "#" inside quotes is no comment to anyone: nothing of it is kept beside the value.
    QTest::newRow("an escaped quote") << QByteArray("B=1\nA='it\\'s#123'\nC=3\n") << 0 << u"it's#123"_s << 3;
}

// "Mean ..." rewrites the line so that the real dotenv and the real python-dotenv both read the
// value meant, as one edit that undo takes back; the other lines stay as they were, and what was
// a comment to Kelvane stays one.
void TestReadingMarks::meaningAValueWritesItForEveryReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, choice);
    QFETCH(QString, meant);
    QFETCH(int, lines);

    WorkspaceFixture fixture;
    std::unique_ptr<AppModel> model = open(fixture, bytes, {u"dotenv"_s, u"python-dotenv"_s});
    ReadingMarks *marks = model->readingMarks();
    QTRY_COMPARE(marks->count(), 1);
    QVERIFY(marks->mean(u"A"_s, choice));
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    const QString path = fixture.path(u"p/.env"_s);
    const QByteArray written = fixture.read(u"p/.env"_s);
    QVERIFY2(written.startsWith(bytes.left(bytes.indexOf('\n') + 1)), written.constData());
    QVERIFY2(written.endsWith(bytes.mid(bytes.lastIndexOf("C=3"))), written.constData());
    QVERIFY2(written.contains("123"), written.constData()); // in the value, or as the comment it was
    QVERIFY2(written.count('\n') == lines && written.count('#') == 1, written.constData());
    QCOMPARE(dotenvReads(path).value(u"A"_s).toString(), meant);
    QCOMPARE(pythonDotenvReads(path).value(u"A"_s).toString(), meant);
    QCOMPARE(dotenvReads(path).value(u"C"_s).toString(), u"3"_s);
    QTRY_COMPARE(marks->count(), 0);
    QVERIFY(!marks->mean(u"A"_s, choice)); // nothing left to mean

    QVERIFY(model->editing()->canUndo());
    model->editing()->undo();
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    QCOMPARE(fixture.read(u"p/.env"_s), bytes);
    QTRY_COMPARE(marks->count(), 1);
}

// A file of many entries is worked out off the window's thread: `busy` meanwhile, then the marks.
void TestReadingMarks::aLargeFileIsMarkedInTheBackground()
{
    QByteArray bytes;
    for (int line = 0; line < 2 * int(ReadingMarks::backgroundEntries); ++line)
        bytes += "KEY_" + QByteArray::number(line) + (line == 12345 ? "=pass#123\n" : "=value\n");
    WorkspaceFixture fixture;
    fixture.write(u"p/.env"_s, bytes);
    std::unique_ptr<AppModel> model = fixture.makeModel({fixture.path(u"p"_s)});
    ReadingMarks *marks = model->readingMarks();
    bool sawBusy = false;
    connect(marks, &ReadingMarks::changed, this, [&] { sawBusy = sawBusy || marks->busy(); });
    model->readers()->setChosen(u"sh"_s, true);
    QTRY_VERIFY(sawBusy);
    QTRY_COMPARE(marks->count(), 1);
    QVERIFY(!marks->busy());
    QCOMPARE(marks->lines(), QList<int>{12345});
    QCOMPARE(markOfRow(*model, u"KEY_12345"_s), u"sh reads this differently"_s);
}

// Read by each reader, a file of many megabytes would cost many times its size in memory: it is
// left unmarked, without a run in the background.
void TestReadingMarks::aVeryLargeFileIsNotMarked()
{
    QByteArray bytes = "A=pass#123\n";
    for (int line = 0; bytes.size() <= ReadingMarks::largestText; ++line)
        bytes += "KEY_" + QByteArray::number(line) + "=a value of some length to fill the file up\n";
    WorkspaceFixture fixture;
    std::unique_ptr<AppModel> model = open(fixture, bytes, {u"dotenv"_s, u"python-dotenv"_s});
    QTRY_VERIFY_WITH_TIMEOUT(model->entries().size() > 1000 && !model->loader()->isLoading(), 30000);
    QCoreApplication::processEvents(); // the marks' run after the load
    QVERIFY(!model->readingMarks()->busy());
    QCOMPARE(model->readingMarks()->count(), 0);
}

void TestReadingMarks::valuesTypedAreWrittenForTheChosenReaders_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("common"); // whether a spelling both read alike exists
    QTest::newRow("a blank") << u"hello world"_s << true;
    QTest::newRow("a semicolon") << u"a;b"_s << true;
    QTest::newRow("a dollar") << u"$HOME/x"_s << true;
    QTest::newRow("both quotes") << u"say \"hi\" it's"_s << false;
}

// A value typed into a card is written so that every chosen reader reads it as typed, the real
// dotenv and the real shell, and no mark follows it. When no spelling does, it is written as
// dotenv reads it, and the marks say which reader refuses it.
void TestReadingMarks::valuesTypedAreWrittenForTheChosenReaders()
{
    QFETCH(QString, value);
    QFETCH(bool, common);
    WorkspaceFixture fixture;
    std::unique_ptr<AppModel> model = open(fixture, "A=1\nB=2\n", {u"dotenv"_s, u"sh"_s});
    model->editing()->updateValue(idOf(*model, u"A"_s), value);
    QVERIFY(WorkspaceFixture::waitForSave(*model));
    const QString path = fixture.path(u"p/.env"_s);
    QCOMPARE(dotenvReads(path).value(u"A"_s).toString(), value);
    QCOMPARE(shellReads(path, u"A"_s) == value, common);
    QTRY_VERIFY(!model->readingMarks()->busy());
    // The shell stops at the unclosed quote of it's: it refuses the file, which the marks say.
    QCOMPARE(model->readingMarks()->count(), 0);
    QCOMPARE(model->readingMarks()->fileProblem().isEmpty(), common);
}

QTEST_GUILESS_MAIN(TestReadingMarks)
#include "tst_readingmarks.moc"
