#include "GitProgram.h"

#include "GitLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <git2.h>

using namespace Qt::StringLiterals;

namespace {

// Variables that point git at another repository, index or configuration: a hook inherits some
// of them, and they must not bend the questions asked about other repositories.
const QStringList localVariables = {
        u"GIT_ALTERNATE_OBJECT_DIRECTORIES"_s,
        u"GIT_CONFIG"_s,
        u"GIT_CONFIG_PARAMETERS"_s,
        u"GIT_CONFIG_COUNT"_s,
        u"GIT_OBJECT_DIRECTORY"_s,
        u"GIT_DIR"_s,
        u"GIT_WORK_TREE"_s,
        u"GIT_IMPLICIT_WORK_TREE"_s,
        u"GIT_GRAFT_FILE"_s,
        u"GIT_INDEX_FILE"_s,
        u"GIT_NO_REPLACE_OBJECTS"_s,
        u"GIT_REPLACE_REF_BASE"_s,
        u"GIT_PREFIX"_s,
        u"GIT_INTERNAL_SUPER_PREFIX"_s,
        u"GIT_SHALLOW_FILE"_s,
        u"GIT_COMMON_DIR"_s,
        u"GIT_CEILING_DIRECTORIES"_s,
        u"GIT_DISCOVERY_ACROSS_FILESYSTEM"_s,
};

} // namespace

namespace GitAccess {

QString realFolderOf(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absolutePath() : folder;
}

QString realPathOf(const QString &path)
{
    return realFolderOf(path) + u'/' + QFileInfo(path).fileName();
}

QString existingFolderOf(QString folder)
{
    while (!QFileInfo(folder).isDir() && folder != u"/"_s && !folder.isEmpty())
        folder = QFileInfo(folder).absolutePath();
    return folder;
}

// What git said went wrong, in its own words.
QString GitRun::problem() const
{
    QString text = QString::fromUtf8(err).trimmed();
    if (text.startsWith(u"fatal: "_s))
        text = text.sliced(7);
    if (text.isEmpty()) {
        text = ran ? QCoreApplication::translate("GitState", "git failed (exit status %1)").arg(exitCode)
                   : QCoreApplication::translate("GitState", "git could not be run");
    }
    return text;
}

Git::Git() : m_program(QStandardPaths::findExecutable(u"git"_s))
{
    if (m_program.isEmpty())
        return;
    m_clean = QProcessEnvironment::systemEnvironment();
    for (const QString &name : localVariables)
        m_clean.remove(name);
    m_clean.insert(u"LC_ALL"_s, u"C"_s);
    m_clean.remove(u"LANGUAGE"_s);
    m_clean.insert(u"GIT_TERMINAL_PROMPT"_s, u"0"_s);
    m_clean.insert(u"GIT_OPTIONAL_LOCKS"_s, u"0"_s);
    m_clean.insert(u"GIT_LITERAL_PATHSPECS"_s, u"0"_s);
    // In a hook, git hands over the index the commit will be made from; it is the one that
    // counts for the hook's own repository.
    const QString index = qEnvironmentVariable("GIT_INDEX_FILE");
    if (!index.isEmpty()) {
        QProcessEnvironment inherited = QProcessEnvironment::systemEnvironment();
        inherited.insert(u"LC_ALL"_s, u"C"_s);
        const GitRun own = run(QDir::currentPath(), {u"rev-parse"_s, u"--absolute-git-dir"_s}, inherited);
        if (own.ok()) {
            m_hookGitDir = QString::fromUtf8(own.out).trimmed();
            m_hookIndex = QDir::current().absoluteFilePath(index);
        }
    }
}

QProcessEnvironment Git::environmentFor(const QString &gitDir, bool literalPaths) const
{
    QProcessEnvironment env = m_clean;
    if (!m_hookIndex.isEmpty() && gitDir == m_hookGitDir)
        env.insert(u"GIT_INDEX_FILE"_s, m_hookIndex);
    env.insert(u"GIT_LITERAL_PATHSPECS"_s, literalPaths ? u"1"_s : u"0"_s);
    return env;
}

GitRun Git::run(const QString &folder, const QStringList &arguments, const QProcessEnvironment &env, const QByteArray &input) const
{
    GitRun result;
    QProcess process;
    process.setProgram(m_program);
    // No program a repository's configuration names is run: the file system monitor is the one
    // the commands asked here would start; hooks are never run by them.
    process.setArguments(QStringList{u"--no-pager"_s, u"-c"_s, u"core.fsmonitor=false"_s, u"-c"_s, u"core.hooksPath=/dev/null"_s}
                         + arguments);
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(env);
    process.start();
    if (!process.waitForStarted(30000))
        return result;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    // QProcess drains both pipes while it waits, so a long answer never blocks the child.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        result.err = "git took too long";
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.ran = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

Repository repositoryOf(const Git &git, const QString &folder)
{
    Repository repository;
    const QString start = existingFolderOf(folder);
    // Finding a repository's data is a cheap walk up the folders: folders that lead to the same
    // data share git's answer, so git is asked once per repository and not once per folder. Where
    // no repository's data is found above the folder, git finds none either.
    ensureLibrary();
    git_buf buffer = GIT_BUF_INIT;
    const bool discovered = git_repository_discover(&buffer, Paths::encode(start).constData(), 0, nullptr) == 0;
    const QString data = discovered ? Paths::decode(QByteArray(buffer.ptr, qsizetype(buffer.size))) : QString();
    git_buf_dispose(&buffer);
    if (!discovered) {
        repository.outside = true;
        return repository;
    }
    if (const auto found = git.known.constFind(data); found != git.known.cend())
        return *found;
    const GitRun found = git.run(start, {u"rev-parse"_s, u"--show-toplevel"_s, u"--absolute-git-dir"_s}, git.environmentFor({}));
    if (!found.ok()) {
        const QString problem = found.problem();
        // Not in a repository, or in one without a working folder (bare, or inside .git).
        if (found.ran && (problem.startsWith(u"not a git repository"_s) || problem.contains(u"must be run in a work tree"_s)))
            repository.outside = true;
        else
            repository.error = problem;
        git.known.insert(data, repository);
        return repository;
    }
    const QList<QByteArray> lines = found.out.split('\n');
    const QString top = Paths::decode(lines.value(0));
    const QString canonical = QFileInfo(top).canonicalFilePath();
    repository.top = canonical.isEmpty() ? top : canonical;
    repository.gitDir = Paths::decode(lines.value(1));
    if (repository.top.isEmpty())
        repository.outside = true;
    git.known.insert(data, repository);
    return repository;
}

QByteArray joinedWithNul(const QByteArrayList &items)
{
    QByteArray joined;
    for (const QByteArray &item : items)
        joined += item + '\0';
    return joined;
}

QByteArrayList splitNul(const QByteArray &text)
{
    QByteArrayList items = text.split('\0');
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

Result<QSet<QByteArray>, QString> inIndex(const Git &git, const Repository &repository, const QByteArrayList &relatives)
{
    QSet<QByteArray> found;
    // The arguments stay far below the system's limit however many files a project has.
    for (qsizetype start = 0; start < relatives.size(); start += 256) {
        QStringList arguments{u"ls-files"_s, u"-z"_s, u"--cached"_s, u"--"_s};
        for (const QByteArray &relative : relatives.mid(start, 256))
            arguments << Paths::decode(relative);
        const GitRun listed = git.run(repository.top, arguments, git.environmentFor(repository.gitDir, true));
        if (!listed.ok())
            return repository.error.isEmpty() ? listed.problem() : repository.error;
        for (const QByteArray &path : splitNul(listed.out))
            found.insert(path);
    }
    return found;
}

} // namespace GitAccess
