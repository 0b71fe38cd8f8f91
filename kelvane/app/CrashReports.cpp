/*
 * Writes a crash report from inside a signal handler and turns such reports into JSON events that
 * are posted on a later launch. start checks the address and consent, fills fixed global buffers
 * with the report path and header, and registers writeReport as the crash hook. The handler then
 * only formats text into stack buffers and writes it with plain system calls. On the next launch
 * CrashReportSender reads each pending file, parses it with event, and posts the results one after
 * another, deleting every file that was sent or could not be parsed.
 */
#include "CrashReports.h"

#include "HttpJson.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QUuid>

#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView firstLine = "Kelvane crash report";

// Set once at start; read by the handler only.
char g_reportPath[PATH_MAX];
// Holds the first line and the version line; start fills it once, with at most 95 bytes given the
// 64-byte version cap.
char g_header[256];

// Async-signal-safe from here on: no allocation, no locks of our own, fixed buffers.

class Line
{
public:
    void add(const char *text)
    {
        // Stops one byte short of the end so writeTo always has room for the newline; longer text
        // is cut off silently.
        while (*text && m_length < sizeof m_text - 1)
            m_text[m_length++] = *text++;
    }
    void addNumber(uintptr_t value, unsigned base)
    {
        char digits[2 * sizeof value + 1];
        size_t count = 0;
        // Digits come out least significant first and are copied back in reverse, so 255 in base
        // 16 becomes "0xff".
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        if (base == 16)
            add("0x");
        while (count > 0 && m_length < sizeof m_text - 1)
            m_text[m_length++] = digits[--count];
    }
    bool writeTo(int fd)
    {
        m_text[m_length++] = '\n';
        return SignalCleanup::writeAll(fd, m_text, ssize_t(m_length));
    }

private:
    char m_text[1024];
    size_t m_length = 0;
};

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

const char *baseName(const char *path)
{
    const char *name = path;
    for (const char *at = path; *at; ++at) {
        if (*at == '/')
            name = at + 1;
    }
    return name;
}

// One line per frame: "MODULE+0xOFFSET" and, where the module exports it, " SYMBOL+0xOFFSET".
// The module is named by its file name only: its folder may name the user.
void writeReport(int signal)
{
    // O_EXCL makes the open fail if the file already exists, so an existing report is never
    // overwritten; mode 0600 keeps it readable by the owner only.
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    Line header;
    header.add(g_header);
    header.add("time: ");
    header.addNumber(uintptr_t(::time(nullptr)), 10);
    header.add("\nsignal: ");
    header.add(signalName(signal));
    // The header fields and the "frames:" marker go out as one write, because add also copies the
    // embedded newlines.
    header.add("\nframes:");
    header.writeTo(fd);
    void *frames[64];
    const int count = ::backtrace(frames, 64);
    for (int i = 0; i < count; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(frames[i]);
        Dl_info info = {};
        Line line;
        // Frames that dladdr cannot place are written as "?", so the line count still matches the
        // frame count.
        if (::dladdr(frames[i], &info) != 0 && info.dli_fname) {
            line.add(*info.dli_fname ? baseName(info.dli_fname) : "?");
            line.add("+");
            // The offset is measured from the module's load address rather than given as an
            // absolute address.
            line.addNumber(address - reinterpret_cast<uintptr_t>(info.dli_fbase), 16);
            if (info.dli_sname && info.dli_saddr) {
                line.add(" ");
                line.add(info.dli_sname);
                line.add("+");
                line.addNumber(address - reinterpret_cast<uintptr_t>(info.dli_saddr), 16);
            }
        } else {
            line.add("?");
        }
        line.writeTo(fd);
    }
    ::fsync(fd);
    ::close(fd);
}

// Normal code again.

QString describe(const QString &signal)
{
    static const QHash<QString, QString> descriptions{{u"SIGSEGV"_s, u"Segmentation fault"_s},
                                                      {u"SIGBUS"_s, u"Bus error"_s},
                                                      {u"SIGILL"_s, u"Illegal instruction"_s},
                                                      {u"SIGFPE"_s, u"Floating-point exception"_s},
                                                      {u"SIGABRT"_s, u"Aborted"_s}};
    // Unknown names come back unchanged, e.g. the "signal" fallback of signalName.
    return descriptions.value(signal, signal);
}

QString demangled(const QByteArray &symbol)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol.constData(), nullptr, nullptr, &status),
                                                           &std::free);
    // Names that are not mangled C++ fail to demangle and are returned as written.
    return status == 0 && name ? QString::fromUtf8(name.get()) : QString::fromUtf8(symbol);
}

void removeAll(const QString &folder)
{
    // Only *.crash files are touched, since the list comes from pending.
    for (const QString &name : CrashReports::pending(folder))
        QFile::remove(folder + u'/' + name);
}

} // namespace

QString CrashReports::defaultFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + u"/com.kelvane.app/crash-reports"_s;
}

QUrl CrashReports::storeUrl(const QUrl &address)
{
    const QString project = address.path().mid(1);
    if (!address.isValid() || (address.scheme() != u"https"_s && address.scheme() != u"http"_s) || address.userName().isEmpty()
        || address.host().isEmpty() || project.isEmpty() || project.contains(u'/'))
        return {};
    QUrl store;
    store.setScheme(address.scheme());
    store.setHost(address.host());
    store.setPort(address.port());
    store.setPath(u"/api/"_s + project + u"/store/"_s);
    return store;
}

bool CrashReports::start(const Options &options)
{
    if (options.folder.isEmpty())
        return false;
    // Without consent, or with an unusable address, reports already in the folder are deleted
    // unsent.
    if (!options.enabled || storeUrl(options.address).isEmpty()) {
        removeAll(options.folder);
        return false;
    }
    if (!QDir().mkpath(options.folder))
        return false;
    QFile::setPermissions(options.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The file is named <seconds>-<pid>.crash, so name order in pending puts earlier launches
    // first as long as the seconds have the same number of digits.
    const QByteArray path = QFile::encodeName(
            u"%1/%2-%3.crash"_s.arg(options.folder).arg(QDateTime::currentSecsSinceEpoch()).arg(QCoreApplication::applicationPid()));
    const QByteArray header = firstLine.toByteArray() + "\nversion: " + options.release.toUtf8().left(64) + '\n';
    // This is checked before copying because memcpy also copies the terminating null, so the path
    // must be at most PATH_MAX - 1 bytes.
    if (path.size() >= PATH_MAX)
        return false;
    std::memcpy(g_reportPath, path.constData(), size_t(path.size()) + 1);
    std::memcpy(g_header, header.constData(), size_t(header.size()) + 1);
    // The unwinder is loaded now, not in the handler (loading allocates).
    void *warmUp[1];
    ::backtrace(warmUp, 1);
    SignalCleanup::setCrashHook(writeReport);
    qInfo("kelvane: crash reporting is on; a crash report is sent to %s at the next launch", qPrintable(options.address.host()));
    return true;
}

QStringList CrashReports::pending(const QString &folder)
{
    return QDir(folder).entryList({u"*.crash"_s}, QDir::Files, QDir::Name);
}

QJsonObject CrashReports::event(const QByteArray &report)
{
    const QList<QByteArray> lines = report.split('\n');
    // Files that do not start with the fixed first line, such as other files in the folder, give
    // an empty event.
    if (lines.value(0) != firstLine)
        return {};
    QString version;
    QString signal;
    qint64 time = 0;
    QJsonArray frames; // the service wants the outermost first
    bool inFrames = false;
    // Header lines may come in any order; every non-empty line after "frames:" is taken as a
    // frame.
    for (const QByteArray &line : lines.mid(1)) {
        if (inFrames) {
            if (line.isEmpty())
                continue;
            // "MODULE+OFFSET[ SYMBOL+OFFSET]"
            const qsizetype space = line.indexOf(' ');
            const QByteArray module = space < 0 ? line : line.left(space);
            const QByteArray symbol = space < 0 ? QByteArray() : line.mid(space + 1);
            const qsizetype plus = symbol.lastIndexOf('+');
            // For "libfoo.so+0x1a2b _ZN3Foo3barEv+0x10" the function becomes "Foo::bar() + 0x10"
            // and the package "libfoo.so"; without a symbol, the function is the whole module
            // part.
            const QString function = plus < 0 ? QString::fromUtf8(module)
                                              : demangled(symbol.left(plus)) + u" + "_s + QString::fromUtf8(symbol.mid(plus + 1));
            const qsizetype modulePlus = module.lastIndexOf('+');
            // Prepending reverses backtrace's innermost-first order.
            frames.prepend(QJsonObject{{u"package"_s, QString::fromUtf8(modulePlus < 0 ? module : module.left(modulePlus))},
                                       {u"function"_s, function}});
        } else if (line.startsWith("version: ")) {
            version = QString::fromUtf8(line.mid(9));
        } else if (line.startsWith("signal: ")) {
            signal = QString::fromUtf8(line.mid(8));
        } else if (line.startsWith("time: ")) {
            time = line.mid(6).toLongLong();
        } else if (line == "frames:") {
            inFrames = true;
        }
    }
    // A report cut off before its signal line gives an empty event; one cut inside the frames
    // still has its signal and keeps the frames read so far.
    if (signal.isEmpty())
        return {};
    const QJsonObject exception{{u"type"_s, signal},
                                {u"value"_s, describe(signal)},
                                {u"mechanism"_s, QJsonObject{{u"type"_s, u"signalhandler"_s}, {u"handled"_s, false}}},
                                {u"stacktrace"_s, QJsonObject{{u"frames"_s, frames}}}};
    // timestamp is the seconds since the epoch written by the handler, or 0 when the time line is
    // missing.
    return {{u"event_id"_s, QUuid::createUuid().toString(QUuid::Id128)},
            {u"timestamp"_s, double(time)},
            {u"platform"_s, u"native"_s},
            {u"level"_s, u"fatal"_s},
            {u"release"_s, u"kelvane@"_s + version},
            {u"exception"_s, QJsonObject{{u"values"_s, QJsonArray{exception}}}}};
}

CrashReportSender::CrashReportSender(QUrl address, QString folder, QString release, int timeoutMs, QObject *parent)
    : QObject(parent),
      m_address(std::move(address)),
      m_folder(std::move(folder)),
      m_release(std::move(release)),
      m_timeoutMs(timeoutMs)
{
}

void CrashReportSender::sendPending()
{
    m_queue = CrashReports::pending(m_folder);
    // Name order puts the oldest first, so with 13 pending reports the first 3 are deleted and 10
    // are sent.
    while (m_queue.size() > keep)
        QFile::remove(m_folder + u'/' + m_queue.takeFirst());
    m_sent = 0;
    // Reports go one at a time: each reply handler calls sendNext, and finished is emitted once
    // the queue is empty.
    sendNext();
}

void CrashReportSender::sendNext()
{
    if (m_queue.isEmpty()) {
        emit finished(m_sent);
        return;
    }
    const QString path = m_folder + u'/' + m_queue.takeFirst();
    QFile file(path);
    // Only the first 256 KiB are read; an unreadable file parses as an empty event and is deleted
    // like any other non-report.
    const QJsonObject event = CrashReports::event(file.open(QIODevice::ReadOnly) ? file.read(256 * 1024) : QByteArray());
    if (event.isEmpty()) { // not a report (cut short, or not ours): nothing to send
        QFile::remove(path);
        sendNext();
        return;
    }
    // The public key, taken from the address's user name, authenticates the request.
    const QByteArray auth = "Sentry sentry_version=7, sentry_client=kelvane/" + m_release.toUtf8()
                            + ", sentry_key=" + m_address.userName().toUtf8();
    QNetworkReply *reply = HttpJson::post(m_network, CrashReports::storeUrl(m_address), event, m_timeoutMs, {{"X-Sentry-Auth", auth}});
    connect(reply, &QNetworkReply::finished, this, [this, reply, path] {
        reply->deleteLater();
        if (HttpJson::succeeded(reply)) {
            QFile::remove(path);
            ++m_sent;
            qInfo("kelvane: crash report sent");
        } else {
            // A failed report keeps its file, so sendPending lists it again on the next run.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            qInfo("kelvane: a crash report could not be sent (%s); it is tried again at the next launch",
                  qPrintable(reply->error() != QNetworkReply::NoError ? reply->errorString() : u"status %1"_s.arg(status)));
        }
        sendNext();
    });
}
