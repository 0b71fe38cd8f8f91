// The form's column without drawing: the order of sections, key-pair groups and cards, the
// duplicate marks and warnings, and that edits change the list row by row into exactly what a
// fresh layout of the same rows would be.
#include "WorkspaceFixture.h"
#include "document/SecretRules.h"
#include "ui/form/FormLayoutModel.h"
#include "ui/text/RawTextDocument.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;

namespace {

using Role = FormLayoutModel::Role;

QVariant roleOf(const FormLayoutModel &form, int row, Role role)
{
    return form.data(form.index(row), role);
}

// One line per item: "# Title", "~ first line of a description", "KEY" for a card ("" for the
// blank row), with " !k", " !v" for duplicate marks.
QStringList describe(const FormLayoutModel &form)
{
    QStringList lines;
    for (int row = 0; row < form.rowCount(); ++row) {
        const QString kind = roleOf(form, row, Role::KindRole).toString();
        if (kind == u"header")
            lines << u"# "_s + roleOf(form, row, Role::TitleRole).toString();
        else if (kind == u"description")
            lines << u"~ "_s + roleOf(form, row, Role::DescriptionFirstLineRole).toString();
        else
            lines << roleOf(form, row, Role::KeyRole).toString()
                             + (roleOf(form, row, Role::HasDuplicateKeyRole).toBool() ? u" !k"_s : QString())
                             + (roleOf(form, row, Role::HasDuplicateValueRole).toBool() ? u" !v"_s : QString());
    }
    return lines;
}

int rowOfKey(const FormLayoutModel &form, const QString &key)
{
    for (int row = 0; row < form.rowCount(); ++row) {
        if (roleOf(form, row, Role::KindRole) == u"card"_s && roleOf(form, row, Role::KeyRole) == key)
            return row;
    }
    return -1;
}

} // namespace

class TestFormLayoutModel : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void duplicatesAndWarnings();
    void manyRowsInManySections();
    void editsChangeRowByRow();
    void keyPairLocksAndActivation();
    void privateKeyFollowsTheKey();
    void valueShape_data();
    void valueShape();
    void accessories();
    void descriptionsAndExtraSpace();
    void filter();

private:
    struct Open {
        std::unique_ptr<WorkspaceFixture> fixture;
        std::unique_ptr<AppModel> model;
        std::unique_ptr<FormLayoutModel> form;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };
    static Open open(const QByteArray &text, bool groupingDisabled = false);
    // The list as edited equals a layout made afresh from the same rows.
    static void compareWithFresh(const Open &open);
};

TestFormLayoutModel::Open TestFormLayoutModel::open(const QByteArray &text, bool groupingDisabled)
{
    Open o;
    o.fixture = std::make_unique<WorkspaceFixture>();
    o.fixture->write(u"p/.env"_s, text);
    o.model = o.fixture->makeModel({o.fixture->path(u"p"_s)});
    o.model->setGroupingDisabled(groupingDisabled);
    o.form = std::make_unique<FormLayoutModel>();
    o.form->setAppModel(o.model.get());
    o.tester = std::make_unique<QAbstractItemModelTester>(o.form.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    return o;
}

void TestFormLayoutModel::compareWithFresh(const Open &open)
{
    FormLayoutModel fresh;
    fresh.setAppModel(open.model.get());
    QCOMPARE(describe(*open.form), describe(fresh));
    for (int row = 0; row < fresh.rowCount(); ++row) {
        for (const Role role : {Role::WarningRole, Role::IsLastRowRole, Role::ExtraSpaceAboveRole, Role::EntryIDRole})
            QCOMPARE(roleOf(*open.form, row, role), roleOf(fresh, row, role));
    }
}

void TestFormLayoutModel::layout_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("groupingDisabled");
    QTest::addColumn<QStringList>("items");
    const QByteArray keys = "DOTENV_PUBLIC_KEY=pk\nDOTENV_PRIVATE_KEY_CI=sk\n# Database\nDB=1\n";
    QTest::newRow("titled section, then the untitled rest") << QByteArray("# Title\n# more\n# even more\nA=1\nB=2\n\nC=3\n") << false
                                                            << QStringList{u"# Title"_s, u"~ more"_s, u"A"_s, u"B"_s, u"C"_s, u""_s};
    QTest::newRow("key pairs after the titled sections") << keys << false << QStringList{u"# Database"_s,
                                                                                         u"DB"_s,
                                                                                         u"# Dotenvx Private Keys"_s,
                                                                                         u"DOTENV_PRIVATE_KEY_CI"_s,
                                                                                         u"# Dotenvx Public Keys"_s,
                                                                                         u"DOTENV_PUBLIC_KEY"_s,
                                                                                         u""_s};
    QTest::newRow("flat: key pairs first") << keys << true << QStringList{u"# Dotenvx Private Keys"_s,
                                                                          u"DOTENV_PRIVATE_KEY_CI"_s,
                                                                          u"# Dotenvx Public Keys"_s,
                                                                          u"DOTENV_PUBLIC_KEY"_s,
                                                                          u"DB"_s,
                                                                          u""_s};
    QTest::newRow("a key pair in a titled section stays") << QByteArray("# Keys\nDOTENV_PUBLIC_KEY=pk\nA=1\n") << false
                                                          << QStringList{u"# Keys"_s, u"DOTENV_PUBLIC_KEY"_s, u"A"_s, u""_s};
    QTest::newRow("untitled before titled comes after")
            << QByteArray("A=1\n\n# T\nB=2\n") << false << QStringList{u"# T"_s, u"B"_s, u"A"_s, u""_s};
    QTest::newRow("a comment cut off by a blank line titles nothing")
            << QByteArray("# Orphan\n\nA=1\n") << false << QStringList{u"A"_s, u""_s};
    QTest::newRow("commented-out entries are cards")
            << QByteArray("# T\n# X=1\nY=2\n") << false << QStringList{u"# T"_s, u"X"_s, u"Y"_s, u""_s};
    QTest::newRow("empty file") << QByteArray() << false << QStringList{u""_s};
}

void TestFormLayoutModel::layout()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, groupingDisabled);
    QFETCH(QStringList, items);
    const Open o = open(text, groupingDisabled);
    QCOMPARE(describe(*o.form), items);
    // The grouping switch rebuilds.
    o.model->setGroupingDisabled(!groupingDisabled);
    o.model->setGroupingDisabled(groupingDisabled);
    QCOMPARE(describe(*o.form), items);
}

void TestFormLayoutModel::duplicatesAndWarnings()
{
    const Open o = open("A=secret-1\nA=secret-2\nB=secret-1\nb=3\nC=x\n");
    QCOMPARE(describe(*o.form), (QStringList{u"A !k !v"_s, u"A !k"_s, u"B !v"_s, u"b"_s, u"C"_s, u""_s}));
    QCOMPARE(roleOf(*o.form, 1, Role::WarningRole).toString(), u"Another entry with this key already exists."_s);
    QCOMPARE(roleOf(*o.form, 2, Role::WarningRole).toString(), u"Another entry with this value already exists."_s);
    QVERIFY(!roleOf(*o.form, 0, Role::WarningIsErrorRole).toBool());

    // " A" and "A" are one key (its warning is the blank the file would not keep).
    o.model->editing()->updateKey(idOf(*o.model, u"C"_s), u" A"_s);
    o.model->editing()->updateValue(idOf(*o.model, u" A"_s), u"secret-1"_s);
    QVERIFY(roleOf(*o.form, rowOfKey(*o.form, u" A"_s), Role::HasDuplicateKeyRole).toBool());
    QVERIFY(roleOf(*o.form, rowOfKey(*o.form, u" A"_s), Role::HasDuplicateValueRole).toBool());

    // No key: red, before anything else; a row with neither key nor value says nothing.
    o.model->editing()->updateKey(idOf(*o.model, u"b"_s), QString());
    const int keyless = rowOfKey(*o.form, QString());
    QCOMPARE(roleOf(*o.form, keyless, Role::WarningRole).toString(), u"No key — this row won't be saved to the file."_s);
    QVERIFY(roleOf(*o.form, keyless, Role::WarningIsErrorRole).toBool());
    QCOMPARE(roleOf(*o.form, o.form->rowCount() - 1, Role::WarningRole).toString(), QString());

    // A value that no quotes would carry: red, with what to change.
    o.model->editing()->updateValue(idOf(*o.model, u"B"_s), u"pass #'\"`"_s);
    const int b = rowOfKey(*o.form, u"B"_s);
    QVERIFY(roleOf(*o.form, b, Role::WarningRole).toString().contains(u"leave out one kind of quote"_s));
    QVERIFY(roleOf(*o.form, b, Role::WarningIsErrorRole).toBool());
    compareWithFresh(o);

    // Values many entries share by design, and commented-out lines, mark nothing.
    const Open shared = open("X=true\nY=true\nP=100000\nQ=100000\nR=info\nS=info\nT=secret-9\n# U=secret-9\n");
    QCOMPARE(describe(*shared.form), (QStringList{u"X"_s, u"Y"_s, u"P"_s, u"Q"_s, u"R"_s, u"S"_s, u"T"_s, u"U"_s, u""_s}));
}

// A file of thousands of rows in a hundred sections: every section in file order with its cards,
// and only the rows that share a key or a value marked.
void TestFormLayoutModel::manyRowsInManySections()
{
    QByteArray text;
    QStringList expected;
    for (int i = 0; i < 2000; ++i) {
        if (i % 20 == 0) {
            text += (i ? "\n" : "") + "# Section "_ba + QByteArray::number(i / 20) + "\n";
            expected << u"# Section %1"_s.arg(i / 20);
        }
        // One key and one value met twice, far apart.
        const QByteArray key = i == 1500 ? "KEY_7" : "KEY_" + QByteArray::number(i);
        const QByteArray value = "value-" + QByteArray::number((i == 1999 ? 10 : i) * 31);
        text += key + "=" + value + "\n";
        const bool sharedKey = i == 7 || i == 1500;
        const bool sharedValue = i == 10 || i == 1999;
        expected << QString::fromUtf8(key) + (sharedKey ? u" !k"_s : QString()) + (sharedValue ? u" !v"_s : QString());
    }
    expected << QString(); // the blank row
    const Open o = open(text);
    QCOMPARE(describe(*o.form), expected);

    // An edit that ends a sharing unmarks both rows, as a fresh layout has it.
    o.model->editing()->updateValue(idOf(*o.model, u"KEY_1999"_s), u"another value"_s);
    QVERIFY(!roleOf(*o.form, rowOfKey(*o.form, u"KEY_10"_s), Role::HasDuplicateValueRole).toBool());
    compareWithFresh(o);
}

void TestFormLayoutModel::editsChangeRowByRow()
{
    const Open o = open("# Title\nA=first\nB=second\n\nC=third\n");
    QSignalSpy changed(o.form.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(o.form.get(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(o.form.get(), &QAbstractItemModel::rowsMoved);

    // A keystroke: one card. A keystroke that makes a duplicate: also the card it duplicates.
    o.model->editing()->updateValue(idOf(*o.model, u"A"_s), u"first!"_s);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), rowOfKey(*o.form, u"A"_s));
    changed.clear();
    o.model->editing()->updateValue(idOf(*o.model, u"C"_s), u"second"_s);
    QList<int> rows;
    for (const auto &signal : changed)
        rows << signal[0].toModelIndex().row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QCOMPARE(rows, (QList<int>{rowOfKey(*o.form, u"B"_s), rowOfKey(*o.form, u"C"_s)}));
    compareWithFresh(o);

    // Typing into the blank row: a new blank row below it.
    o.model->editing()->updateKey(o.model->entries().last().id, u"D"_s);
    QCOMPARE(describe(*o.form).mid(3), (QStringList{u"C !v"_s, u"D"_s, u""_s}));
    compareWithFresh(o);

    // A key becoming a key-pair name moves its card (a move keeps its delegate and focus).
    o.model->editing()->updateKey(idOf(*o.model, u"D"_s), u"DOTENV_PUBLIC_KEY"_s);
    QCOMPARE(moved.size(), 1);
    compareWithFresh(o);

    // Deleting every entry of the titled section takes its header away; undo brings both back.
    o.model->editing()->deleteEntry(idOf(*o.model, u"A"_s));
    o.model->editing()->deleteEntry(idOf(*o.model, u"B"_s));
    QVERIFY(!describe(*o.form).contains(u"# Title"_s));
    compareWithFresh(o);
    o.model->editing()->undo();
    o.model->editing()->undo();
    QCOMPARE(describe(*o.form).mid(0, 3), (QStringList{u"# Title"_s, u"A"_s, u"B !v"_s}));
    compareWithFresh(o);

    // Clearing a middle row removes its card.
    const QUuid c = idOf(*o.model, u"C"_s);
    o.model->editing()->updateValue(c, QString());
    o.model->editing()->updateKey(c, QString());
    QCOMPARE(rowOfKey(*o.form, u"C"_s), -1);
    compareWithFresh(o);
    QCOMPARE(reset.size(), 0);

    // A reload is a new layout.
    o.model->editing()->updateRawText(u"X=1\n"_s);
    QCOMPARE(describe(*o.form), (QStringList{u"X"_s, u""_s}));
}

// A card says whether its value is a private key's as the key is typed (the rule itself is
// SecretRules'); the value of a locked one shows as the mask.
void TestFormLayoutModel::privateKeyFollowsTheKey()
{
    const Open o = open("A=secret\n");
    const int row = rowOfKey(*o.form, u"A"_s);
    const QString id = roleOf(*o.form, row, Role::EntryIDRole).toString();
    QVERIFY(!roleOf(*o.form, row, Role::IsPrivateKeyRole).toBool());
    const QList<std::pair<QString, bool>> keys = {{u"DOTENV_PRIVATE_KEYS"_s, false},
                                                  {u" DOTENV_PRIVATE_KEY_CI\t"_s, true},
                                                  {u"DOTENV_PUBLIC_KEY"_s, false},
                                                  {u"DOTENV_PRIVATE_KEY"_s, true}};
    for (const auto &[key, isPrivate] : keys) {
        QSignalSpy changed(o.form.get(), &QAbstractItemModel::dataChanged);
        o.form->updateKey(id, key);
        const int card = o.form->indexOfEntry(id);
        QCOMPARE(roleOf(*o.form, card, Role::IsPrivateKeyRole).toBool(), isPrivate);
        QVERIFY(!changed.isEmpty());
    }
    // Opened as it is now, the card is locked.
    const Open again = open("DOTENV_PRIVATE_KEY=secret\n");
    const int locked = rowOfKey(*again.form, u"DOTENV_PRIVATE_KEY"_s);
    QVERIFY(roleOf(*again.form, locked, Role::IsPrivateKeyRole).toBool());
    QCOMPARE(roleOf(*again.form, locked, Role::ValueRole).toString(), SecretRules::mask.toString());
}

void TestFormLayoutModel::valueShape_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shape");
    const QString x = u"x"_s;
    QTest::newRow("short") << u"secret"_s << u"wrap"_s;
    QTest::newRow("as long as still wraps") << x.repeated(4000) << u"wrap"_s;
    QTest::newRow("longer: one line") << x.repeated(4001) << u"line"_s;
    QTest::newRow("as long as still shows whole") << x.repeated(50000) << u"line"_s;
    QTest::newRow("longer: shortened") << x.repeated(50001) << u"shortened"_s;
    QTest::newRow("many short lines") << (x.repeated(49) + u'\n').repeated(3000) << u"line"_s;
    QTest::newRow("one long line among short ones") << u"a\n"_s + x.repeated(100001) + u"\r\nb"_s << u"shortened"_s;
}

// However the value field lays a value out, the card says so, and under a shortened value what
// the "…" stands for; an edit that changes it changes the card.
void TestFormLayoutModel::valueShape()
{
    QFETCH(QString, value);
    QFETCH(QString, shape);
    const Open o = open("A=1\n");
    const int row = rowOfKey(*o.form, u"A"_s);
    QCOMPARE(roleOf(*o.form, row, Role::ValueShapeRole).toString(), u"wrap"_s);
    QSignalSpy changed(o.form.get(), &QAbstractItemModel::dataChanged);
    o.form->updateValue(roleOf(*o.form, row, Role::EntryIDRole).toString(), value);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(roleOf(*o.form, row, Role::ValueRole).toString().size(), value.size());
    QCOMPARE(roleOf(*o.form, row, Role::ValueShapeRole).toString(), shape);
    const QString note = roleOf(*o.form, row, Role::ValueNoteRole).toString();
    QCOMPARE(note.isEmpty(), shape != u"shortened");
    if (!note.isEmpty())
        QVERIFY2(note.contains(QLocale().toString(RawTextDocument::longLine))
                         && note.contains(QLocale().toString(RawTextDocument::shownOfLongLine)),
                 qPrintable(note));
}

void TestFormLayoutModel::keyPairLocksAndActivation()
{
    const Open o = open("DOTENV_PRIVATE_KEY=secret\n# OLD=1\n");
    const int keyRow = rowOfKey(*o.form, u"DOTENV_PRIVATE_KEY"_s);
    const QString id = roleOf(*o.form, keyRow, Role::EntryIDRole).toString();
    QCOMPARE(roleOf(*o.form, keyRow, Role::ValueRole).toString(), u"••••••••"_s);
    QVERIFY(!roleOf(*o.form, keyRow, Role::IsEditableRole).toBool());

    o.form->state()->toggleLock(id);
    QCOMPARE(
            o.form->state()->pendingUnlockMessage(),
            u"`DOTENV_PRIVATE_KEY` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?"_s);
    QCOMPARE(roleOf(*o.form, keyRow, Role::ValueRole).toString(), u"••••••••"_s); // not before the answer
    o.form->state()->confirmUnlock();
    QVERIFY(o.form->state()->pendingUnlockID().isEmpty());
    QCOMPARE(roleOf(*o.form, keyRow, Role::ValueRole).toString(), u"secret"_s);
    QVERIFY(roleOf(*o.form, keyRow, Role::IsEditableRole).toBool());
    o.form->state()->toggleLock(id); // locks at once
    QCOMPARE(roleOf(*o.form, keyRow, Role::ValueRole).toString(), u"••••••••"_s);
    QVERIFY(o.form->state()->pendingUnlockID().isEmpty());

    // A key-pair name typed into a card's key stays editable: the user is writing it.
    const QString blank = o.form->lastEntryID();
    o.form->updateKey(blank, u"DOTENV_PUBLIC_KEY"_s);
    const int typed = o.form->indexOfEntry(blank);
    QVERIFY(roleOf(*o.form, typed, Role::IsEditableRole).toBool());
    QCOMPARE(roleOf(*o.form, typed - 1, Role::TitleRole).toString(), u"Dotenvx Public Keys"_s);

    const int oldRow = rowOfKey(*o.form, u"OLD"_s);
    const QString old = roleOf(*o.form, oldRow, Role::EntryIDRole).toString();
    QVERIFY(!roleOf(*o.form, oldRow, Role::IsEditableRole).toBool());
    o.form->state()->requestActivate(old);
    QCOMPARE(o.form->state()->pendingActivateMessage(), u"Removes the `#` prefix from `OLD` so it applies as a real env value."_s);
    o.form->state()->cancelPending();
    QVERIFY(o.model->entries()[1].isCommentedOut);
    o.form->state()->requestActivate(old);
    o.form->state()->confirmActivate();
    QVERIFY(!o.model->entries()[1].isCommentedOut);
    QVERIFY(roleOf(*o.form, oldRow, Role::IsEditableRole).toBool());
}

// What each card's accessory button does, decided in one place, and pressing it.
void TestFormLayoutModel::accessories()
{
    const Open o = open("PLAIN=1\n# OLD=1\nSECRET=\"encrypted:QUJD\"\nDOTENV_PUBLIC_KEY=02ab\n");
    const auto accessoryOf = [&](const QString &key) {
        const int row = rowOfKey(*o.form, key);
        return roleOf(*o.form, row, Role::AccessoryRole).toString() + u' ' + roleOf(*o.form, row, Role::AccessorySymbolRole).toString()
               + u' ' + roleOf(*o.form, row, Role::AccessoryTextRole).toString();
    };
    QCOMPARE(accessoryOf(u"PLAIN"_s), u"  "_s);
    QCOMPARE(accessoryOf(u"OLD"_s), u"activate entry-activate Uncomment to activate"_s);
    QCOMPARE(accessoryOf(u"SECRET"_s), u"reveal view-reveal Decrypt"_s);
    QCOMPARE(accessoryOf(u"DOTENV_PUBLIC_KEY"_s), u"unlock changes-prevent Unlock to edit"_s);

    const QString key = roleOf(*o.form, rowOfKey(*o.form, u"DOTENV_PUBLIC_KEY"_s), Role::EntryIDRole).toString();
    QCOMPARE(o.form->accessoryOf(key), u"unlock"_s);
    o.form->pressAccessory(key); // asks first
    QCOMPARE(o.form->state()->pendingUnlockID(), key);
    o.form->state()->confirmUnlock();
    QCOMPARE(accessoryOf(u"DOTENV_PUBLIC_KEY"_s), u"lock changes-allow Lock again"_s);
    o.form->pressAccessory(key); // locks at once
    QCOMPARE(o.form->accessoryOf(key), u"unlock"_s);

    const QString old = roleOf(*o.form, rowOfKey(*o.form, u"OLD"_s), Role::EntryIDRole).toString();
    o.form->pressAccessory(old);
    QCOMPARE(o.form->state()->pendingActivateID(), old);
}

void TestFormLayoutModel::descriptionsAndExtraSpace()
{
    const Open o = open("# Title\n# line one\n# line two\nA=1\n");
    QCOMPARE(roleOf(*o.form, 1, Role::DescriptionFirstLineRole).toString(), u"line one"_s);
    QVERIFY(roleOf(*o.form, 1, Role::DescriptionIsLongRole).toBool());
    QVERIFY(!roleOf(*o.form, 1, Role::DescriptionExpandedRole).toBool());
    o.form->state()->setDescriptionExpanded(roleOf(*o.form, 0, Role::SectionIDRole).toString(), true);
    QVERIFY(roleOf(*o.form, 1, Role::DescriptionExpandedRole).toBool());

    // The blank row alone under titled sections stands apart; with another ungrouped card or a
    // key-pair section, or in the flat layout, it does not.
    const int blank = o.form->rowCount() - 1;
    QVERIFY(roleOf(*o.form, blank, Role::ExtraSpaceAboveRole).toBool());
    QVERIFY(roleOf(*o.form, blank, Role::IsLastRowRole).toBool());
    o.model->editing()->updateKey(o.model->entries().last().id, u"B"_s);
    QVERIFY(!roleOf(*o.form, o.form->rowCount() - 1, Role::ExtraSpaceAboveRole).toBool());
    compareWithFresh(o);
    o.model->editing()->deleteEntry(idOf(*o.model, u"B"_s));
    QVERIFY(roleOf(*o.form, o.form->rowCount() - 1, Role::ExtraSpaceAboveRole).toBool());
    compareWithFresh(o);
    o.model->setGroupingDisabled(true);
    QVERIFY(!roleOf(*o.form, o.form->rowCount() - 1, Role::ExtraSpaceAboveRole).toBool());
}

void TestFormLayoutModel::filter()
{
    const Open o = open("# Db\nDB_URL=postgres\nNAME=mydb\n# Other\nPORT=1\nSECRET=\"encrypted:db0\"\nDOTENV_PRIVATE_KEY=db\n");
    const QString before = o.model->rawText();
    o.form->setFilterText(u"DB"_s);
    // Key or plaintext value, any case; never a ciphertext or a locked key-pair value.
    QCOMPARE(describe(*o.form), (QStringList{u"# Db"_s, u"DB_URL"_s, u"NAME"_s}));
    QCOMPARE(o.form->matchCount(), 2);
    o.form->setFilterText(u"1"_s);
    QCOMPARE(describe(*o.form), (QStringList{u"# Other"_s, u"PORT"_s}));
    o.form->setFilterText(QString());
    QCOMPARE(o.form->matchCount(), 0);
    QCOMPARE(o.form->rowCount(), 8);
    QCOMPARE(o.model->rawText(), before); // filtering never changes the file
}

KELVANE_TEST_MAIN(TestFormLayoutModel)
#include "tst_formlayoutmodel.moc"
