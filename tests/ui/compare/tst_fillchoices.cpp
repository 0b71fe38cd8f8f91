// The fill sheet's choices without drawing: which templates it offers (the example first), the
// keys a template adds, choosing and filling in values, what may be confirmed, and what
// confirming writes.
#include "WorkspaceFixture.h"
#include "ui/compare/FillChoices.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFillChoices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theExampleIsTheUsualTemplate();
    void anotherTemplate();
    void choosingAndValues();
    void confirmAddsTheChosenKeys();
    void confirmUpdatesTheExample_data();
    void confirmUpdatesTheExample();
    void eachPropertyTellsItsChange();
    void compareFilterNames();

private:
    int columnOf(const QString &label) const;
    QStringList keys() const;

    // cleanup() frees these in reverse order, so each object goes before the one whose pointer it
    // was handed.
    std::unique_ptr<WorkspaceFixture> m_fixture;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<CompareModel> m_compare;
    std::unique_ptr<FillChoices> m_choices;
};

void TestFillChoices::init()
{
    m_fixture = std::make_unique<WorkspaceFixture>();
    // Only .env.staging has STAGING_ONLY and the private-key entry, and only the example has B, so
    // each template offers different missing keys.
    m_fixture->write(u"p/.env"_s, "# Database\nA=1\n");
    m_fixture->write(u"p/.env.staging"_s, "# Database\nA=2\nSTAGING_ONLY=s\nDOTENV_PRIVATE_KEY_CI=k\n");
    m_fixture->write(u"p/.env.example"_s, "A=\nB=documented\n");
    m_model = m_fixture->makeModel({m_fixture->path(u"p"_s)});
    m_model->selectFile(m_fixture->path(u"p/.env"_s));
    m_compare = std::make_unique<CompareModel>();
    m_compare->setAppModel(m_model.get());
    m_compare->setActive(true);
    // QTRY_COMPARE retries while events run, since the columns fill in after activation: one
    // column per file.
    QTRY_COMPARE(m_compare->columns().size(), 3);
    m_choices = std::make_unique<FillChoices>();
    m_choices->setCompareModel(m_compare.get());
}

void TestFillChoices::cleanup()
{
    m_choices.reset();
    m_compare.reset();
    m_model.reset();
    m_fixture.reset();
}

// Returns -1 when no column carries the label.
int TestFillChoices::columnOf(const QString &label) const
{
    const QVariantList columns = m_compare->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].toMap().value(u"label"_s).toString() == label)
            return i;
    }
    return -1;
}

QStringList TestFillChoices::keys() const
{
    QStringList list;
    for (int row = 0; row < m_choices->rowCount(); ++row)
        list << m_choices->data(m_choices->index(row), FillChoices::KeyRole).toString();
    return list;
}

void TestFillChoices::theExampleIsTheUsualTemplate()
{
    const int env = columnOf(u".env"_s);
    QVERIFY(env >= 0);
    // Templates never include the target, so two of the three columns are offered. Only B is
    // listed because .env already has A.
    m_choices->openForKeys(env);
    QCOMPARE(m_choices->templates().size(), 2);
    for (const QVariant &item : m_choices->templates())
        QVERIFY(item.toMap().value(u"column"_s).toInt() != env); // never the file itself
    QCOMPARE(m_choices->templateColumn(), columnOf(u".env.example"_s));
    QCOMPARE(keys(), QStringList{u"B"_s});
    QCOMPARE(m_choices->chosenCount(), 1);
    QVERIFY(m_choices->canConfirm());
    QCOMPARE(m_choices->target().toMap().value(u"label"_s).toString(), u".env"_s);
}

void TestFillChoices::anotherTemplate()
{
    m_choices->openForKeys(columnOf(u".env"_s));
    // Template values are switched on before the template changes, to show that changing the
    // template switches them off again.
    m_choices->setUseTemplateValues(true);
    int staging = -1;
    for (int i = 0; i < m_choices->templates().size(); ++i) {
        if (m_choices->templates()[i].toMap().value(u"label"_s) == u".env.staging"_s)
            staging = i;
    }
    m_choices->setTemplateIndex(staging);
    QCOMPARE(keys(), (QStringList{u"STAGING_ONLY"_s, u"DOTENV_PRIVATE_KEY_CI"_s}));
    QVERIFY(!m_choices->useTemplateValues()); // each template starts from blanks
    QCOMPARE(m_choices->data(m_choices->index(0), FillChoices::ValueRole).toString(), QString());
    // Rows follow the order in the staging file; only DOTENV_PRIVATE_KEY_CI is flagged as a
    // private key.
    QCOMPARE(m_choices->data(m_choices->index(0), FillChoices::IsPrivateKeyRole).toBool(), false);
    QCOMPARE(m_choices->data(m_choices->index(1), FillChoices::IsPrivateKeyRole).toBool(), true);
}

void TestFillChoices::choosingAndValues()
{
    m_choices->openForKeys(columnOf(u".env"_s));
    // With two templates and the example chosen by default, the other index is the staging file.
    m_choices->setTemplateIndex(m_choices->templateIndex() == 0 ? 1 : 0); // the staging file
    QCOMPARE(m_choices->count(), 2);
    m_choices->setUseTemplateValues(true);
    // With template values on, row 0 shows the staging value "s" until a typed value replaces it.
    // Turning template values off blanks the row again, typed value included.
    QCOMPARE(m_choices->data(m_choices->index(0), FillChoices::ValueRole).toString(), u"s"_s);
    m_choices->setValue(0, u"typed"_s);
    QCOMPARE(m_choices->data(m_choices->index(0), FillChoices::ValueRole).toString(), u"typed"_s);
    m_choices->setUseTemplateValues(false);
    QCOMPARE(m_choices->data(m_choices->index(0), FillChoices::ValueRole).toString(), QString());
    m_choices->setChosen(0, false);
    m_choices->setChosen(1, false);
    QCOMPARE(m_choices->chosenCount(), 0);
    QVERIFY(!m_choices->canConfirm());
    QVERIFY(!m_choices->confirm()); // nothing to add: nothing happens
    // An index past the last row is ignored, so the count stays 0.
    m_choices->setChosen(7, true);  // no such row
    QCOMPARE(m_choices->chosenCount(), 0);
}

void TestFillChoices::confirmAddsTheChosenKeys()
{
    m_choices->openForKeys(columnOf(u".env"_s));
    m_choices->setTemplateIndex(m_choices->templateIndex() == 0 ? 1 : 0);
    m_choices->setValue(0, u"v"_s);
    m_choices->setChosen(1, false);
    QVERIFY(m_choices->confirm());
    QVERIFY(WorkspaceFixture::waitForSave(*m_model));
    // Only the chosen STAGING_ONLY is written, with its typed value, after the existing lines. The
    // unchosen private key is left out.
    QCOMPARE(m_fixture->read(u"p/.env"_s), "# Database\nA=1\nSTAGING_ONLY=v\n");
}

void TestFillChoices::confirmUpdatesTheExample_data()
{
    QTest::addColumn<bool>("exampleExists");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QByteArray>("example");
    // With no example, A from .env is offered and the preview reports a new file. Its "# Database"
    // comment is carried over and A's value left blank. When the example already has A, there is
    // nothing to add and the file stays unchanged.
    QTest::newRow("created") << false << QStringList{u"A"_s} << true << QByteArray("# Database\nA=\n");
    QTest::newRow("in step already") << true << QStringList() << false << QByteArray("A=\nB=documented\n");
}

void TestFillChoices::confirmUpdatesTheExample()
{
    QFETCH(bool, exampleExists);
    QFETCH(QStringList, added);
    QFETCH(bool, created);
    QFETCH(QByteArray, example);
    if (!exampleExists) {
        QVERIFY(QFile::remove(m_fixture->path(u"p/.env.example"_s)));
        // The refresh makes the compare view drop the deleted example's column, going from 3 to 2.
        m_model->refreshSelectedProject();
        QTRY_COMPARE(m_compare->columns().size(), 2);
    }
    m_choices->openForExample(columnOf(u".env"_s));
    QVERIFY(m_choices->forExample());
    QVERIFY(m_choices->templates().isEmpty());
    QCOMPARE(keys(), added);
    QCOMPARE(m_choices->preview().value(u"created"_s).toBool(), created);
    QCOMPARE(m_choices->canConfirm(), !added.isEmpty());
    QCOMPARE(m_choices->confirm(), !added.isEmpty());
    // QTRY_COMPARE because the write lands after confirm() returns.
    QTRY_COMPARE(m_fixture->read(u"p/.env.example"_s), example);
}

void TestFillChoices::eachPropertyTellsItsChange()
{
    QSignalSpy chosen(m_choices.get(), &FillChoices::chosenCountChanged);
    QSignalSpy confirmable(m_choices.get(), &FillChoices::canConfirmChanged);
    QSignalSpy templates(m_choices.get(), &FillChoices::templatesChanged);
    QSignalSpy example(m_choices.get(), &FillChoices::forExampleChanged);
    m_choices->openForKeys(columnOf(u".env"_s));
    // One open emits each of these once.
    QCOMPARE(templates.size(), 1);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(confirmable.size(), 1);
    // Unchoosing the only row changes both the count and whether confirming is allowed.
    m_choices->setChosen(0, false);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(confirmable.size(), 2);
    m_choices->setValue(0, u"x"_s); // a value changes no count
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(example.size(), 0);
    // Switching to example mode emits forExampleChanged and replaces the template list, which is
    // empty there, so templatesChanged fires again.
    m_choices->openForExample(columnOf(u".env"_s));
    QCOMPARE(example.size(), 1);
    QCOMPARE(templates.size(), 2);
}

// The compare view's filter box names the filters in the order of CompareModel::Filter.
void TestFillChoices::compareFilterNames()
{
    const QStringList names = CompareModel::filterNames();
    // The list size being Differing + 1 shows that Differing is the last filter.
    QCOMPARE(names.size(), int(CompareModel::Filter::Differing) + 1);
    QCOMPARE(names[int(CompareModel::Filter::All)], u"All keys"_s);
    QCOMPARE(names[int(CompareModel::Filter::Lacking)], u"Only missing keys"_s);
    QCOMPARE(names[int(CompareModel::Filter::Differing)], u"Only differing keys"_s);
}

KELVANE_TEST_MAIN(TestFillChoices)
#include "tst_fillchoices.moc"
