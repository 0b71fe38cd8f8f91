#include "common/TestEnvironment.h"
#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "workspace/Leaks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestLeaks : public QObject
{
    Q_OBJECT

private slots:
    void marksAndMendsTheOpenFile();
    void largeFileIsReadInTheBackground();
    void openedDocumentAnswersAsTheFile_data();
    void openedDocumentAnswersAsTheFile();
    void openedDocumentIsNotReadAgain();
};

// A file git would publish, readable by others: its mark and banner, the steps that mend it one
// by one (each said, each changing the marks), and a step that cannot be taken, with its reason.
void TestLeaks::marksAndMendsTheOpenFile()
{
    QTemporaryDir dir;
    QProcess git;
    git.setWorkingDirectory(dir.path());
    git.start(u"git"_s, {u"init"_s, u"-q"_s});
    QVERIFY(git.waitForFinished(30000) && git.exitCode() == 0);
    const EnvFile env{dir.filePath(u".env"_s), u".env"_s};
    const EnvFile example{dir.filePath(u".env.example"_s), u".env.example"_s};
    QVERIFY(FileIO::writeAtomically(env.path, "DB_PASSWORD=hunter2\n", 0644));
    QVERIFY(FileIO::writeAtomically(example.path, "DB_PASSWORD=\n", 0644));

    std::optional<EnvFile> open = env;
    Leaks leaks({[&] { return open; }, [&] { return QList<EnvFile>{env, example}; }});
    QSignalSpy changed(&leaks, &Leaks::changed);
    QSignalSpy done(&leaks, &Leaks::done);
    QSignalSpy failed(&leaks, &Leaks::failed);
    leaks.check();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(leaks.warning(env.path), u"not ignored by git, readable by others"_s);
    QCOMPARE(leaks.warning(example.path), QString()); // a template without secrets
    QVariantMap selected = leaks.selected();
    QVERIFY(selected.value(u"text"_s).toString().contains(u"does not ignore"_s));
    QVERIFY(!selected.value(u"text"_s).toString().contains(u"hunter2"_s));
    QVERIFY(selected.value(u"canIgnore"_s).toBool() && selected.value(u"canMakePrivate"_s).toBool());
    QVERIFY(!selected.value(u"canStopTracking"_s).toBool());
    leaks.check(); // nothing changed: nothing said
    QCOMPARE(changed.count(), 1);

    leaks.addToGitignore();
    QCOMPARE(done.count(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(leaks.warning(env.path), u"readable by others"_s);
    leaks.makePrivate();
    QCOMPARE(done.count(), 2);
    QCOMPARE(leaks.warning(env.path), QString());
    QCOMPARE(leaks.selected().value(u"text"_s).toString(), QString());
    QCOMPARE(failed.count(), 0);

    // A .gitignore that is a link is never written: the step fails with its reason.
    const EnvFile local{dir.filePath(u".env.local"_s), u".env.local"_s};
    QVERIFY(FileIO::writeAtomically(local.path, "API_TOKEN=abc\n", 0600));
    QVERIFY(QFile::rename(dir.filePath(u".gitignore"_s), dir.filePath(u"rules"_s)));
    QVERIFY(QFile::link(u"rules"_s, dir.filePath(u".gitignore"_s)));
    open = local;
    leaks.update({local});
    QCOMPARE(leaks.warning(local.path), u"not ignored by git"_s);
    leaks.addToGitignore();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().value(0).toString(), u"gitignore_failed"_s);
    QVERIFY(failed.first().value(1).toString().contains(u"symbolic link"_s));
    QCOMPARE(leaks.warning(local.path), u"not ignored by git"_s);

    // No file open: the steps do nothing.
    open.reset();
    leaks.makePrivate();
    QCOMPARE(done.count() + failed.count(), 3);
}

// A file too large to parse on the window's thread: its mark follows once it has been read, and
// an unchanged file is not read again.
void TestLeaks::largeFileIsReadInTheBackground()
{
    QTemporaryDir dir;
    QProcess git;
    git.setWorkingDirectory(dir.path());
    git.start(u"git"_s, {u"init"_s, u"-q"_s});
    QVERIFY(git.waitForFinished(30000) && git.exitCode() == 0);
    const EnvFile large{dir.filePath(u".env"_s), u".env"_s};
    QByteArray text;
    while (text.size() <= LeakGuard::largeFileSize)
        text += "# a comment line to make the file large\n";
    QVERIFY(FileIO::writeAtomically(large.path, text + "DB_PASSWORD=hunter2\n", 0600));

    Leaks leaks({[&] { return std::optional(large); }, [&] { return QList<EnvFile>{large}; }});
    QSignalSpy changed(&leaks, &Leaks::changed);
    leaks.update({large});
    QCOMPARE(leaks.warning(large.path), QString()); // not read yet
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE(leaks.warning(large.path), u"not ignored by git"_s);
    QCOMPARE(changed.count(), 1);
    QVERIFY(leaks.selected().value(u"text"_s).toString().contains(u"holds secrets"_s));

    leaks.update({large}); // remembered: known at once
    QCOMPARE(leaks.warning(large.path), u"not ignored by git"_s);
    QCOMPARE(changed.count(), 1);
}

namespace {

// A git repository in a temporary folder.
bool initRepository(const QTemporaryDir &dir)
{
    QProcess git;
    git.setWorkingDirectory(dir.path());
    git.start(u"git"_s, {u"init"_s, u"-q"_s});
    return git.waitForFinished(30000) && git.exitCode() == 0;
}

// Short lines enough to make a file large, without secrets.
QByteArray filler()
{
    QByteArray text;
    for (int i = 0; text.size() <= LeakGuard::largeFileSize; ++i)
        text += "SETTING_" + QByteArray::number(i) + "=value-" + QByteArray::number(i * 31) + "\n";
    return text;
}

} // namespace

// The editor hands over the document it read: the marks, the banner and its steps are those a
// read of the file gives, for small and large files, with and without secrets.
void TestLeaks::openedDocumentAnswersAsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");

    QTest::newRow("a secret, private") << u".env"_s << QByteArray("DB_PASSWORD=hunter2\n") << 0600;
    QTest::newRow("a secret, readable by others") << u".env"_s << QByteArray("A=1\nAPI_TOKEN=abc\n") << 0644;
    QTest::newRow("no secret") << u".env"_s << QByteArray("PORT=3000\n") << 0644;
    QTest::newRow("a template without secrets") << u".env.example"_s << QByteArray("DB_PASSWORD=\n") << 0644;
    QTest::newRow("a keys file") << u".env.keys"_s << QByteArray("# keys\n") << 0600;
    QTest::newRow("encrypted only") << u".env"_s << QByteArray("DB_PASSWORD=\"encrypted:BDqXz\"\n") << 0644;
    QTest::newRow("a value over lines") << u".env"_s << QByteArray("CERT=\"-----BEGIN\nline\n-----END\"\nSECRET_KEY=s3cr3t\n") << 0600;
    QTest::newRow("large, a secret at the end") << u".env"_s << filler() + "DB_PASSWORD=hunter2\n" << 0644;
    QTest::newRow("large, no secret") << u".env"_s << filler() << 0600;
}

void TestLeaks::openedDocumentAnswersAsTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(initRepository(dir));
    const EnvFile file{dir.filePath(name), name};
    QVERIFY(FileIO::writeAtomically(file.path, text, mode_t(mode)));
    QVERIFY(::chmod(QFile::encodeName(file.path).constData(), mode_t(mode)) == 0);

    // Handed the document the editor read, as the workspace does: the file's check comes first.
    Leaks handed({[&] { return std::optional(file); }, [&] { return QList<EnvFile>{file}; }});
    handed.update({file});
    const Result<EnvDocument> document = EnvParser::load(file.path);
    QVERIFY(document);
    handed.opened(file.path, document.value());
    QTRY_VERIFY(!handed.isReading());
    const QString warning = handed.warning(file.path);
    const QVariantMap selected = handed.selected();

    // Then the same file read from disk, by a guard that knows nothing of it (a new version of
    // it: the same bytes written again).
    QVERIFY(FileIO::writeAtomically(file.path, text, mode_t(mode)));
    QVERIFY(::chmod(QFile::encodeName(file.path).constData(), mode_t(mode)) == 0);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 5}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file.path).constData(), times, 0) == 0);
    Leaks read({[&] { return std::optional(file); }, [&] { return QList<EnvFile>{file}; }});
    read.update({file});
    QTRY_VERIFY(!read.isReading());
    QCOMPARE(warning, read.warning(file.path));
    QCOMPARE(selected, read.selected());
}

// The document handed over is what the file's risk comes from: the file is not read again. One
// of another size (the file changed since) is not taken.
void TestLeaks::openedDocumentIsNotReadAgain()
{
    QTemporaryDir dir;
    QVERIFY(initRepository(dir));
    const EnvFile file{dir.filePath(u".env"_s), u".env"_s};
    // On disk no secret; the document handed over, of the same size, holds one.
    const QByteArray onDisk = filler() + "DB_NAM=hunter2\n";
    const QByteArray read = filler() + "DB_PWD=hunter2\n";
    QCOMPARE(onDisk.size(), read.size());
    QVERIFY(FileIO::writeAtomically(file.path, onDisk, 0600));
    const Result<EnvDocument> document = EnvParser::parseUtf8(read);
    QVERIFY(document);

    Leaks leaks({[&] { return std::optional(file); }, [&] { return QList<EnvFile>{file}; }});
    QSignalSpy changed(&leaks, &Leaks::changed);
    leaks.update({file});
    leaks.opened(file.path, document.value());
    QTRY_COMPARE(changed.count(), 1);
    QTRY_VERIFY(!leaks.isReading());
    QVERIFY(leaks.selected().value(u"text"_s).toString().contains(u"holds secrets"_s));

    // A document of another size: the file is read.
    const EnvFile other{dir.filePath(u".env.local"_s), u".env.local"_s};
    QVERIFY(FileIO::writeAtomically(other.path, onDisk, 0600));
    const Result<EnvDocument> shorter = EnvParser::parseUtf8(filler() + "DB_PWD=x\n");
    QVERIFY(shorter);
    Leaks others({[&] { return std::optional(other); }, [&] { return QList<EnvFile>{other}; }});
    others.update({other});
    others.opened(other.path, shorter.value());
    QTRY_COMPARE(others.warning(other.path), u"not ignored by git"_s);
    QTRY_VERIFY(!others.isReading());
    QVERIFY(!others.selected().value(u"text"_s).toString().contains(u"holds secrets"_s));
}

KELVANE_TEST_MAIN(TestLeaks)
#include "tst_leaks.moc"
