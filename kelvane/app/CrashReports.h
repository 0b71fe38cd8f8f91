#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// Crash reports. With an address given at build time and the user's consent at launch, a crash
// writes a short report into the data folder: the signal, the program's version and the frames of
// the crashing thread as library and symbol names with offsets. Never memory contents, paths,
// keys or values: the handler only names code. The next launch with consent sends what is there
// and deletes what the service received; a launch without consent deletes the reports unsent.
//
// The address has the form https://PUBLIC_KEY@HOST/PROJECT; reports go to
// https://HOST/api/PROJECT/store/ as JSON events.
namespace CrashReports {

struct Options {
    QUrl address;
    bool enabled = false;
    QString folder;
    QString release;
};

// <data>/com.kelvane.app/crash-reports
QString defaultFolder();

// Where the reports of this address are posted; empty when the address is not of the form above.
QUrl storeUrl(const QUrl &address);

// Installs the report writer when enabled and the address is sound (and says so on stderr);
// otherwise deletes the reports left in the folder. Returns whether it installed the writer.
bool start(const Options &options);

// The report file's text as an event for the service: empty when it is not a report.
QJsonObject event(const QByteArray &report);

// The reports waiting in the folder, oldest first.
QStringList pending(const QString &folder);

} // namespace CrashReports

// Sends the reports waiting in the folder, one request each, and deletes each one the service
// accepted; what failed stays for the next launch (at most the newest `keep` are kept).
class CrashReportSender : public QObject
{
    Q_OBJECT

public:
    CrashReportSender(QUrl address, QString folder, QString release, int timeoutMs = 10'000, QObject *parent = nullptr);

    void sendPending();

    static constexpr int keep = 10;

signals:
    // Every report has had its answer (or its failure).
    void finished(int sent);

private:
    void sendNext();

    QUrl m_address;
    QString m_folder;
    QString m_release;
    int m_timeoutMs;
    QNetworkAccessManager m_network;
    QStringList m_queue;
    int m_sent = 0;
};
