/*
 * Runs a choice through the XDG portal's OpenFile call and turns the answer into chosen, canceled
 * or fallbackNeeded. open checks that a portal is on the session bus, subscribes to the Response
 * signal at the request path it predicts, then sends the call asynchronously; the reply confirms
 * that path, moves the subscription to the one the portal named, or, on error, falls back.
 * m_serial ties a reply to the latest open, and m_requestPath is the one live subscription,
 * dropped when a response arrives or a new choice starts.
 */
#include "FileChooser.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

// The portal's filter, (sa(us)): a name and its patterns; 0 marks a glob pattern.
struct FilterPattern {
    uint type = 0;
    QString pattern;
};
struct Filter {
    QString name;
    QList<FilterPattern> patterns;
};
using Filters = QList<Filter>;

// Fields go in signature order, (us): the type, then the pattern; the reading operator mirrors it.
QDBusArgument &operator<<(QDBusArgument &argument, const FilterPattern &pattern)
{
    argument.beginStructure();
    argument << pattern.type << pattern.pattern;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, FilterPattern &pattern)
{
    argument.beginStructure();
    argument >> pattern.type >> pattern.pattern;
    argument.endStructure();
    return argument;
}
// (sa(us)): the name, then the pattern list, marshalled through the FilterPattern operators.
QDBusArgument &operator<<(QDBusArgument &argument, const Filter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}
const QDBusArgument &operator>>(const QDBusArgument &argument, Filter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

} // namespace

// Declared so that QVariant::fromValue can wrap a filter for the options map.
Q_DECLARE_METATYPE(FilterPattern)
Q_DECLARE_METATYPE(Filter)

namespace {

void registerTypes()
{
    // A function-local static runs its initializer once; the list types are registered too because
    // a filter nests a pattern list and the options carry a list of filters.
    static const bool registered = [] {
        qDBusRegisterMetaType<FilterPattern>();
        qDBusRegisterMetaType<QList<FilterPattern>>();
        qDBusRegisterMetaType<Filter>();
        qDBusRegisterMetaType<Filters>();
        return true;
    }();
    Q_UNUSED(registered);
}

Filters envFilters()
{
    Filters filters;
    const QStringList names = FileChooser::filterNames();
    // Built from filterNames and filterPatterns so both choosers list the same filters: index 0
    // becomes ".env files" with ".env*" and "*.env".
    for (int i = 0; i < names.size(); ++i) {
        QList<FilterPattern> patterns;
        for (const QString &pattern : FileChooser::filterPatterns(i))
            patterns.append({0, pattern});
        filters.append({names[i], patterns});
    }
    return filters;
}

bool portalIsThere(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(portalService))
        return true;
    // A portal not yet running still counts when the bus can start it on demand; a failed reply
    // counts as absent.
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(portalService);
}

// The portal's name for the parent window ("x11:<id>"; nothing elsewhere).
QString parentWindowHandle(QWindow *window)
{
    if (window && QGuiApplication::platformName() == u"xcb")
        return u"x11:"_s + QString::number(window->winId(), 16);
    return {};
}

} // namespace

bool FileChooser::isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

QString FileChooser::homeFolder()
{
    return QDir::homePath();
}

bool FileChooser::isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

void FileChooser::open(Kind kind, const QString &title, const QString &startFolder, QWindow *parent)
{
    // The previous request's subscription goes first, so its answer can no longer arrive as this
    // choice's.
    stopListening();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!portalIsThere(bus)) {
        emit fallbackNeeded(kind, title, startFolder);
        return;
    }
    registerTypes();
    m_kind = kind;
    // The request's object path is known before the call: the answer cannot come unheard.
    const QString token = u"kelvane%1"_s.arg(QRandomGenerator::global()->generate());
    // The unique name without its leading colon and with dots made underscores: ":1.42" becomes
    // "1_42", as the portal builds request paths.
    QString sender = bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    listen(portalPath + u"/request/"_s + sender + u'/' + token);

    QVariantMap options{{u"handle_token"_s, token}, {u"modal"_s, true}};
    if (!startFolder.isEmpty())
        options.insert(u"current_folder"_s, QByteArray(startFolder.toUtf8() + '\0'));
    if (kind == Folder) {
        options.insert(u"directory"_s, true);
    } else {
        const Filters filters = envFilters();
        options.insert(u"filters"_s, QVariant::fromValue(filters));
        // The env-file filter is preselected.
        options.insert(u"current_filter"_s, QVariant::fromValue(filters.first()));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, u"org.freedesktop.portal.FileChooser"_s,
                                                       u"OpenFile"_s);
    call << parentWindowHandle(parent) << title << options;
    // Incrementing the serial makes any watcher from an earlier open return without acting.
    const quint64 serial = ++m_serial;
    // The call times out after 10000 ms; the watcher is parented to this object and deletes itself
    // once finished.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, serial, kind, title, startFolder] {
        watcher->deleteLater();
        if (serial != m_serial)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            stopListening();
            emit fallbackNeeded(kind, title, startFolder);
        } else if (reply.value().path() != m_requestPath) {
            listen(reply.value().path()); // an older portal names the request itself
        }
    });
}

void FileChooser::listen(const QString &requestPath)
{
    stopListening();
    m_requestPath = requestPath;
    // QDBusConnection::connect takes the slot by its signature string; stopListening runs first so
    // only one Response is awaited.
    QDBusConnection::sessionBus().connect(portalService, m_requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
                                          SLOT(portalResponded(uint, QVariantMap)));
}

void FileChooser::stopListening()
{
    if (m_requestPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(portalService, m_requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
                                             SLOT(portalResponded(uint, QVariantMap)));
    m_requestPath.clear();
}

void FileChooser::portalResponded(uint response, const QVariantMap &results)
{
    stopListening();
    const QStringList uris = results.value(u"uris"_s).toStringList();
    // Any other response, or a result with no URI, is reported as canceled; only the first URI is
    // passed on, with the kind of the latest open.
    if (response == 0 && !uris.isEmpty())
        emit chosen(m_kind, QUrl(uris.first()));
    else
        emit canceled();
}

QStringList FileChooser::filterNames()
{
    return {tr(".env files"), tr("All files")};
}

QStringList FileChooser::filterPatterns(int filter)
{
    // Any index other than 1 gets the env-file patterns.
    return filter == 1 ? QStringList{u"*"_s} : QStringList{u".env*"_s, u"*.env"_s};
}
