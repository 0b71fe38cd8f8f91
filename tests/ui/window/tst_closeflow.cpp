// Closing the window with an edit that is not on disk, and the recoveries offered at start, over
// a real model on real files: what the window's dialogs show and what each answer does.
#include "WorkspaceFixture.h"
#include "ui/window/CloseFlow.h"

#include <QSemaphore>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Something Kelvane cannot read in place of the file: its save fails.
bool replaceWithPipe(const QString &path)
{
    return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace

class TestCloseFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingPendingCloses();
    void failedSaveAsks_data();
    void failedSaveAsks();
    void runningSaveIsWaitedFor();
    void recoveriesAreOfferedOneAtATime();

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<CloseFlow> m_flow;
    QString m_file;
};

void TestCloseFlow::init()
{
    QVERIFY(QDir(UnsavedEdits::recoveryFolder()).removeRecursively()); // what earlier tests left
    m_fixture = std::make_unique<WorkspaceFixture>();
    m_fixture->write(u"p/.env"_s, "DOTENV_PUBLIC_KEY=\"02ab\"\nA=1\nSECRET=encrypted:terces\n");
    m_file = m_fixture->path(u"p/.env"_s);
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
    m_flow = std::make_unique<CloseFlow>();
    m_flow->setAppModel(m_model.get());
}

void TestCloseFlow::cleanup()
{
    m_flow.reset();
    m_model.reset();
    m_fixture.reset();
}

void TestCloseFlow::nothingPendingCloses()
{
    QVERIFY(m_flow->mayClose());
    m_model->editing()->updateValue(idOf(*m_model, u"A"_s), u"2"_s);
    QVERIFY(m_flow->mayClose()); // the waiting save runs first, and holds
    QVERIFY(!m_flow->asking());
    QVERIFY(!m_flow->waitingForSave());
    QVERIFY(m_fixture->read(u"p/.env"_s).contains("\nA=2\n"));
}

void TestCloseFlow::failedSaveAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("mended"); // what the file holds again when the user answers
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("onDisk");
    const QByteArray before = "DOTENV_PUBLIC_KEY=\"02ab\"\nA=1\nSECRET=encrypted:terces\n";
    QTest::newRow("cancel keeps the window") << u"keepOpen"_s << before << false << before;
    QTest::newRow("discard closes, the file as it is") << u"discard"_s << QByteArray("A=disk\n") << true << QByteArray("A=disk\n");
    QTest::newRow("save again closes once saved") << u"saveAgain"_s << before << true << QByteArray("A=typed\n");
}

void TestCloseFlow::failedSaveAsks()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, mended);
    QFETCH(bool, closes);
    QFETCH(QByteArray, onDisk);
    QSignalSpy asking(m_flow.get(), &CloseFlow::askingChanged);
    QSignalSpy closeRequested(m_flow.get(), &CloseFlow::closeRequested);
    m_model->editing()->updateRawText(u"A=typed\n"_s);
    QVERIFY(replaceWithPipe(m_file));
    QVERIFY(!m_flow->mayClose()); // the waiting save runs, and fails
    QVERIFY(m_flow->asking());
    QVERIFY(!m_flow->waitingForSave());
    QCOMPARE(asking.size(), 1);
    QVERIFY(m_model->alerts()->errorMessage()); // the failure was said first

    // The file can take a save again (or shows what another program left).
    QVERIFY(QFile::remove(m_file));
    m_fixture->write(u"p/.env"_s, mended);
    QVERIFY(QMetaObject::invokeMethod(m_flow.get(), answer.toLatin1().constData()));
    QVERIFY(!m_flow->asking());
    QCOMPARE(closeRequested.size(), closes ? 1 : 0);
    QCOMPARE(m_fixture->read(u"p/.env"_s), onDisk);
    if (closes) {
        QVERIFY(m_flow->mayClose()); // the window closing again is not asked about again
    } else {
        QVERIFY(!m_flow->mayClose()); // asked again
        QVERIFY(m_flow->asking());
    }
}

void TestCloseFlow::runningSaveIsWaitedFor()
{
    QSemaphore inside;
    QSemaphore proceed;
    m_fixture->dotenvx->onEncrypt = [&](const QString &) {
        inside.release();
        proceed.acquire();
    };
    const QUuid secret = idOf(*m_model, u"SECRET"_s);
    QSignalSpy revealed(m_model.get()->encryptedValues(), &EncryptedValues::revealFinished);
    m_model->encryptedValues()->toggleEncryptionReveal(secret);
    QVERIFY(revealed.wait(5000));
    m_model->editing()->updateValue(secret, u"opened"_s);
    QSignalSpy closeRequested(m_flow.get(), &CloseFlow::closeRequested);
    QVERIFY(!m_flow->mayClose());
    QVERIFY(m_flow->waitingForSave());
    QVERIFY(!m_flow->asking());
    QTRY_VERIFY_WITH_TIMEOUT(inside.available() == 1, 5000);
    proceed.release();
    QTRY_COMPARE_WITH_TIMEOUT(closeRequested.size(), 1, 5000);
    QVERIFY(!m_flow->waitingForSave());
    QVERIFY(m_flow->mayClose()); // saved: nothing to ask
    QVERIFY(m_fixture->read(u"p/.env"_s).contains("SECRET=encrypted:denepo"));

    // "Cancel" while waiting keeps the window: the end of the save closes nothing.
    m_fixture->dotenvx->onEncrypt = [&](const QString &) { proceed.acquire(); };
    m_model->editing()->updateValue(secret, u"again"_s);
    QVERIFY(!m_flow->mayClose());
    QVERIFY(m_flow->waitingForSave());
    m_flow->keepOpen();
    QVERIFY(!m_flow->waitingForSave());
    proceed.release();
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QCOMPARE(closeRequested.size(), 1);
}

void TestCloseFlow::recoveriesAreOfferedOneAtATime()
{
    // Two edits the last run could not save.
    m_fixture->write(u"p/.env.local"_s, "B=1\n");
    m_model->refreshSelectedProject();
    const QString local = m_fixture->path(u"p/.env.local"_s);
    for (const QString &file : {m_file, local}) {
        m_model->selectFile(file);
        const QString key = file == local ? u"B"_s : u"A"_s;
        m_model->editing()->updateValue(idOf(*m_model, key), u"mine"_s);
        QVERIFY(replaceWithPipe(file));
        QVERIFY(m_model->unsavedEdits()->hasEditNotOnDisk());
        QVERIFY(QFile::remove(file));
        m_fixture->write(QDir(m_fixture->root()).relativeFilePath(file), file == local ? "B=1\n" : "A=1\n");
    }
    m_flow.reset();
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
    m_flow = std::make_unique<CloseFlow>();
    m_flow->setAppModel(m_model.get());

    QVERIFY(!m_flow->offeringRecovery());
    m_flow->offerRecovery();
    QVERIFY(m_flow->offeringRecovery());
    const QString first = m_flow->recoveryName();
    QVERIFY(first == m_file || first == local);
    m_flow->discardRecovery(); // gone; the next one follows once the dialog has closed
    QVERIFY(!m_flow->offeringRecovery());
    QTRY_VERIFY(m_flow->offeringRecovery());
    const QString second = m_flow->recoveryName();
    QCOMPARE(QSet<QString>({first, second}), QSet<QString>({m_file, local}));
    m_flow->restoreRecovery();
    QVERIFY(!m_flow->offeringRecovery());
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    QVERIFY(QString::fromUtf8(m_fixture->read(QDir(m_fixture->root()).relativeFilePath(second))).contains(u"=mine\n"_s));
    QVERIFY(m_model->unsavedEdits()->recoveries().isEmpty());
    m_flow->offerRecovery();
    QVERIFY(!m_flow->offeringRecovery());

    // "Cancel" leaves a recovery for the next start.
    m_model->editing()->updateValue(idOf(*m_model, second == local ? u"B"_s : u"A"_s), u"later"_s);
    QVERIFY(replaceWithPipe(second));
    QVERIFY(m_model->unsavedEdits()->hasEditNotOnDisk());
    m_flow->offerRecovery();
    QVERIFY(m_flow->offeringRecovery());
    m_flow->keepRecovery();
    QVERIFY(!m_flow->offeringRecovery());
    QCOMPARE(m_model->unsavedEdits()->recoveries().size(), 1);
    QVERIFY(QFile::remove(second));
}

QTEST_GUILESS_MAIN(TestCloseFlow)
#include "tst_closeflow.moc"
