// The runner of the Qt Quick Tests. Each test gets `workspace`, a real AppModel over a temporary
// project folder (a .env, an encrypted value, a sub-folder with a file of its own) with a stand-in
// for dotenvx, and `projectPath`, the folder.
#include "WorkspaceFixture.h"
#include "skills/SkillsInstallController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_fixture = std::make_unique<WorkspaceFixture>();
        m_fixture->write(QStringLiteral("p/.env"), "# Database\nA=1\nSECRET=encrypted:terces\n");
        m_fixture->write(QStringLiteral("p/apps/web/.env.local"), "W=1\n");
        m_model = m_fixture->makeModel({m_fixture->path(QStringLiteral("p"))});
        engine->rootContext()->setContextProperty(QStringLiteral("workspace"), m_model.get());
        m_installer = std::make_unique<SkillsInstallController>(&m_events, m_fixture->path(QStringLiteral("home")));
        QDir().mkpath(m_fixture->path(QStringLiteral("home")));
        engine->rootContext()->setContextProperty(QStringLiteral("installer"), m_installer.get());
        engine->rootContext()->setContextProperty(QStringLiteral("projectPath"), m_fixture->path(QStringLiteral("p")));
        // A second project where Cursor's rule folder cannot be made: a file stands in its place.
        m_fixture->write(QStringLiteral("broken/.cursor"), "a file, not a folder");
        engine->rootContext()->setContextProperty(QStringLiteral("brokenProjectPath"), m_fixture->path(QStringLiteral("broken")));
    }

    void cleanupTestCase()
    {
        m_installer.reset();
        m_model.reset();
        m_fixture.reset();
    }

private:
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    RecordingEvents m_events;
    std::unique_ptr<SkillsInstallController> m_installer;
};

int main(int argc, char **argv)
{
    TestEnvironment::isolate();
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "kelvane", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "main.moc"
