/*
 * Checks the fixed catalogue of tool descriptors, how an install target turns into a path, which
 * openings count as front matter, and what each body transformer produces. The catalogue test
 * fixes the tool order, the split across the four target kinds, and that repeated calls return the
 * same list. The other tests call static helpers and fresh transformer objects directly, with no
 * setup or shared state.
 */
#include "common/TestEnvironment.h"
#include "skills/ToolDescriptor.h"

#include <QSet>

using namespace Qt::StringLiterals;

class TestToolDescriptor : public QObject
{
    Q_OBJECT

private slots:
    void catalogue();
    void resolve();
    void stripFrontMatter_data();
    void stripFrontMatter();
    void transformers();
};

void TestToolDescriptor::catalogue()
{
    const QList<ToolDescriptor> &tools = ToolDescriptor::all();
    QCOMPARE(tools.size(), 14);
    // Comparing addresses proves that all() hands back one list that lives on, not a fresh copy on
    // each call.
    QCOMPARE(&ToolDescriptor::all(), &tools);
    QStringList ids;
    // The four counters are indexed by the Kind value; 4 + 5 + 2 + 3 = 14, so the checks below
    // cover every tool.
    int counts[4] = {};
    for (const ToolDescriptor &tool : tools) {
        ids << tool.id;
        ++counts[int(tool.target.kind())];
    }
    QCOMPARE(ids, (QStringList{u"claude-code"_s, u"codex-cli"_s, u"opencode"_s, u"cursor"_s, u"copilot"_s, u"windsurf"_s, u"gemini"_s,
                               u"cline"_s, u"continue"_s, u"roo-code"_s, u"amp"_s, u"zed"_s, u"junie"_s, u"replit"_s}));
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 14);
    QCOMPARE(counts[int(InstallTarget::Kind::globalDedicated)], 4);
    QCOMPARE(counts[int(InstallTarget::Kind::globalMarker)], 5);
    QCOMPARE(counts[int(InstallTarget::Kind::projectDedicated)], 2);
    QCOMPARE(counts[int(InstallTarget::Kind::projectMarker)], 3);
    // Index 5 is "windsurf" in the order checked above; this pins its name, its marker target and
    // its transformer's concrete type.
    QCOMPARE(tools[5].displayName, u"Windsurf"_s);
    QVERIFY(tools[5].target.usesMarker());
    QVERIFY(dynamic_cast<const WindsurfTransformer *>(tools[5].transformer));
}

void TestToolDescriptor::resolve()
{
    const InstallTarget global = InstallTarget::globalMarker(u".codex/AGENTS.md"_s);
    const InstallTarget project = InstallTarget::projectDedicated(u".cursor/rules/quorvalent.mdc"_s);
    // A global target ignores the project root. A project-scoped target yields nullopt when no
    // root is given and joins its path onto the root otherwise.
    QCOMPARE(global.resolve(u"/home/u"_s, std::nullopt), std::optional(u"/home/u/.codex/AGENTS.md"_s));
    QCOMPARE(global.resolve(u"/home/u"_s, u"/p"_s), std::optional(u"/home/u/.codex/AGENTS.md"_s));
    QCOMPARE(project.resolve(u"/home/u"_s, std::nullopt), std::nullopt);
    QCOMPARE(project.resolve(u"/home/u"_s, u"/p"_s), std::optional(u"/p/.cursor/rules/quorvalent.mdc"_s));
    QVERIFY(project.isProjectScoped() && !project.usesMarker());
    QVERIFY(!global.isProjectScoped() && global.usesMarker());
}

void TestToolDescriptor::stripFrontMatter_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("stripped");
    // Rows where the output equals the input are openings that are not taken as front matter: no
    // closing delimiter, four hyphens, text after the hyphens, or CRLF after the opening line.
    QTest::newRow("no front matter") << u"# Rule\ntext\n"_s << u"# Rule\ntext\n"_s;
    QTest::newRow("usual") << u"---\nname: x\n---\n\n# Rule\n"_s << u"# Rule\n"_s;
    QTest::newRow("lone delimiter") << u"---\nname: x\n# Rule"_s << u"---\nname: x\n# Rule"_s;
    // Every blank line after the closing delimiter is dropped, not just one, and a line holding
    // only "\r" counts as blank.
    QTest::newRow("two empty lines") << u"---\na: b\n---\n\n\ntext"_s << u"text"_s;
    QTest::newRow("nothing after") << u"---\na: b\n---"_s << QString();
    // Spaces and tabs around a delimiter line are still accepted.
    QTest::newRow("blanks around") << u" \t--- \na: b\n\t---\t\ntext"_s << u"text"_s;
    QTest::newRow("four hyphens") << u"----\na: b\n---\ntext"_s << u"----\na: b\n---\ntext"_s;
    QTest::newRow("hyphens and text") << u"--- x\na: b\n---\ntext"_s << u"--- x\na: b\n---\ntext"_s;
    QTest::newRow("crlf first line") << u"---\r\na: b\r\n---\r\ntext"_s << u"---\r\na: b\r\n---\r\ntext"_s;
    QTest::newRow("crlf after closing") << u"---\na: b\n---\n\r\ntext"_s << u"text"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestToolDescriptor::stripFrontMatter()
{
    QFETCH(QString, body);
    QFETCH(QString, stripped);
    QCOMPARE(SkillBodyParser::stripFrontMatter(body), stripped);
}

void TestToolDescriptor::transformers()
{
    // These UTF-8 byte lengths pin each fixed front matter text, so any edit to one shows up here.
    QCOMPARE(CopilotTransformer::frontMatter.toUtf8().size(), 38);
    QCOMPARE(WindsurfTransformer::frontMatter.toUtf8().size(), 89);
    QCOMPARE(CursorTransformer::frontMatter.toUtf8().size(), 180);
    const QString body = u"---\nname: x\ndescription: y\n---\n\n# Rule\nDo not.\n"_s;
    // Passthrough keeps the front matter and AgentsMd only strips it. Copilot and Cursor replace
    // it with their own, and Windsurf on a body without any just prepends.
    QCOMPARE(PassthroughTransformer().transform(body), body);
    QCOMPARE(AgentsMdTransformer().transform(body), u"# Rule\nDo not.\n"_s);
    QCOMPARE(CopilotTransformer().transform(body), CopilotTransformer::frontMatter + u"# Rule\nDo not.\n"_s);
    QCOMPARE(WindsurfTransformer().transform(u"plain"_s), WindsurfTransformer::frontMatter + u"plain"_s);
    QCOMPARE(CursorTransformer().transform(body), CursorTransformer::frontMatter + u"# Rule\nDo not.\n"_s);
    QVERIFY(CursorTransformer::frontMatter.startsWith(u"---\ndescription: \".env "_s));
    QVERIFY(CursorTransformer::frontMatter.endsWith(u"alwaysApply: false\n---\n\n"_s));
}

KELVANE_TEST_MAIN(TestToolDescriptor)
#include "tst_tooldescriptor.moc"
