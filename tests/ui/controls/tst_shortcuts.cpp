// The key presses the views read the same way everywhere: redo, and opening a context menu.
#include "ui/controls/Shortcuts.h"

#include "common/TestEnvironment.h"

#include <QGuiApplication>

class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

void TestShortcuts::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("menu");
    // Modifiers are held as plain ints so they can be OR-ed together and stored in the int column.
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | shift) << true << false;
    // Adding the keypad modifier still counts as redo, so that modifier must not affect the check.
    QTest::newRow("Ctrl+Shift+Z on the keypad") << int(Qt::Key_Z) << (ctrl | shift | int(Qt::KeypadModifier)) << true << false;
    // Ctrl+Z without Shift is not redo.
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << false << false;
    QTest::newRow("Z") << int(Qt::Key_Z) << 0 << false << false;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << shift << false << true;
    QTest::newRow("F10") << int(Qt::Key_F10) << 0 << false << false;
    // Adding Ctrl to Shift+F10 opens no menu, so the modifiers must match exactly rather than
    // merely include Shift.
    QTest::newRow("Ctrl+Shift+F10") << int(Qt::Key_F10) << (ctrl | shift) << false << false;
    QTest::newRow("Menu") << int(Qt::Key_Menu) << 0 << false << true;
}

void TestShortcuts::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, redo);
    QFETCH(bool, menu);
    // Both checks run on every row, so each row also confirms that the other shortcut does not
    // fire.
    QCOMPARE(Shortcuts::isRedo(key, modifiers), redo);
    QCOMPARE(Shortcuts::opensContextMenu(key, modifiers), menu);
}

// The desktop's key bindings need a GUI application (offscreen).
KELVANE_TEST_MAIN_WITH(QGuiApplication, TestShortcuts)
#include "tst_shortcuts.moc"
