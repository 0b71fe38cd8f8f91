/*
 * Checks Alerts' rules for errors, status lines and announcements. Each showError passes its code
 * to the constructor's callback and emits errorShown, even for repeated text. Clearing an error
 * also clears its details. Only news is announced: showStatus, showError and a non-empty announce.
 * A setStatusMessage that repeats the current text emits no change.
 */
#include "workspace/Alerts.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAlerts : public QObject
{
    Q_OBJECT

private slots:
    void errorsReopenTheAlert();
    void newsIsAnnounced();
};

void TestAlerts::errorsReopenTheAlert()
{
    QStringList codes;
    // The callback gets each shown error's code, in order.
    Alerts alerts([&](const QString &code) { codes << code; });
    QSignalSpy shown(&alerts, &Alerts::errorShown);
    QSignalSpy changed(&alerts, &Alerts::errorMessageChanged);
    alerts.showError(u"decrypt_failed"_s, u"Decryption failed"_s, u"what dotenvx said"_s);
    alerts.showError(u"decrypt_failed"_s, u"Decryption failed"_s, u"what dotenvx said"_s);
    QCOMPARE(shown.size(), 2); // the same text twice opens the alert twice
    QCOMPARE(codes, QStringList({u"decrypt_failed"_s, u"decrypt_failed"_s}));
    QCOMPARE(alerts.errorMessage(), std::optional(u"Decryption failed"_s));
    QCOMPARE(alerts.errorDetails(), u"what dotenvx said"_s);
    const qsizetype before = changed.size();
    alerts.clearErrorMessage();
    QCOMPARE(alerts.errorMessage(), std::nullopt);
    QCOMPARE(alerts.errorDetails(), QString()); // no details without their error
    QCOMPARE(changed.size(), before + 1);
    QSignalSpy status(&alerts, &Alerts::statusMessageChanged);
    alerts.showStatus(u"Value copied."_s);
    // showStatus already set this text, so setting it again changes nothing and emits nothing.
    alerts.setStatusMessage(u"Value copied."_s);
    QCOMPARE(status.size(), 1);
    QCOMPARE(alerts.statusMessage(), u"Value copied."_s);
}

void TestAlerts::newsIsAnnounced()
{
    // An empty callback is allowed; errors are then simply not reported anywhere.
    Alerts alerts({});
    QSignalSpy announced(&alerts, &Alerts::announced);
    alerts.setStatusMessage(u"Saving..."_s); // routine: not news
    QCOMPARE(announced.size(), 0);
    alerts.showStatus(u"Value copied."_s);
    alerts.showStatus(u"Value copied."_s); // copied again: said again
    alerts.showError(u"autosave_failed"_s, u"Autosave failed: No space left on device"_s);
    alerts.announce(u"3 of 12"_s);
    // An empty announce neither emits nor replaces the last announcement, so "3 of 12" remains.
    alerts.announce(QString()); // nothing to say
    QStringList said;
    for (const QList<QVariant> &arguments : announced)
        said << arguments.first().toString();
    QCOMPARE(said, QStringList({u"Value copied."_s, u"Value copied."_s, u"Autosave failed: No space left on device"_s, u"3 of 12"_s}));
    QCOMPARE(alerts.announcement(), u"3 of 12"_s);
    // Neither the error nor the announcements touched the status line.
    QCOMPARE(alerts.statusMessage(), u"Value copied."_s);
}

QTEST_GUILESS_MAIN(TestAlerts)
#include "tst_alerts.moc"
