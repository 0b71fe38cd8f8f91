#include "Leaks.h"

#include "discovery/GitState.h"
#include "document/EnvParser.h"
#include "util/Paths.h"

#include <sys/stat.h>

#include <cerrno>

using namespace Qt::StringLiterals;

Leaks::Leaks(Workspace workspace, QObject *parent) : QObject(parent), m_workspace(std::move(workspace))
{
    connect(this, &Leaks::changed, this, &Leaks::selectedChanged);
    m_pool.setMaxThreadCount(1);
}

void Leaks::update(const QList<EnvFile> &files)
{
    QStringList paths;
    for (const EnvFile &file : files)
        paths << file.path;
    update(paths, true);
}

void Leaks::update(const QStringList &paths, bool mayDefer)
{
    QStringList deferred;
    const QHash<QString, LeakGuard::Risk> risks = LeakGuard::risksOf(paths, mayDefer ? &deferred : nullptr);
    bool anyChanged = false;
    for (const QString &path : paths) {
        if (deferred.contains(path))
            continue; // as it was until it has been read
        const LeakGuard::Risk before = m_risks.value(path);
        const LeakGuard::Risk after = risks.value(path);
        if (LeakGuard::describe(before) != LeakGuard::describe(after) || before.canIgnore() != after.canIgnore())
            anyChanged = true;
        if (after.any())
            m_risks.insert(path, after);
        else
            m_risks.remove(path);
    }
    if (anyChanged)
        emit changed();
    readInBackground(deferred);
}

void Leaks::readInBackground(const QStringList &paths)
{
    const bool idle = m_pending.isEmpty();
    for (const QString &path : paths) {
        if (!m_reading.contains(path) && !m_pending.contains(path))
            m_pending.insert(path, {});
    }
    // Started once the window's thread is free: the file opened right after this check is then
    // handed over (`opened`), not read twice.
    if (idle && !m_pending.isEmpty())
        QMetaObject::invokeMethod(this, &Leaks::startReads, Qt::QueuedConnection);
}

void Leaks::startReads()
{
    const QHash<QString, Pending> pending = std::exchange(m_pending, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const QString path = it.key();
        m_reading.insert(path);
        m_pool.start([this, path, pending = it.value()] {
            if (pending.document) {
                LeakGuard::remember(path, *pending.document, pending.stamp);
            } else if (const std::optional<LeakGuard::Stamp> stamp = LeakGuard::stampOf(path)) {
                // Stamped before the read: a change during it shows as one at the next check.
                if (const Result<EnvDocument> document = EnvParser::load(path))
                    LeakGuard::remember(path, document.value(), *stamp);
            }
            QMetaObject::invokeMethod(
                    this,
                    [this, path] {
                        m_reading.remove(path);
                        // Remembered now, unless it changed meanwhile or cannot be read: then it
                        // is read here, once.
                        update({path}, false);
                    },
                    Qt::QueuedConnection);
        });
    }
}

void Leaks::opened(const QString &path, const EnvDocument &document)
{
    // Only a document of the size the file has now can be what it holds; the editor read it just
    // now, and a change by another program since then reloads it (and hands it over again).
    const std::optional<LeakGuard::Stamp> stamp = LeakGuard::stampOf(path);
    if (!stamp || stamp->size != document.text().size() || LeakGuard::isRemembered(path, *stamp))
        return;
    if (m_reading.contains(path))
        return; // being read already
    const bool idle = m_pending.isEmpty();
    m_pending.insert(path, {document, *stamp});
    if (idle)
        QMetaObject::invokeMethod(this, &Leaks::startReads, Qt::QueuedConnection);
}

void Leaks::saved(const EnvFile &file, const EnvDocument &document)
{
    // A large file's save looked at what it wrote already, off the window's thread.
    if (const std::optional<LeakGuard::Stamp> stamp = LeakGuard::stampOf(file.path);
        !stamp || !LeakGuard::isRemembered(file.path, *stamp))
        LeakGuard::remember(file.path, document);
    update({file});
}

QVariantMap Leaks::selected() const
{
    const std::optional<EnvFile> file = m_workspace.selectedFile();
    const LeakGuard::Risk risk = file ? m_risks.value(file->path) : LeakGuard::Risk();
    return {{u"text"_s, LeakGuard::describe(risk)},
            {u"short"_s, LeakGuard::shortly(risk)},
            {u"canIgnore"_s, risk.canIgnore()},
            {u"canStopTracking"_s, risk.canStopTracking()},
            {u"canMakePrivate"_s, risk.canMakePrivate()}};
}

QString Leaks::warning(const QString &fileID) const
{
    const auto found = m_risks.constFind(fileID);
    return found == m_risks.cend() ? QString() : LeakGuard::shortly(*found);
}

void Leaks::check()
{
    update(m_workspace.projectFiles());
}

// One step that mends what would leak the open file: done and said (its risk read again), or
// why not. `failure` takes the file's name and the reason, `success` the name.
void Leaks::mendSelected(const std::function<Result<void, QString>(const QString &path)> &step, const QString &errorCode,
                         const QString &failure, const QString &success)
{
    const std::optional<EnvFile> file = m_workspace.selectedFile();
    if (!file)
        return;
    const QString name = Paths::displayText(file->name());
    if (const Result<void, QString> mended = step(file->path); !mended) {
        emit failed(errorCode, failure.arg(name, mended.error()));
        return;
    }
    update({*file});
    emit done(success.arg(name));
}

void Leaks::addToGitignore()
{
    mendSelected(GitState::addToGitignore, u"gitignore_failed"_s, tr("%1 was not added to .gitignore: %2"),
                 tr("%1 was added to .gitignore."));
}

void Leaks::stopTracking()
{
    mendSelected(GitState::stopTracking, u"untrack_failed"_s, tr("Git still tracks %1: %2"),
                 tr("Git no longer tracks %1 (it stays on disk). Its history still holds the secrets: change them."));
}

void Leaks::makePrivate()
{
    mendSelected(
            [](const QString &path) -> Result<void, QString> {
                if (::chmod(Paths::encode(path).constData(), 0600) != 0)
                    return qt_error_string(errno);
                return {};
            },
            u"chmod_failed"_s, tr("%1 could not be made private: %2"), tr("Only you can read %1 now."));
}
