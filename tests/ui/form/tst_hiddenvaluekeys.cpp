// A hidden value's field with the keyboard: which keys show the value, which type after it, and
// which leave it hidden.
#include "ui/form/HiddenValueKeys.h"

#include "common/TestEnvironment.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

// Checks HiddenValueKeys::actionFor against a table of key presses. Each row gives a key code, its
// modifiers as an int, the text the event would carry and the expected action (Keep, Reveal, Type
// or Paste). actions_data builds the rows, and actions runs each one and compares the result cast
// to int. The same key can appear with different modifiers and different outcomes: Return reveals,
// but Ctrl+Return keeps.
class TestHiddenValueKeys : public QObject
{
    Q_OBJECT

private slots:
    void actions_data();
    void actions();
};

void TestHiddenValueKeys::actions_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("action");
    // Modifiers are plain ints so they fit the int column.
    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    const int keypad = Qt::KeypadModifier;
    using K = HiddenValueKeys;
    // Moving on, and shortcuts, keep the value hidden.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << u"\t"_s << int(K::Keep);
    // Shift+Tab arrives as Key_Backtab with no text, so only the key and modifier can decide it.
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << QString() << int(K::Keep);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << u"\x1b"_s << int(K::Keep);
    QTest::newRow("arrow") << int(Qt::Key_Right) << 0 << QString() << int(K::Keep);
    QTest::newRow("End") << int(Qt::Key_End) << 0 << QString() << int(K::Keep);
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << u"\x01"_s << int(K::Keep);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << u"\x03"_s << int(K::Keep);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << u"\x13"_s << int(K::Keep);
    QTest::newRow("Alt+x") << int(Qt::Key_X) << alt << u"x"_s << int(K::Keep);
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << shift << QString() << int(K::Keep);
    // Ctrl turns Return from Reveal into Keep, while Shift+Return still reveals, so Ctrl is what
    // makes it a shortcut.
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << ctrl << u"\r"_s << int(K::Keep);
    // Asking for it.
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << u"\r"_s << int(K::Reveal);
    // Keypad Enter carries KeypadModifier and still reveals, as plain Return does.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << keypad << u"\r"_s << int(K::Reveal);
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << u"\r"_s << int(K::Reveal);
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << QString() << int(K::Reveal);
    // Deleting what cannot be seen: shown first, nothing deleted.
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << u"\b"_s << int(K::Reveal);
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << QString() << int(K::Reveal);
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << u"\x7f"_s << int(K::Reveal);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << u"\x18"_s << int(K::Reveal);
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << shift << QString() << int(K::Reveal);
    // Typing and pasting go after the value.
    QTest::newRow("x") << int(Qt::Key_X) << 0 << u"x"_s << int(K::Type);
    QTest::newRow("X") << int(Qt::Key_X) << shift << u"X"_s << int(K::Type);
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << u" "_s << int(K::Type);
    // A keypad digit types like any digit, so KeypadModifier alone does not make a key a shortcut.
    QTest::newRow("keypad digit") << int(Qt::Key_7) << keypad << u"7"_s << int(K::Type);
    QTest::newRow("é") << int(Qt::Key_Eacute) << 0 << u"é"_s << int(K::Type);
    // One emoji is two UTF-16 code units, so the text here has length 2 but is still typed.
    QTest::newRow("two characters") << int(Qt::Key_unknown) << 0 << u"\U0001F600"_s << int(K::Type);
    // The test's main uses QGuiApplication for the Paste and Cut key bindings behind this row and
    // Shift+Insert.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << u"\x16"_s << int(K::Paste);
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << shift << QString() << int(K::Paste);
}

void TestHiddenValueKeys::actions()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, action);
    // The returned enum is cast to int to match the action column.
    QCOMPARE(int(HiddenValueKeys::actionFor(key, modifiers, text)), action);
}

// The desktop's key bindings (Paste, Cut) need a GUI application (offscreen).
KELVANE_TEST_MAIN_WITH(QGuiApplication, TestHiddenValueKeys)
#include "tst_hiddenvaluekeys.moc"
