/*
 * Tests KeyFilling against an in-memory editor built from the Workspace callbacks. addKeys adds
 * chosen keys from a template to the target's open text. updateExample creates or extends the
 * value-less example beside an env file. The editor holds one open path and its text, so the tests
 * can check that edits land in that text while the file on disk is untouched. Failures reach the
 * failed signal as a code and a reason.
 */
#include "common/TestEnvironment.h"
#include "document/EnvParser.h"
#include "util/FileIO.h"
#include "workspace/KeyFilling.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A stand-in editor over real files: one file open at a time, its text taken as it is changed.
struct Editor {
    // Path of the one file the editor holds; a request to open any other path replaces it and
    // rereads the text from disk.
    QString open;
    QString text;
    // Paths passed to the last callback; the example test expects the newly created example here.
    QStringList opened;
    // What the open callback answers; set false to model a file that refuses edits.
    bool editable = true;

    // All callbacks but the first capture this, so the Editor must outlive any KeyFilling built
    // from its workspace.
    KeyFilling::Workspace workspace()
    {
        return {[](const QString &id) {
                    // Turns a path into an EnvFile named by its last path component; it never
                    // returns an empty optional.
                    return std::optional(EnvFile{id, QDir(id).dirName()});
                },
                [this](const QString &path) { return path == open ? EnvParser::parse(text) : EnvParser::load(path); },
                [this](const QString &path) {
                    // Opening the path that is already open keeps the edited text; only a switch
                    // of file rereads from disk.
                    if (open != path) {
                        open = path;
                        text = QString::fromUtf8(FileIO::readAll(path).value());
                    }
                    return editable;
                },
                [this] { return text; },
                [this](const QByteArray &bytes) { text = QString::fromUtf8(bytes); },
                [this](const QString &path) { opened << path; }};
    }
};

} // namespace

class TestKeyFilling : public QObject
{
    Q_OBJECT

private slots:
    void addsKeysToTheOpenText();
    void createsOrUpdatesTheExample();
};

void TestKeyFilling::addsKeysToTheOpenText()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u".env.local"_s);
    const QString source = dir.filePath(u".env"_s);
    QVERIFY(FileIO::writeAtomically(target, "A=1\n"));
    // The template also has A=2 and a commented DB_URL; only the chosen key is added, bringing its
    // blank line and comment along, while A keeps its target value 1.
    QVERIFY(FileIO::writeAtomically(source, "A=2\n\n# the database\nDB_URL=postgres://x\n"));
    Editor editor;
    KeyFilling filling(editor.workspace());
    QSignalSpy failed(&filling, &KeyFilling::failed);
    QCOMPARE(filling.addKeys(target, source, QVariantList{QVariantMap{{u"key"_s, u"DB_URL"_s}, {u"value"_s, u"x y"_s}}}),
             QStringList{u"DB_URL"_s});
    QCOMPARE(editor.open, target);
    QCOMPARE(editor.text, u"A=1\n\n# the database\nDB_URL=x y\n"_s);
    QCOMPARE(FileIO::readAll(target).value(), QByteArray("A=1\n")); // saving is the editor's
    QCOMPARE(failed.count(), 0);

    // A template that cannot be read, a file that takes no edits: nothing changes.
    QCOMPARE(filling.addKeys(target, dir.filePath(u"absent"_s), QList<EnvComparison::Chosen>{}), QStringList());
    // An unreadable template emits failed once, with add_keys_failed as the first argument.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.last().value(0).toString(), u"add_keys_failed"_s);
    editor.editable = false;
    // With the open callback answering false, even a readable template adds nothing.
    QCOMPARE(filling.addKeys(target, source, QList<EnvComparison::Chosen>{{u"B"_s, {}}}), QStringList());
}

void TestKeyFilling::createsOrUpdatesTheExample()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u".env"_s);
    const QString example = dir.filePath(u".env.example"_s);
    QVERIFY(FileIO::writeAtomically(source, "A=secret\n"));
    Editor editor;
    KeyFilling filling(editor.workspace());
    QSignalSpy failed(&filling, &KeyFilling::failed);

    // None yet: made without values, and opened.
    QCOMPARE(filling.updateExample(source), QStringList{u"A"_s});
    QCOMPARE(FileIO::readAll(example).value(), QByteArray("A=\n"));
    QCOMPARE(editor.opened, QStringList{example});

    // There: the open example takes the keys it lacks.
    QVERIFY(FileIO::writeAtomically(source, "A=secret\nB=2\n"));
    // The example is now open in the editor, so only the missing key B goes into its in-memory
    // text.
    QCOMPARE(filling.updateExample(source), QStringList{u"B"_s});
    QCOMPARE(editor.open, example);
    QCOMPARE(editor.text, u"A=\nB=\n"_s);

    // The example of the example is itself; a link leading out of the folder is never written.
    QCOMPARE(filling.updateExample(example), QStringList());
    QCOMPARE(failed.last().value(1).toString(), u"This file is the example itself."_s);
    QTemporaryDir other;
    const QString linked = other.filePath(u"p/.env"_s);
    QVERIFY(QDir().mkpath(other.filePath(u"p"_s)));
    QVERIFY(FileIO::writeAtomically(linked, "C=1\n"));
    // The example path is a link to a bashrc that does not exist yet; the final check shows the
    // write did not follow it.
    QVERIFY(QFile::link(other.filePath(u"bashrc"_s), other.filePath(u"p/.env.example"_s)));
    QCOMPARE(filling.updateExample(linked), QStringList());
    QCOMPARE(failed.last().value(0).toString(), u"update_example_failed"_s);
    QVERIFY(!QFile::exists(other.filePath(u"bashrc"_s)));
}

KELVANE_TEST_MAIN(TestKeyFilling)
#include "tst_keyfilling.moc"
