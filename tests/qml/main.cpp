// The runner of the Qt Quick Tests. Each test gets `workspace`, a real AppModel over a temporary
// project folder (a .env, an encrypted value, a sub-folder with a file of its own) with a stand-in
// for dotenvx, and `projectPath`, the folder; `dotenvxWorkspace`, a model over a file encrypted by
// the real dotenvx; `disk`, to read what was saved; `desktop`, to drop files onto a window;
// `contrast`, to measure the contrast of what the window drew; and `readings`, to ask the real
// dotenv and python-dotenv (and Kelvane's models of the readers) what they read from a file.
#include "ContrastProbe.h"
#include "WorkspaceFixture.h"
#include "app/WindowServices.h"
#include "document/EnvReaders.h"
#include "dotenvx/DotenvxCLI.h"
#include "skills/SkillsInstallController.h"
#include "ui/controls/ScreenReader.h"
#include "util/FileIO.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMutex>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QWaitCondition>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <sys/stat.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

// Reads files for the tests, to check what reached the disk.
class Disk : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE static QString read(const QString &path)
    {
        // As the program reads it: a byte-order mark is U+FEFF, not dropped.
        const Result<QString> text = FileIO::readUtf8(path);
        return text ? text.value() : QString();
    }
    // Bytes (each character one byte: "\xff" is not UTF-8) in place of the file.
    Q_INVOKABLE static bool write(const QString &path, const QString &latin1)
    {
        return FileIO::writeAtomically(path, latin1.toLatin1()).ok();
    }
    Q_INVOKABLE static bool remove(const QString &path) { return QFile::remove(path); }
    // A symbolic link at `path` to `target`, as written (a relative target stays relative).
    Q_INVOKABLE static bool link(const QString &target, const QString &path)
    {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
    }
    // A pipe in place of the file: Kelvane cannot read it, so a save of it fails.
    Q_INVOKABLE static bool replaceWithPipe(const QString &path)
    {
        return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
};

// What the desktop does to a window: files dragged from a file manager and dropped at a point.
class Desktop : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE static void setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    // Whether the window took the drop.
    Q_INVOKABLE static bool drop(QQuickWindow *window, const QList<QUrl> &urls, QPointF at)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        return drop.isAccepted();
    }
};

// What a screen reader is told about an item: its state, and the names it finds below it.
class Accessibility : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE static QVariantMap state(QObject *object)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
        if (!iface)
            return {};
        const QAccessible::State state = iface->state();
        return {{QStringLiteral("disabled"), bool(state.disabled)},
                {QStringLiteral("invisible"), bool(state.invisible)},
                {QStringLiteral("focused"), bool(state.focused)},
                {QStringLiteral("selected"), bool(state.selected)},
                {QStringLiteral("checked"), bool(state.checked)},
                {QStringLiteral("editable"), bool(state.editable)},
                {QStringLiteral("readOnly"), bool(state.readOnly)},
                {QStringLiteral("expandable"), bool(state.expandable)},
                {QStringLiteral("expanded"), bool(state.expanded)},
                {QStringLiteral("collapsed"), bool(state.collapsed)},
                {QStringLiteral("name"), iface->text(QAccessible::Name)},
                {QStringLiteral("description"), iface->text(QAccessible::Description)},
                {QStringLiteral("role"), int(iface->role())},
                // Where a screen reader finds it: its parent's role and name, its place there.
                {QStringLiteral("parentRole"), iface->parent() ? int(iface->parent()->role()) : -1},
                {QStringLiteral("parentName"), iface->parent() ? iface->parent()->text(QAccessible::Name) : QString()},
                {QStringLiteral("index"), iface->parent() ? iface->parent()->indexOfChild(iface) : -1}};
    }
    // Presses the control as a screen reader does, through its press action (or its toggle
    // action when it has none); false when it has neither.
    Q_INVOKABLE static bool press(QObject *object)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        if (!actions)
            return false;
        const QStringList names = actions->actionNames();
        for (const QString &name : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
            if (names.contains(name)) {
                actions->doAction(name);
                return true;
            }
        }
        return false;
    }
    // The names of everything below the object a screen reader is told is showing.
    Q_INVOKABLE static QStringList shownNames(QObject *object)
    {
        QStringList names;
        collect(QAccessible::queryAccessibleInterface(object), names);
        return names;
    }

    // The table a screen reader walks: its size, the column headers (as the first row's cells
    // name them) and each cell's name with its row header; empty when it is no table.
    Q_INVOKABLE static QVariantMap table(QObject *object)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
        QAccessibleTableInterface *table = iface ? iface->tableInterface() : nullptr;
        if (!table)
            return {};
        QStringList headers;
        QVariantList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                QAccessibleInterface *cell = table->cellAt(row, column);
                QAccessibleTableCellInterface *place = cell ? cell->tableCellInterface() : nullptr;
                if (!place)
                    return {};
                const QList<QAccessibleInterface *> rowHeaders = place->rowHeaderCells();
                cells << (rowHeaders.isEmpty() ? QString() : rowHeaders.first()->text(QAccessible::Name) + QStringLiteral(" / "))
                                 + cell->text(QAccessible::Name);
                if (row == 0) {
                    const QList<QAccessibleInterface *> columnHeaders = place->columnHeaderCells();
                    headers << (columnHeaders.isEmpty() ? QString() : columnHeaders.first()->text(QAccessible::Name));
                }
            }
            rows.append(cells);
        }
        QAccessibleInterface *focused = iface->focusChild();
        return {{QStringLiteral("role"), int(iface->role())},
                {QStringLiteral("focused"), focused && focused->state().focused ? focused->text(QAccessible::Name) : QString()},
                {QStringLiteral("rowCount"), table->rowCount()},
                {QStringLiteral("columnCount"), table->columnCount()},
                {QStringLiteral("headers"), headers},
                {QStringLiteral("cells"), rows}};
    }

    // Everything a screen reader can read below the object: names, descriptions, values and the
    // text of editable texts (invisible ones included: a reader may still ask them).
    Q_INVOKABLE static QString everyText(QObject *object)
    {
        QStringList texts;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
        if (iface) {
            texts << iface->text(QAccessible::Name) << iface->text(QAccessible::Value);
            if (QAccessibleTextInterface *text = iface->textInterface())
                texts << text->text(0, text->characterCount());
        }
        collectTexts(iface, texts);
        return texts.join(u'\n');
    }

private:
    static void collectTexts(QAccessibleInterface *iface, QStringList &texts)
    {
        if (!iface)
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (!child)
                continue;
            texts << child->text(QAccessible::Name) << child->text(QAccessible::Description) << child->text(QAccessible::Value);
            if (QAccessibleTextInterface *text = child->textInterface())
                texts << text->text(0, text->characterCount());
            collectTexts(child, texts);
        }
    }
    static void collect(QAccessibleInterface *iface, QStringList &names)
    {
        if (!iface)
            return;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            if (!child || child->state().invisible)
                continue;
            if (const QString name = child->text(QAccessible::Name); !name.isEmpty())
                names.append(name);
            collect(child, names);
        }
    }
};

// What programs that read env files read: the real npm dotenv (under Node) and Debian's
// python-dotenv, run with nothing in their environment, and Kelvane's models of every reader.
class Readings : public QObject
{
    Q_OBJECT

public:
    // Every key and value the real reader ("dotenv" or "python-dotenv") takes from the file;
    // {"error": why} when it could not be asked.
    Q_INVOKABLE static QVariantMap real(const QString &reader, const QString &path)
    {
        QString program;
        QStringList arguments;
        if (reader == u"dotenv") {
            program = QStringLiteral(KELVANE_NODE_MODULES "/.bin/node");
            if (!QFile::exists(program))
                program = QStringLiteral("node");
            arguments = {QStringLiteral("-e"),
                         QStringLiteral(
                                 "const r = {}; require(process.argv[1]).config({path: process.argv[2], processEnv: r, quiet: true});"
                                 " process.stdout.write(JSON.stringify(r))"),
                         QStringLiteral(KELVANE_NODE_MODULES "/dotenv"), path};
        } else if (reader == u"python-dotenv") {
            program = QStringLiteral("/usr/bin/python3");
            arguments = {QStringLiteral("-c"),
                         QStringLiteral("import json, sys\nfrom dotenv import dotenv_values\n"
                                        "sys.stdout.write(json.dumps(dotenv_values(sys.argv[1])))"),
                         path};
        } else {
            return {{QStringLiteral("error"), QStringLiteral("no such reader here: ") + reader}};
        }
        QProcess process;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {{QStringLiteral("error"), QString::fromUtf8(process.readAllStandardError()) + process.errorString()}};
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object().toVariantMap();
    }
    // How Kelvane writes `value` after "KEY=" for the readers named: "" when no spelling suits them all.
    Q_INVOKABLE static QString spelling(const QString &value, const QStringList &ids)
    {
        QList<EnvReaders::Reader> readers;
        for (const QString &id : ids) {
            if (const std::optional<EnvReaders::Reader> reader = EnvReaders::readerNamed(id))
                readers.append(*reader);
        }
        return EnvReaders::spellingFor(value, readers).text.value_or(QString());
    }
};

// Holds the stand-in dotenvx's encryptions (a save that re-encrypts runs on until released).
class Saves : public QObject
{
    Q_OBJECT

public:
    void attach(FakeDotenvx *dotenvx)
    {
        dotenvx->onEncrypt = [this](const QString &) {
            QMutexLocker lock(&m_mutex);
            while (m_held)
                m_released.wait(&m_mutex);
        };
    }
    Q_INVOKABLE void hold()
    {
        QMutexLocker lock(&m_mutex);
        m_held = true;
    }
    Q_INVOKABLE void release()
    {
        QMutexLocker lock(&m_mutex);
        m_held = false;
        m_released.wakeAll();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_released;
    bool m_held = false;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ScreenReader::install();
        m_fixture = std::make_unique<WorkspaceFixture>();
        m_fixture->write(QStringLiteral("p/.env"), "# Database\nA=1\nSECRET=encrypted:terces\n");
        m_fixture->write(QStringLiteral("p/apps/web/.env.local"), "W=1\n");
        m_saves.attach(m_fixture->dotenvx.get());
        m_model = m_fixture->makeModel({m_fixture->path(QStringLiteral("p"))});
        engine->rootContext()->setContextProperty(QStringLiteral("workspace"), m_model.get());
        m_installer = std::make_unique<SkillsInstallController>(&m_events, m_fixture->path(QStringLiteral("home")));
        QDir().mkpath(m_fixture->path(QStringLiteral("home")));
        engine->rootContext()->setContextProperty(QStringLiteral("installer"), m_installer.get());
        engine->rootContext()->setContextProperty(QStringLiteral("projectPath"), m_fixture->path(QStringLiteral("p")));
        // The window's parts in one object, as the program hands them over.
        m_services = std::make_unique<WindowServices>(WindowServices::Parts{m_model.get(),
                                                                            m_installer.get(),
                                                                            {m_fixture->path(QStringLiteral("p/apps/web/.env.local"))},
                                                                            nullptr,
                                                                            nullptr,
                                                                            nullptr,
                                                                            QStringLiteral("https://example.org/privacy"),
                                                                            QStringLiteral("https://example.org/terms"),
                                                                            QStringLiteral("MIT")});
        engine->rootContext()->setContextProperty(QStringLiteral("services"), m_services.get());
        // A second project where Cursor's rule folder cannot be made: a file stands in its place.
        m_fixture->write(QStringLiteral("broken/.cursor"), "a file, not a folder");
        engine->rootContext()->setContextProperty(QStringLiteral("brokenProjectPath"), m_fixture->path(QStringLiteral("broken")));
        // A project that is a git repository, its .env holding a secret, not ignored.
        m_fixture->write(QStringLiteral("leaky/.env"), "DB_PASSWORD=hunter2\n");
        m_fixture->write(QStringLiteral("leaky/.env.example"), "DB_PASSWORD=\n");
        QProcess git;
        git.setWorkingDirectory(m_fixture->path(QStringLiteral("leaky")));
        git.start(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q")});
        git.waitForFinished(30000);
        engine->rootContext()->setContextProperty(QStringLiteral("leakyProjectPath"), m_fixture->path(QStringLiteral("leaky")));
        engine->rootContext()->setContextProperty(QStringLiteral("disk"), &m_disk);
        engine->rootContext()->setContextProperty(QStringLiteral("desktop"), &m_desktop);
        engine->rootContext()->setContextProperty(QStringLiteral("accessibility"), &m_accessibility);
        engine->rootContext()->setContextProperty(QStringLiteral("saves"), &m_saves);
        engine->rootContext()->setContextProperty(QStringLiteral("contrast"), &m_contrast);
        engine->rootContext()->setContextProperty(QStringLiteral("readings"), &m_readings);
        // A project whose value dotenv and python-dotenv read differently, and one whose
        // requirements show python-dotenv reads its files.
        m_fixture->write(QStringLiteral("readers/.env"), "A=pass#123\nB=plain\n");
        engine->rootContext()->setContextProperty(QStringLiteral("readersProjectPath"), m_fixture->path(QStringLiteral("readers")));
        m_fixture->write(QStringLiteral("worker/.env"), "TOKEN=abc#def\n");
        m_fixture->write(QStringLiteral("worker/requirements.txt"), "python-dotenv==0.21.0\n");
        engine->rootContext()->setContextProperty(QStringLiteral("workerProjectPath"), m_fixture->path(QStringLiteral("worker")));

        // A project whose SECRET the real dotenvx encrypted.
        m_dotenvxFixture = std::make_unique<WorkspaceFixture>();
        const QString folder = m_dotenvxFixture->path(QStringLiteral("e"));
        m_dotenvxFixture->write(QStringLiteral("e/.env"), "SECRET=opensesame\nPLAIN=visible\n");
        QProcess encrypt;
        encrypt.setWorkingDirectory(folder);
        encrypt.setStandardInputFile(QProcess::nullDevice());
        encrypt.start(QStringLiteral(KELVANE_DOTENVX),
                      {QStringLiteral("encrypt"), QStringLiteral("-f"), folder + QStringLiteral("/.env"), QStringLiteral("-k"),
                       QStringLiteral("SECRET")});
        if (!encrypt.waitForFinished(60000) || encrypt.exitCode() != 0)
            qFatal("dotenvx encrypt failed: %s", encrypt.readAllStandardError().constData());
        m_dotenvxFixture->dotenvx.reset();
        m_dotenvxModel = std::make_unique<AppModel>(
                AppModel::Dependencies{&m_dotenvxFixture->settings,
                                       std::make_shared<DotenvxCLI>(QStringList{QStringLiteral(KELVANE_DOTENVX)},
                                                                    DotenvxCLI::Lookup{QStringLiteral("/bin/false"), {}}),
                                       &m_dotenvxFixture->events, m_dotenvxFixture->scanCacheDirectory()});
        m_dotenvxModel->imports()->chooseProjectFolder(folder);
        engine->rootContext()->setContextProperty(QStringLiteral("dotenvxWorkspace"), m_dotenvxModel.get());
    }

    void cleanupTestCase()
    {
        m_saves.release();
        m_dotenvxModel.reset();
        m_dotenvxFixture.reset();
        m_services.reset();
        m_installer.reset();
        m_model.reset();
        m_fixture.reset();
    }

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    RecordingEvents m_events;
    std::unique_ptr<SkillsInstallController> m_installer;
    std::unique_ptr<WindowServices> m_services;
    Disk m_disk;
    Desktop m_desktop;
    Accessibility m_accessibility;
    Saves m_saves;
    ContrastProbe m_contrast;
    Readings m_readings;
    std::unique_ptr<WorkspaceFixture> m_dotenvxFixture;
    std::unique_ptr<AppModel> m_dotenvxModel;
};

int main(int argc, char **argv)
{
    TestEnvironment::isolate();
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "kelvane", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "main.moc"
