// F6 and Shift+F6 between the window's regions: the order they are tried in, which region holds
// the keyboard, regions with nothing to focus passed over, and the new-file field closing when
// the keyboard goes to another region.
#include "WorkspaceFixture.h"
#include "common/TestEnvironment.h"
#include "ui/window/ContentViewState.h"
#include "ui/window/FocusRegions.h"

#include <QGuiApplication>
#include <QtTest>

using namespace Qt::StringLiterals;
using Region = FocusRegions::Region;

// A region as the window's are: takeFocus() says whether it had something to focus.
class StandInRegion : public QQuickItem
{
    Q_OBJECT

public:
    using QQuickItem::QQuickItem;
    // What takeFocus() answers; cycle() sets it false on the tab strip for a region with nothing
    // to focus.
    bool canTake = true;
    // Counts takeFocus() calls, so cycle() can tell which regions were tried and that trying
    // stopped at the one that took the keyboard.
    int asked = 0;
    Q_INVOKABLE QVariant takeFocus()
    {
        ++asked;
        return canTake;
    }
};

class TestFocusRegions : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void regionOfAnItem();
    void cycle_data();
    void cycle();
    void keyboardElsewhereClosesTheNewFileField();
};

void TestFocusRegions::order_data()
{
    QTest::addColumn<Region>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<Region>>("expected");
    // Each row lists all three regions once: it starts after `from` in the direction of `step` and
    // ends with `from` itself. From None, F6 starts at the sidebar and Shift+F6 starts at the
    // editor.
    QTest::newRow("F6 from none") << Region::None << 1 << QList{Region::Sidebar, Region::TabStrip, Region::Editor};
    QTest::newRow("Shift+F6 from none") << Region::None << -1 << QList{Region::Editor, Region::TabStrip, Region::Sidebar};
    QTest::newRow("F6 from the sidebar") << Region::Sidebar << 1 << QList{Region::TabStrip, Region::Editor, Region::Sidebar};
    // The order wraps around, so F6 from the editor goes back to the sidebar.
    QTest::newRow("F6 from the editor") << Region::Editor << 1 << QList{Region::Sidebar, Region::TabStrip, Region::Editor};
    QTest::newRow("Shift+F6 from the sidebar") << Region::Sidebar << -1 << QList{Region::Editor, Region::TabStrip, Region::Sidebar};
    QTest::newRow("Shift+F6 from the tabs") << Region::TabStrip << -1 << QList{Region::Sidebar, Region::Editor, Region::TabStrip};
}

void TestFocusRegions::order()
{
    QFETCH(Region, from);
    QFETCH(int, step);
    QFETCH(QList<Region>, expected);
    QCOMPARE(FocusRegions::order(from, step), expected);
}

void TestFocusRegions::regionOfAnItem()
{
    QQuickItem root;
    StandInRegion sidebar(&root), tabs(&root), editor(&root);
    QQuickItem field(&editor);
    QQuickItem deeper(&field);
    QQuickItem outside(&root);
    FocusRegions regions;
    regions.setSidebar(&sidebar);
    regions.setTabStrip(&tabs);
    regions.setEditor(&editor);
    // regionOf walks up the parent items: `deeper` is two levels below the editor and still counts
    // as the editor. An item under root that is in no region, or a null item, gives None.
    QCOMPARE(regions.regionOf(&deeper), Region::Editor);
    QCOMPARE(regions.regionOf(&tabs), Region::TabStrip);
    QCOMPARE(regions.regionOf(&outside), Region::None);
    QCOMPARE(regions.regionOf(nullptr), Region::None);

    // The spy counts currentChanged. field and then deeper are both in the editor, so together
    // they give one signal.
    QSignalSpy changed(&regions, &FocusRegions::currentChanged);
    regions.focusMovedTo(&field);
    QCOMPARE(regions.current(), Region::Editor);
    regions.focusMovedTo(&deeper); // the same region: no change told
    QCOMPARE(changed.size(), 1);
    // Moving to an item in no region is itself a change, back to None, and it gives the second
    // signal.
    regions.focusMovedTo(&outside);
    QCOMPARE(regions.current(), Region::None);
    QCOMPARE(changed.size(), 2);
}

void TestFocusRegions::cycle_data()
{
    QTest::addColumn<Region>("focused");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("tabsHaveSomething");
    QTest::addColumn<Region>("expected");
    QTest::newRow("sidebar, F6") << Region::Sidebar << 1 << true << Region::TabStrip;
    // With the tabs unable to take focus, F6 from the sidebar passes over them to the editor, and
    // Shift+F6 from the editor passes over them to the sidebar.
    QTest::newRow("sidebar, F6, no tabs") << Region::Sidebar << 1 << false << Region::Editor;
    QTest::newRow("editor, Shift+F6, no tabs") << Region::Editor << -1 << false << Region::Sidebar;
    QTest::newRow("editor, F6") << Region::Editor << 1 << true << Region::Sidebar;
    QTest::newRow("nowhere, F6") << Region::None << 1 << true << Region::Sidebar;
    QTest::newRow("nowhere, Shift+F6") << Region::None << -1 << true << Region::Editor;
}

void TestFocusRegions::cycle()
{
    QFETCH(Region, focused);
    QFETCH(int, step);
    QFETCH(bool, tabsHaveSomething);
    QFETCH(Region, expected);
    QQuickItem root;
    StandInRegion sidebar(&root), tabs(&root), editor(&root);
    QQuickItem outside(&root);
    // Indexed by int(Region). The checks below rely on Sidebar, TabStrip and Editor converting to
    // 0, 1 and 2, both here and in Region(i).
    StandInRegion *items[] = {&sidebar, &tabs, &editor};
    tabs.canTake = tabsHaveSomething;
    FocusRegions regions;
    regions.setSidebar(&sidebar);
    regions.setTabStrip(&tabs);
    regions.setEditor(&editor);
    // None is set up by moving focus to an item outside every region, so cycle() starts from no
    // region.
    regions.focusMovedTo(focused == Region::None ? &outside : items[int(focused)]);
    regions.cycle(step);
    // The one that took the keyboard was the last asked; none after it.
    for (int i = 0; i < 3; ++i) {
        // A region was asked exactly once if it comes no later than the expected one in the trying
        // order, and never otherwise. Example, "sidebar, F6, no tabs": the order is TabStrip,
        // Editor, Sidebar and Editor is at 1, so tabs (0) and editor (1) were asked once and the
        // sidebar (2) was never asked.
        const QList<Region> tried = FocusRegions::order(focused, step);
        const qsizetype at = tried.indexOf(Region(i));
        QCOMPARE(items[i]->asked, at <= tried.indexOf(expected) ? 1 : 0);
    }
    // The region reached must be one whose takeFocus() answered true.
    QCOMPARE(items[int(expected)]->canTake, true);
}

void TestFocusRegions::keyboardElsewhereClosesTheNewFileField()
{
    WorkspaceFixture fixture;
    // Gives the state an app model over a project p that holds one .env file.
    fixture.write(u"p/.env"_s, "A=1\n");
    std::unique_ptr<AppModel> model = fixture.makeModel({fixture.path(u"p"_s)});
    ContentViewState state;
    state.setAppModel(model.get());
    QQuickItem root;
    StandInRegion sidebar(&root), tabs(&root), editor(&root);
    // The field is a child of the tab strip item, so regionOf places it in TabStrip.
    QQuickItem field(&tabs);
    state.focusRegions()->setSidebar(&sidebar);
    state.focusRegions()->setTabStrip(&tabs);
    state.focusRegions()->setEditor(&editor);

    state.newFile()->open();
    state.focusRegions()->focusMovedTo(&field); // the field itself, in the tab strip
    QVERIFY(state.newFile()->isOpen());
    state.focusRegions()->focusMovedTo(&root); // outside every region: stays
    QVERIFY(state.newFile()->isOpen());
    // Moving into another region, here the editor, closes the field. Reopening it and moving to
    // the sidebar shows the same for a second region.
    state.focusRegions()->focusMovedTo(&editor);
    QVERIFY(!state.newFile()->isOpen());
    state.newFile()->open();
    state.focusRegions()->focusMovedTo(&sidebar);
    QVERIFY(!state.newFile()->isOpen());
}

int main(int argc, char *argv[])
{
    TestEnvironment::isolate();
    QGuiApplication app(argc, argv); // items want one
    TestFocusRegions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_focusregions.moc"
