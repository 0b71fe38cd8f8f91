// Rescans over a real editor, autosave and background reader, the rest of the workspace stood in
// for: the open file is read again only when another program changed it, a large one is compared
// off the window's thread with the same answer, and an edit waiting for its save that a reload
// drops is kept and the user told.
#include "WorkspaceFixture.h"
#include "document/EnvParser.h"
#include "workspace/Rescans.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

struct Editor {
    explicit Editor(WorkspaceFixture &fixture) : dotenvx(fixture.dotenvx), project(fixture.path(u"p"_s)) {}

    void open(const QString &path)
    {
        file = path;
        const QByteArray bytes = FileIO::readAll(path).value();
        session.replace(EnvParser::parseUtf8(bytes).value());
        autosaver.opened(path, bytes);
        edits.loaded(path);
    }
    // A rescan of the project, waited for (a large file is compared in the background).
    bool rescan()
    {
        QSignalSpy done(&rescans, &Rescans::rescanned);
        rescans.rescan(project);
        return !done.isEmpty() || done.wait(10000);
    }

    EditorSession session;
    DotenvxQueue dotenvx;
    Autosaver autosaver{&session, &dotenvx};
    FileLoader loader;
    QString project;
    QString file;
    QList<bool> reloads; // what each refresh was asked
    UnsavedEdits edits{{[this] { open(file); },
                        [this](const QString &path) {
                            open(path);
                            return true;
                        },
                        [] { return true; }, [] {}, [](const QString &) {}},
                       &session,
                       &autosaver,
                       &dotenvx};
    Rescans rescans{{[this](const QString &folder) { return folder == project; }, [this] { return std::optional(project); },
                     [this] { return std::optional(file); }, [this] { return session.rawText(); },
                     [this](const QString &, const std::optional<QString> &, bool reload) {
                         reloads << reload;
                         if (reload)
                             open(file);
                     }},
                    &autosaver,
                    &loader,
                    &edits};
};

// Entries enough to pass the size read in the background, or a few.
QByteArray envText(bool large)
{
    QByteArray text;
    const int count = large ? 200000 : 3;
    for (int i = 0; i < count; ++i)
        text += "KEY_" + QByteArray::number(i) + "=value number " + QByteArray::number(i) + '\n';
    return text;
}

} // namespace

class TestRescans : public QObject
{
    Q_OBJECT

private slots:
    void readAgainOnlyAfterAnotherProgramsChange_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("small, read here") << false;
        QTest::newRow("large, read in the background") << true;
    }
    void readAgainOnlyAfterAnotherProgramsChange()
    {
        QFETCH(bool, large);
        WorkspaceFixture fixture;
        fixture.write(u"p/.env"_s, envText(large));
        Editor editor(fixture);
        editor.open(fixture.path(u"p/.env"_s));
        QCOMPARE(FileLoader::readsInBackground(editor.file), large);

        QVERIFY(editor.rescan()); // a change of something else
        QVERIFY(editor.rescan());
        fixture.write(u"p/.env"_s, "A=changed\n");
        QVERIFY(editor.rescan());
        QCOMPARE(editor.reloads, QList<bool>({false, false, true}));
        QCOMPARE(editor.session.rawText(), u"A=changed\n"_s);
    }

    void aReloadKeepsTheEditItWouldDrop()
    {
        WorkspaceFixture fixture;
        fixture.write(u"p/.env"_s, "A=1\n");
        Editor editor(fixture);
        editor.open(fixture.path(u"p/.env"_s));
        QVERIFY(editor.session.updateField(editor.session.entries().first().id, &EditableEnvEntry::value, u"typed"_s));
        editor.autosaver.schedule();

        fixture.write(u"p/.env"_s, "A=theirs\n");
        QVERIFY(editor.rescan());
        QCOMPARE(editor.reloads, QList<bool>({true}));
        QCOMPARE(editor.session.rawText(), u"A=theirs\n"_s);
        QVERIFY(editor.edits.hasUnsavedEdit());
        QCOMPARE(fixture.read(u"p/.env"_s), "A=theirs\n"); // nothing of the edit written over it
    }
};

QTEST_GUILESS_MAIN(TestRescans)
#include "tst_rescans.moc"
