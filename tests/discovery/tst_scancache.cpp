/*
 * Checks ScanCache, which keeps one JSON record per project path in a scans folder under the test
 * environment's data location. Each record is named by the SHA-256 hex digest of the path. The
 * slots cover where a record goes, what save writes, that remove deletes only the named record,
 * and that save and remove do nothing visible when the data folder cannot be used.
 */
#include "common/TestEnvironment.h"
#include "discovery/ScanCache.h"
#include "util/FileIO.h"
#include "util/Sha256.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

class TestScanCache : public QObject
{
    Q_OBJECT

private slots:
    void locationAndName();
    void saveWritesTheRecord();
    void removeDeletesOnlyThatRecord();
    void failuresAreSilent();
};

void TestScanCache::locationAndName()
{
    // The expected folder sits under home/.local/share below the test environment's root, so the
    // cache follows the data location that environment sets up.
    const QString expectedFolder = TestEnvironment::root() + u"/home/.local/share/com.kelvane.app/scans"_s;
    QCOMPARE(ScanCache::cacheDirectory(), expectedFolder);
    QCOMPARE(sha256Hex(u"abc"), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    // The record's file name is the hex digest of the path string followed by .json.
    QCOMPARE(ScanCache::snapshotFileURL(u"/Users/u/p"_s), expectedFolder + u'/' + sha256Hex(u"/Users/u/p") + u".json"_s);
    // Hashed exactly as given: letter case makes a different file.
    QVERIFY(ScanCache::snapshotFileURL(u"/Users/u/P"_s) != ScanCache::snapshotFileURL(u"/Users/u/p"_s));
    // A trailing slash is kept as well, so it also gives a different file.
    QVERIFY(ScanCache::snapshotFileURL(u"/Users/u/p/"_s) != ScanCache::snapshotFileURL(u"/Users/u/p"_s));
}

void TestScanCache::saveWritesTheRecord()
{
    // savedAt is stored as seconds from a fixed starting point. This time lies one day and 1.5
    // seconds past that point, which gives 86401.5, with the half second kept as a fraction.
    const QDateTime savedAt = QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC);
    ScanCache::save({u"/Users/u/p"_s, savedAt, {u".env"_s, u"/apps/web/.env.local"_s}});
    const QString file = ScanCache::snapshotFileURL(u"/Users/u/p"_s);
    const QByteArray bytes = FileIO::readAll(file).value();
    QVERIFY(!bytes.contains('\n')); // compact
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    // QJsonObject::keys() returns the keys sorted. So this checks that the record has exactly
    // these three keys, not the order in which they appear.
    QCOMPARE(object.keys(), (QStringList{u"projectPath"_s, u"relativeFilePaths"_s, u"savedAt"_s}));
    QCOMPARE(object.value(u"projectPath"_s).toString(), u"/Users/u/p"_s);
    QCOMPARE(object.value(u"savedAt"_s).toDouble(), 86401.5);
    QCOMPARE(object.value(u"relativeFilePaths"_s).toArray(), QJsonArray::fromStringList({u".env"_s, u"/apps/web/.env.local"_s}));

    // An empty path list is still written, as an empty array.
    ScanCache::save({u"/Users/u/empty"_s, savedAt, {}});
    const QJsonObject empty =
            QJsonDocument::fromJson(FileIO::readAll(ScanCache::snapshotFileURL(u"/Users/u/empty"_s)).value()).object();
    QCOMPARE(empty.value(u"relativeFilePaths"_s).toArray(), QJsonArray());
    // Only the two records, no temporaries.
    QCOMPARE(QDir(ScanCache::cacheDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestScanCache::removeDeletesOnlyThatRecord()
{
    ScanCache::save({u"/a"_s, QDateTime::currentDateTimeUtc(), {}});
    ScanCache::save({u"/b"_s, QDateTime::currentDateTimeUtc(), {}});
    ScanCache::remove(u"/a"_s);
    QVERIFY(!QFile::exists(ScanCache::snapshotFileURL(u"/a"_s)));
    QVERIFY(QFile::exists(ScanCache::snapshotFileURL(u"/b"_s)));
    ScanCache::remove(u"/never-saved"_s); // nothing visible happens
}

void TestScanCache::failuresAreSilent()
{
    // The data folder is a file: saving and removing do nothing and report nothing.
    const QString data = TestEnvironment::root() + u"/blocked"_s;
    // A regular file stands where the data folder should be, so the scans folder cannot be made
    // under it.
    QVERIFY(FileIO::writeAtomically(data, "not a folder"));
    // XDG_DATA_HOME is pointed at that file, so the cache location now falls under it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    ScanCache::save({u"/p"_s, QDateTime::currentDateTimeUtc(), {u".env"_s}});
    ScanCache::remove(u"/p"_s);
    // The blocking file's bytes are unchanged, so save neither wrote through it nor replaced it.
    QCOMPARE(FileIO::readAll(data).value(), QByteArray("not a folder"));
}

KELVANE_TEST_MAIN(TestScanCache)
#include "tst_scancache.moc"
