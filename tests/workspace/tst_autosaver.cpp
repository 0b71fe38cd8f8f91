// The autosave of a large file, over a real editor session and real files: it runs on a worker,
// and whatever happens while it does (a form edit, a text typed, another program's change,
// quitting) ends as it would have for a save on the window's thread: the later edit saved after
// it, never lost; another program's change kept; nothing left behind.
#include "common/TestEnvironment.h"
#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "workspace/Autosaver.h"
#include "workspace/LeakGuard.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// A file large enough to be saved in the background, its last entry `last`.
QByteArray largeFile(const QByteArray &last)
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < Autosaver::backgroundSize; ++i)
        bytes += "KEY_" + QByteArray::number(i) + "=value " + QByteArray::number(i) + '\n';
    return bytes + last;
}

QStringList backups()
{
    const QDir folder(TestEnvironment::root() + u"/home/.local/state/kelvane/backups"_s);
    return folder.exists() ? folder.entryList(QDir::Files | QDir::Hidden, QDir::Name) : QStringList{u"no backup folder"_s};
}

} // namespace

class TestAutosaver : public QObject
{
    Q_OBJECT

    struct Setup {
        QTemporaryDir dir;
        QString path;
        EditorSession session;
        DotenvxQueue dotenvx{nullptr};
        std::unique_ptr<Autosaver> autosaver;
        // The worker waits here before it writes, until the test lets it go on.
        std::atomic<int> writes{0};
        QSemaphore entered;
        QSemaphore proceed;

        explicit Setup(const QByteArray &bytes)
        {
            path = dir.path() + u"/.env"_s;
            if (!FileIO::writeAtomically(path, bytes))
                qFatal("could not write the file");
            session.replace(EnvParser::parseUtf8(bytes).value());
            autosaver = std::make_unique<Autosaver>(&session, &dotenvx);
            autosaver->opened(path, bytes);
            autosaver->setBeforeBackgroundWrite([this](const QString &) {
                ++writes;
                entered.release();
                proceed.acquire();
            });
        }
        ~Setup()
        {
            proceed.release(100); // a worker still waiting goes on
        }
        QByteArray read() const { return FileIO::readAll(path).value(); }
        void setLast(const QString &value)
        {
            const qsizetype row = session.entries().size() - 2; // above the trailing blank row
            QVERIFY(session.updateField(session.entries()[row].id, &EditableEnvEntry::value, value));
            autosaver->schedule();
        }
        // Waits for the worker to reach the write.
        bool waitForWrite()
        {
            return QTest::qWaitFor([&] { return entered.tryAcquire(); }, 10000);
        }
    };

private slots:
    void anEditDuringABackgroundSaveIsSavedAfterIt_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("a card edited") << u"card"_s;
        QTest::newRow("the text typed") << u"text"_s;
        QTest::newRow("the program quitting after a card edit") << u"quit"_s;
    }
    void anEditDuringABackgroundSaveIsSavedAfterIt()
    {
        QFETCH(QString, edit);
        Setup s(largeFile("LAST=1\n"));
        QSignalSpy finished(s.autosaver.get(), &Autosaver::saveFinished);
        QSignalSpy succeeded(s.autosaver.get(), &Autosaver::succeeded);
        s.setLast(u"2"_s);
        QVERIFY(s.waitForWrite());
        QVERIFY(s.autosaver->isSavingInBackground());
        QVERIFY(s.autosaver->isSelfAuthored(s.path)); // before it writes: the watcher's news is its own

        // The window's thread is free meanwhile: an edit is made while the worker waits.
        QByteArray expected = largeFile("LAST=3\n");
        if (edit == u"text") {
            s.session.reparseInBackground(QString::fromUtf8(expected));
            s.autosaver->schedule();
        } else {
            s.setLast(u"3"_s);
        }
        QCOMPARE(s.read(), largeFile("LAST=1\n")); // nothing written yet
        s.proceed.release();

        if (edit == u"quit") {
            // Quitting waits for the save in the background, then writes the edit made meanwhile
            // at once.
            s.autosaver->flush();
            QVERIFY(!s.autosaver->isSaving());
        } else {
            QVERIFY(s.waitForWrite()); // the second save, after the first has reported
            s.proceed.release();
            QTRY_VERIFY_WITH_TIMEOUT(!s.autosaver->isSaving(), 10000);
        }
        QCOMPARE(s.read(), expected);
        QCOMPARE(finished.size(), 2);
        QCOMPARE(succeeded.size(), edit == u"text" ? 1 : 2); // the text typed made the first save's rows old
        QCOMPARE(s.writes, edit == u"quit" ? 1 : 2);         // quitting writes on this thread
        QVERIFY(s.autosaver->isLastKnownContent(expected));
        QCOMPARE(s.session.rawText(), QString::fromUtf8(expected));
        QCOMPARE(backups(), QStringList()); // every backup gone
        // What would leak the file was read from what a save in the background wrote, there.
        if (edit != u"quit")
            QVERIFY(LeakGuard::isRemembered(s.path, *LeakGuard::stampOf(s.path)));
    }

    void anotherProgramsChangeDuringABackgroundSaveWins()
    {
        Setup s(largeFile("LAST=1\n"));
        QSignalSpy conflict(s.autosaver.get(), &Autosaver::conflict);
        QSignalSpy succeeded(s.autosaver.get(), &Autosaver::succeeded);
        s.setLast(u"2"_s);
        QVERIFY(s.waitForWrite());
        QVERIFY(FileIO::writeAtomically(s.path, "OTHER=1\n"));
        s.proceed.release();
        QVERIFY(conflict.wait(10000));
        QTRY_VERIFY(!s.autosaver->isSaving());
        QCOMPARE(s.read(), QByteArray("OTHER=1\n"));
        QCOMPARE(succeeded.size(), 0);
        QCOMPARE(backups(), QStringList());
    }

    void aSmallFileIsSavedOnThisThread()
    {
        Setup s("A=1\n");
        s.setLast(u"2"_s);
        s.autosaver->flush();
        QVERIFY(!s.autosaver->isSaving());
        QCOMPARE(s.read(), QByteArray("A=2\n"));
        QCOMPARE(s.writes, 0);
    }
};

KELVANE_TEST_MAIN(TestAutosaver)
#include "tst_autosaver.moc"
