#include "common/TestEnvironment.h"
#include "util/FileIO.h"
#include "workspace/Leaks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestLeaks : public QObject
{
    Q_OBJECT

private slots:
    void marksAndMendsTheOpenFile();
    void largeFileIsReadInTheBackground();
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

KELVANE_TEST_MAIN(TestLeaks)
#include "tst_leaks.moc"
