/*
 * Tests two parts of OpenFileState. One is the read-only reason. The other is the list of lines
 * the parser did not take as entries. Each change signal must fire only when its value actually
 * differs.
 */
#include "WorkspaceFixture.h"
#include "document/EnvParser.h"
#include "workspace/OpenFileState.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

class TestOpenFileState : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyReasons();
    void linesNotTaken();
};

void TestOpenFileState::readOnlyReasons()
{
    WorkspaceFixture fixture;
    fixture.write(u".env"_s, "A=1\n");
    OpenFileState state;
    QSignalSpy changed(&state, &OpenFileState::readOnlyReasonChanged);
    // A read failure alone makes the file read-only, with the failure text quoted in the reason.
    state.unreadable(u"bad bytes"_s);
    QCOMPARE(state.readFailure(), u"bad bytes"_s);
    QCOMPARE(state.readOnlyReason(), u"Read-only: Kelvane cannot read this file as text (bad bytes)."_s);
    // Opening a writable file clears both the failure and the reason.
    state.opened(fixture.path(u".env"_s));
    QCOMPARE(state.readFailure(), QString());
    QCOMPARE(state.readOnlyReason(), QString());
    state.opened(fixture.path(u"missing/.env"_s)); // not writable: its folder is gone
    QVERIFY(state.readOnlyReason().startsWith(u"Read-only: "_s));
    state.closed();
    // The second close changes nothing, so four signals are counted: unreadable, writable open,
    // missing-folder open, and the first close.
    state.closed();
    QCOMPARE(state.readOnlyReason(), QString());
    QCOMPARE(changed.size(), 4); // only when something changed
}

void TestOpenFileState::linesNotTaken()
{
    QByteArray text = "A=1\nnot an entry\n";
    for (int i = 0; i < OpenFileState::linesShown + 5; ++i)
        text += "junk line\n";
    OpenFileState state;
    QSignalSpy changed(&state, &OpenFileState::linesNotTakenChanged);
    state.documentReplaced(EnvParser::parseUtf8(text).value());
    // One stray line plus linesShown + 5 junk lines gives linesShown + 6 untaken lines, while the
    // list itself is capped at linesShown.
    QCOMPARE(state.linesNotTakenCount(), OpenFileState::linesShown + 6);
    QCOMPARE(state.linesNotTaken().size(), OpenFileState::linesShown);
    const QVariantMap first = state.linesNotTaken().first().toMap();
    QCOMPARE(first.value(u"line"_s).toLongLong(), 2);
    QCOMPARE(first.value(u"text"_s).toString(), u"not an entry"_s);
    state.documentReplaced(EnvParser::parseUtf8(text).value());
    QCOMPARE(changed.size(), 1); // the same lines again
    state.documentReplaced(EnvDocument());
    QCOMPARE(state.linesNotTakenCount(), 0);
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(TestOpenFileState)
#include "tst_openfilestate.moc"
