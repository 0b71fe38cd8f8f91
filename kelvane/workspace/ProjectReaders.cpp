/*
 * Finds which env-file readers a project uses and keeps the user's per-project choice among them.
 * Detection runs Finder over the project folder and its env-file folders on a one-thread pool.
 * Finder reads only small, recognized manifests and scripts and keeps the first reason seen for
 * each reader. Findings return to the object's thread through a queued call, where a generation
 * counter drops those of superseded looks. Choices live in a map keyed by project path, holding
 * "chosen" and "declined" lists that are saved as JSON. store() and accepted findings call
 * announce(), which emits changed, and chosenChanged when the chosen readers differ.
 */
#include "ProjectReaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using EnvReaders::Reader;

namespace {

// Keys inside each project's stored map.
constexpr const char *chosenField = "chosen";
constexpr const char *declinedField = "declined";
// Only small files are read: a project's manifests and scripts, never its data.
constexpr qint64 largestFileRead = 256 * 1024;
// And only so many of them in a folder, so that a folder of thousands of scripts costs little.
constexpr int mostFilesReadInFolder = 64;

QString readSmallFile(const QString &path)
{
    QFile file(path);
    // The size is checked before opening. A file over 256 KiB, or one that fails to open, yields
    // an empty string, and the parsers then find nothing in it. The read is also capped at the
    // same size.
    if (file.size() > largestFileRead || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(largestFileRead));
}

// Lines of a script or a manifest, without shell comments.
QStringList codeLines(const QString &text)
{
    QStringList lines;
    // Splitting is on '\n' only; trimming also drops a trailing '\r', so CRLF files work. Only
    // whole-line '#' comments are removed: a comment after code stays in the line.
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'#'))
            lines.append(trimmed);
    }
    return lines;
}

bool runsNodeWithEnvFile(const QString &line)
{
    // node must start the line or follow a separator or '/', and be followed by whitespace. So
    // "/usr/bin/node --watch --env-file .env" matches, while "nodemon --env-file" does not.
    static const QRegularExpression pattern(u"(^|[\\s;&|(/])node\\s(.*\\s)?--env-file"_s);
    return pattern.match(line).hasMatch();
}

bool runsDockerWithEnvFile(const QString &line)
{
    // Accepts "docker run" and "docker container create", with --env-file anywhere later in the
    // line.
    static const QRegularExpression pattern(u"(^|[\\s;&|(/])docker\\s+(container\\s+)?(run|create)\\s.*--env-file"_s);
    return pattern.match(line).hasMatch();
}

// `. ./.env`, `source .env.production`, `set -a`.
bool sourcesEnvFile(const QString &line)
{
    // The path may be quoted and only needs to contain ".env" after its leading characters, so ".
    // ./.env" and "source '.env.local'" match. "set -a" counts on its own.
    static const QRegularExpression sourced(u"(^|[\\s;&|(])(\\.|source)\\s+[\"']?[^\\s\"';&|]*\\.env"_s);
    static const QRegularExpression allExported(u"(^|[\\s;&|(])set\\s+-a\\b"_s);
    return sourced.match(line).hasMatch() || allExported.match(line).hasMatch();
}

bool isComposeFile(const QString &name)
{
    // Matches names such as compose.yml, docker-compose.yaml and compose.override.yml, but not
    // compose.yml.bak.
    static const QRegularExpression pattern(u"^(docker-)?compose(\\.[\\w-]+)?\\.ya?ml$"_s);
    return pattern.match(name).hasMatch();
}

bool isRequirementsFile(const QString &name)
{
    return (name.startsWith(u"requirements"_s) && name.endsWith(u".txt"_s)) || name == u"pyproject.toml"_s || name == u"Pipfile"_s
           || name == u"setup.cfg"_s;
}

bool isScript(const QString &name)
{
    return name.endsWith(u".sh"_s) || name.endsWith(u".bash"_s) || name == u"Makefile"_s || name == u"makefile"_s
           || name == u"GNUmakefile"_s || name == u"Justfile"_s || name == u"justfile"_s || name == u"Procfile"_s;
}

bool isEnvFileName(const QString &name)
{
    // Matches ".env", ".env.local" and "prod.env".
    return name == u".env"_s || name.startsWith(u".env."_s) || name.endsWith(u".env"_s);
}

class Finder
{
public:
    Finder(QString projectPath) : m_projectPath(std::move(projectPath)) {}

    void lookIn(const QString &folder)
    {
        const QDir dir(folder);
        // Files only, not QDir::System: a pipe or a device would block the read, or never end.
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        QStringList composeFiles;
        bool holdsEnvFile = false;
        int read = 0;
        for (const QFileInfo &info : entries) {
            const QString name = info.fileName();
            // Env files and compose files are noted before the read cap applies, so the
            // beside-an-env-file finding still works in a folder past 64 read files.
            if (isEnvFileName(name))
                holdsEnvFile = true;
            const bool compose = isComposeFile(name);
            if (compose)
                composeFiles.append(info.filePath());
            const bool wanted = compose || name == u"package.json"_s || isRequirementsFile(name) || name == u"Gemfile"_s
                                || name == u"go.mod"_s || name.endsWith(u".service"_s) || isScript(name);
            // Only the first 64 wanted files in name order are read; the rest are skipped.
            if (!wanted || read >= mostFilesReadInFolder)
                continue;
            ++read;
            const QString text = readSmallFile(info.filePath());
            const QString shown = shownPath(info.filePath());
            // A name that passes several tests goes to the first matching branch; anything wanted
            // that is none of the named kinds is read as a script.
            if (name == u"package.json"_s)
                packageJson(text, shown);
            else if (isRequirementsFile(name))
                pythonManifest(text, shown);
            else if (name == u"Gemfile"_s)
                gemfile(text, shown);
            else if (name == u"go.mod"_s)
                goMod(text, shown);
            else if (compose)
                composeFile(text, shown);
            else if (name.endsWith(u".service"_s))
                unit(text, shown);
            else
                script(text, shown);
        }
        // Compose is proposed when an env file shares a folder with a compose file even without
        // env_file:. Because add() keeps the first reason, an env_file: finding made earlier
        // stands.
        if (holdsEnvFile && !composeFiles.isEmpty())
            add(Reader::compose, ProjectReaders::tr("An env file is beside %1").arg(shownPath(composeFiles.constFirst())));
    }

    QList<ProjectReaders::Found> found() const
    {
        // Findings are returned in EnvReaders' order, whatever order they were found in; readers
        // never found are left out.
        QList<ProjectReaders::Found> ordered;
        for (const EnvReaders::ReaderInfo &info : EnvReaders::readers()) {
            if (const auto it = m_found.constFind(int(info.reader)); it != m_found.cend())
                ordered.append({info.reader, *it});
        }
        return ordered;
    }

private:
    void add(Reader reader, const QString &why)
    {
        // Only the first reason per reader is kept. The project folder is looked in first, so its
        // files give the reason whenever they name the reader.
        if (!m_found.contains(int(reader)))
            m_found.insert(int(reader), why);
    }

    QString shownPath(const QString &path) const
    {
        const QString relative = QDir(m_projectPath).relativeFilePath(path);
        // Files outside the project show their full path instead of a "../" path.
        return relative.startsWith(u"../"_s) ? path : relative;
    }

    void packageJson(const QString &text, const QString &shown)
    {
        // Text that is not a JSON object gives an empty object, so nothing is found.
        const QJsonObject package = QJsonDocument::fromJson(text.toUtf8()).object();
        // All four dependency sections are checked; a package listed in several still yields one
        // finding.
        for (const char *field : {"dependencies", "devDependencies", "optionalDependencies", "peerDependencies"}) {
            const QJsonObject dependencies = package.value(QLatin1StringView(field)).toObject();
            if (dependencies.contains(u"dotenv"_s))
                add(Reader::dotenv, ProjectReaders::tr("%1 depends on %2").arg(shown, u"dotenv"_s));
            if (dependencies.contains(u"@dotenvx/dotenvx"_s))
                add(Reader::dotenvx, ProjectReaders::tr("%1 depends on %2").arg(shown, u"@dotenvx/dotenvx"_s));
        }
        const QJsonObject scripts = package.value(u"scripts"_s).toObject();
        for (auto it = scripts.constBegin(); it != scripts.constEnd(); ++it)
            commandLine(it.value().toString(), ProjectReaders::tr("the script \"%1\" of %2").arg(it.key(), shown));
    }

    void pythonManifest(const QString &text, const QString &shown)
    {
        // Case-insensitive and requires a non-word, non-hyphen start and a word boundary. So
        // "python_dotenv==1.0" matches, while "python-dotenvx" does not.
        static const QRegularExpression pattern(u"(^|[^\\w-])python[-_]dotenv\\b"_s, QRegularExpression::CaseInsensitiveOption);
        for (const QString &line : codeLines(text)) {
            if (pattern.match(line).hasMatch()) {
                add(Reader::pythonDotenv, ProjectReaders::tr("%1 depends on %2").arg(shown, u"python-dotenv"_s));
                // One matching line is enough.
                return;
            }
        }
    }

    void gemfile(const QString &text, const QString &shown)
    {
        // Lines are trimmed, so the anchor allows indented gem lines: gem 'dotenv' and gem
        // "dotenv-rails" both match.
        static const QRegularExpression pattern(u"^gem\\s+[\"']dotenv(-rails)?[\"']"_s);
        for (const QString &line : codeLines(text)) {
            if (pattern.match(line).hasMatch()) {
                add(Reader::rubyDotenv, ProjectReaders::tr("%1 depends on %2").arg(shown, u"dotenv"_s));
                return;
            }
        }
    }

    void goMod(const QString &text, const QString &shown)
    {
        // A plain substring search over the whole file, comments included.
        if (text.contains(u"github.com/joho/godotenv"_s))
            add(Reader::godotenv, ProjectReaders::tr("%1 depends on %2").arg(shown, u"github.com/joho/godotenv"_s));
    }

    void composeFile(const QString &text, const QString &shown)
    {
        // Multiline: any line whose first non-blank text is env_file: counts.
        static const QRegularExpression pattern(u"^\\s*env_file\\s*:"_s, QRegularExpression::MultilineOption);
        if (pattern.match(text).hasMatch())
            add(Reader::compose, ProjectReaders::tr("%1 names an env file (env_file:)").arg(shown));
    }

    void unit(const QString &text, const QString &shown)
    {
        static const QRegularExpression pattern(u"^\\s*EnvironmentFile\\s*="_s, QRegularExpression::MultilineOption);
        if (pattern.match(text).hasMatch())
            add(Reader::systemd, ProjectReaders::tr("%1 loads an env file (EnvironmentFile=)").arg(shown));
    }

    void script(const QString &text, const QString &shown)
    {
        for (const QString &line : codeLines(text)) {
            // Each code line is checked both for loading an env file into the shell and for node
            // or docker commands.
            if (sourcesEnvFile(line))
                add(Reader::sh, ProjectReaders::tr("%1 reads an env file into the shell").arg(shown));
            commandLine(line, shown);
        }
    }

    // A command of a script: what it runs with an env file.
    void commandLine(const QString &line, const QString &where)
    {
        if (runsNodeWithEnvFile(line))
            add(Reader::node, ProjectReaders::tr("%1 runs node --env-file").arg(where));
        if (runsDockerWithEnvFile(line))
            add(Reader::docker, ProjectReaders::tr("%1 runs docker run --env-file").arg(where));
    }

    QString m_projectPath;
    QHash<int, QString> m_found;
};

// Each known id appears at most once, in EnvReaders' order; unknown ids and duplicates are
// dropped.
QStringList inReadersOrder(const QStringList &ids)
{
    QStringList ordered;
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers()) {
        if (ids.contains(info.id))
            ordered.append(info.id);
    }
    return ordered;
}

} // namespace

ProjectReaders::ProjectReaders(Workspace workspace, QSettings *settings, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_settings(settings)
{
    // Absent or invalid JSON gives an empty map, so every project falls back to the default
    // readers.
    if (m_settings)
        m_byProject = QJsonDocument::fromJson(m_settings->value(QLatin1StringView(persistedKey)).toString().toUtf8())
                              .object()
                              .toVariantMap();
    // One thread: looks run one after another, in the order they were started.
    m_pool.setMaxThreadCount(1);
}

ProjectReaders::~ProjectReaders()
{
    // Waits for running looks, whose tasks capture this object.
    m_pool.waitForDone();
}

QStringList ProjectReaders::chosen() const
{
    const QVariantMap choice = stored(m_workspace.projectPath());
    // Only a missing "chosen" key means the defaults; a stored empty list stays empty.
    if (!choice.contains(QLatin1StringView(chosenField))) {
        QStringList ids;
        for (const Reader reader : EnvReaders::defaultReaders())
            ids.append(EnvReaders::idOf(reader));
        return ids;
    }
    return inReadersOrder(choice.value(QLatin1StringView(chosenField)).toStringList());
}

QList<EnvReaders::Reader> ProjectReaders::chosenReaders() const
{
    QList<Reader> readers;
    for (const QString &id : chosen()) {
        // Ids that readerNamed does not know are skipped.
        if (const std::optional<Reader> reader = EnvReaders::readerNamed(id))
            readers.append(*reader);
    }
    return readers;
}

QStringList ProjectReaders::ids() const
{
    QStringList ids;
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers())
        ids.append(info.id);
    return ids;
}

QString ProjectReaders::versionOf(const QString &id) const
{
    for (const EnvReaders::ReaderInfo &info : EnvReaders::readers()) {
        if (info.id == id)
            return info.version;
    }
    return {};
}

void ProjectReaders::setChosen(const QString &id, bool choose)
{
    const QString projectPath = m_workspace.projectPath();
    // With no project or an unknown id, nothing is stored.
    if (projectPath.isEmpty() || !EnvReaders::readerNamed(id))
        return;
    QStringList ids = chosen();
    QStringList refused = declined();
    // A request for the state the reader is already in stores nothing and emits nothing.
    if (choose == ids.contains(id))
        return;
    if (choose) {
        ids.append(id);
        // Choosing a reader also lifts an earlier refusal of it.
        refused.removeAll(id);
    } else {
        ids.removeAll(id);
        // A reader the user took away is not proposed again.
        if (!refused.contains(id))
            refused.append(id);
    }
    // The chosen ids go back into reader order, while the declined ids keep the order in which
    // they were refused.
    store(projectPath, inReadersOrder(ids), refused);
}

QStringList ProjectReaders::proposed() const
{
    // Findings belong to m_foundIn; if another project is selected before its look ends, nothing
    // is proposed.
    if (m_foundIn.isEmpty() || m_foundIn != m_workspace.projectPath())
        return {};
    const QStringList ids = chosen();
    const QStringList refused = declined();
    QStringList proposed;
    // m_found is in reader order, so the proposals are too.
    for (const Found &found : m_found) {
        const QString id = EnvReaders::idOf(found.reader);
        if (!ids.contains(id) && !refused.contains(id))
            proposed.append(id);
    }
    return proposed;
}

QString ProjectReaders::whyProposed(const QString &id) const
{
    if (m_foundIn != m_workspace.projectPath())
        return {};
    for (const Found &found : m_found) {
        if (EnvReaders::idOf(found.reader) == id)
            return found.why;
    }
    return {};
}

void ProjectReaders::acceptProposed()
{
    const QStringList adding = proposed();
    if (adding.isEmpty())
        return;
    // Proposals exclude chosen ids, so the merged list holds no duplicates.
    store(m_workspace.projectPath(), inReadersOrder(chosen() + adding), declined());
}

void ProjectReaders::declineProposed()
{
    const QStringList refusing = proposed();
    if (refusing.isEmpty())
        return;
    // Refusing leaves the chosen list as it was.
    store(m_workspace.projectPath(), chosen(), declined() + refusing);
}

void ProjectReaders::projectChanged()
{
    const QString projectPath = m_workspace.projectPath();
    // Each call takes a new generation, and only the newest look's findings are applied.
    const quint64 generation = ++m_generation;
    // Findings of another project are dropped at once, so its proposals never show for this one.
    if (projectPath != m_foundIn) {
        m_foundIn.clear();
        m_found.clear();
    }
    // What the project chose shows at once; what is found in it follows. A scan of the same
    // project tells nothing until something found differs.
    if (projectPath != m_announced) {
        m_announced = projectPath;
        announce();
    }
    if (projectPath.isEmpty())
        return;
    // The project folder goes first and only once, so its files are read first and their reasons
    // win in add().
    QStringList folders = m_workspace.envFileFolders();
    folders.removeAll(projectPath);
    folders.prepend(projectPath);
    // Counts running looks; each is counted down in its queued callback on this object's thread.
    ++m_detecting;
    // detect() is static, so the worker thread uses only the captured copies, never this object's
    // members.
    m_pool.start([this, projectPath, folders, generation] {
        QList<Found> found = detect(projectPath, folders);
        // Queued to this object's thread, so m_found, m_foundIn and m_detecting change only there.
        QMetaObject::invokeMethod(
                this,
                [this, projectPath, generation, found = std::move(found)] {
                    --m_detecting;
                    // A later look, or another project selected since, wins.
                    if (generation != m_generation || projectPath != m_workspace.projectPath()) {
                        // A superseded look still emits detected when it is the last one running,
                        // so isDetecting() watchers see the end.
                        if (m_detecting == 0)
                            emit detected();
                        return;
                    }
                    // Unchanged findings for the same project emit no changed signal.
                    if (m_foundIn != projectPath || m_found != found) {
                        m_foundIn = projectPath;
                        m_found = found;
                        announce();
                    }
                    // detected follows every accepted look, whether or not anything changed.
                    emit detected();
                },
                Qt::QueuedConnection);
    });
}

QList<ProjectReaders::Found> ProjectReaders::detect(const QString &projectPath, const QStringList &envFileFolders)
{
    Finder finder(projectPath);
    QStringList folders = envFileFolders;
    // Called directly with a list that lacks the project folder, detect() still looks there first.
    if (!folders.contains(projectPath))
        folders.prepend(projectPath);
    for (const QString &folder : std::as_const(folders))
        finder.lookIn(folder);
    return finder.found();
}

QVariantMap ProjectReaders::stored(const QString &projectPath) const
{
    // A project with nothing stored gets an empty map, which chosen() reads as the defaults.
    return m_byProject.value(projectPath).toMap();
}

void ProjectReaders::store(const QString &projectPath, const QStringList &ids, const QStringList &refused)
{
    if (projectPath.isEmpty())
        return;
    QVariantMap choice;
    choice.insert(QLatin1StringView(chosenField), ids);
    // The declined key is left out when empty.
    if (!refused.isEmpty())
        choice.insert(QLatin1StringView(declinedField), refused);
    // The project's whole entry is replaced, and the full map is rewritten as compact JSON.
    m_byProject.insert(projectPath, choice);
    if (m_settings)
        m_settings->setValue(QLatin1StringView(persistedKey),
                             QString::fromUtf8(
                                     QJsonDocument(QJsonObject::fromVariantMap(m_byProject)).toJson(QJsonDocument::Compact)));
    announce();
}

void ProjectReaders::announce()
{
    // changed is always emitted. chosenChanged starts from the default readers, so selecting a
    // project that keeps the defaults does not emit it.
    emit changed();
    if (const QList<Reader> readers = chosenReaders(); readers != m_announcedReaders) {
        m_announcedReaders = readers;
        emit chosenChanged();
    }
}

QStringList ProjectReaders::declined() const
{
    // Refusals of the selected project; empty when none are stored.
    return stored(m_workspace.projectPath()).value(QLatin1StringView(declinedField)).toStringList();
}
