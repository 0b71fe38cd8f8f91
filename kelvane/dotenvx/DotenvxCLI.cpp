#include "DotenvxCLI.h"

#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "document/EnvSyntax.h"
#include "document/SecretRules.h"
#include "util/FileIO.h"
#include "util/Paths.h"
#include "util/RuntimeFolder.h"
#include "util/SignalCleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

bool isExecutableFile(const QString &path)
{
    const QByteArray native = Paths::encode(path);
    struct stat st;
    return !path.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.constData(), X_OK) == 0;
}

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

// The tool's own message for the user, without the terminal colour codes dotenvx adds.
QString messageOf(const ProcessOutput &output)
{
    static const QRegularExpression colours(u"\x1b\\[[0-9;]*[A-Za-z]"_s);
    QString message = output.standardError.isEmpty() ? output.standardOutput : output.standardError;
    message.remove(colours);
    if (message.trimmed().isEmpty()) // a failure always says something
        return QCoreApplication::translate("DotenvxCLI", "dotenvx exited with status %1 without a message.").arg(output.exitStatus);
    return message;
}

// dotenvx's message as one sentence a user can act on: for the errors people meet, what to do;
// otherwise its first line without the skull mark, the error code and the "fix:" link. The
// message itself goes behind "Details".
QString sentenceOf(const QString &message)
{
    static const QRegularExpression code(u"\\[([A-Z][A-Z_]+)\\]"_s);
    static const QRegularExpression fix(u"\\s*(fix|see|learn more):.*$"_s, QRegularExpression::CaseInsensitiveOption);
    const QString first = message.trimmed().section(u'\n', 0, 0);
    const QString name = code.match(first).captured(1);
    if (name == u"MISSING_PRIVATE_KEY")
        return QCoreApplication::translate(
                "DotenvxCLI", "dotenvx found no private key for this file. Put it in the .env.keys file beside it, or set "
                              "DOTENV_PRIVATE_KEY.");
    if (name == u"DECRYPTION_FAILED")
        return QCoreApplication::translate(
                "DotenvxCLI", "dotenvx could not decrypt this value with the private key it found, if any. Check that the "
                              ".env.keys file beside it (or DOTENV_PRIVATE_KEY) holds this file's key.");
    QString text = first;
    text.remove(code).remove(fix);
    qsizetype start = 0;
    while (start < text.size() && !text[start].isLetterOrNumber())
        ++start;
    text = text.sliced(start).trimmed();
    if (text.isEmpty())
        return first.trimmed();
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

DotenvxError failure(DotenvxError (*make)(QString, QString), const ProcessOutput &output)
{
    const QString message = messageOf(output).trimmed();
    const QString sentence = sentenceOf(message);
    return make(sentence, sentence == message ? QString() : message);
}

DotenvxError decryptFailure(const ProcessOutput &output)
{
    return failure(DotenvxError::decryptFailed, output);
}

DotenvxError encryptFailure(const ProcessOutput &output)
{
    return failure(DotenvxError::encryptFailed, output);
}

constexpr QByteArrayView privateFolderPrefix = "kelvane-dotenvx-";

// The private copy's name: the user's file name (dotenvx derives key names from it), with any
// byte that is not UTF-8 shown as U+FFFD so that the name can go on a command line.
QString copyNameFor(const QString &path)
{
    return Paths::displayText(Paths::lastComponent(Paths::standardized(path)));
}

// Where the private copies' folders go: $XDG_RUNTIME_DIR when it is this user's private folder
// (the session keeps it in memory); else the private state folder, which is on a disk and so
// holds nothing but links to memory files (see PrivateCopies).
struct CopiesBase {
    QString folder;
    bool inMemory = false;
};

Result<CopiesBase> copiesBase()
{
    if (const QString runtime = RuntimeFolder::privateFolder(); !runtime.isEmpty())
        return CopiesBase{runtime, true};
    const Result<QString> state = FileIO::privateStateFolder(QLatin1StringView("dotenvx"));
    if (!state)
        return state.error();
    return CopiesBase{state.value(), false};
}

// Private copies left by a process that was killed outright (SIGKILL cannot be caught): this
// user's folders whose process is gone. Their names carry the process id. The shared temporary
// folder is looked at too, for what earlier versions left there.
void removeStalePrivateFolders()
{
    QStringList bases{qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath()};
    if (const Result<CopiesBase> base = copiesBase(); base && !base.value().inMemory)
        bases << base.value().folder;
    for (const QString &base : bases) {
        if (base.isEmpty())
            continue;
        const QByteArray folder = Paths::encode(base);
        FileIO::listFolder(folder, true, [&](const char *name, unsigned char type) {
            const QByteArrayView entry(name);
            if (type != DT_DIR || !entry.startsWith(privateFolderPrefix))
                return;
            const QByteArray path = folder + '/' + entry.toByteArray();
            struct stat st;
            if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
                return;
            const QByteArrayView rest = entry.sliced(privateFolderPrefix.size());
            bool isNumber = false;
            const qint64 pid = rest.first(std::max<qsizetype>(rest.indexOf('-'), 0)).toLongLong(&isNumber);
            if (!isNumber || pid <= 0 || (::kill(pid_t(pid), 0) == 0 || errno != ESRCH))
                return;
            std::error_code ignored;
            std::filesystem::remove_all(path.toStdString(), ignored);
        });
    }
}

// The private copies of one call, kept only in memory and gone when the call ends. A 0700 folder
// holds each copy under the user's file name (dotenvx derives key names from it) beside a link to
// the user's .env.keys. In $XDG_RUNTIME_DIR (memory, private to the user) the copies are files
// there. Without one, the folder is in the private state folder on a disk and each copy is a
// memory file that the child inherits: the folder holds only a link to /proc/self/fd/N, which
// leads the child to its own descriptor, and nothing of a value. Never the shared temporary
// folder. Kelvane itself is not dumpable (SignalCleanup::install), so no other process of the
// user can open its /proc/PID/fd; a process killed outright takes its memory files with it.
class PrivateCopies
{
public:
    PrivateCopies()
    {
        const Result<CopiesBase> base = copiesBase();
        if (!base) {
            m_error = base.error();
            return;
        }
        m_inMemory = base.value().inMemory;
        if (!m_inMemory && ::access("/proc/self/fd", X_OK) != 0) {
            m_error = IoError::withDescription(
                    ENOENT, QCoreApplication::translate("DotenvxCLI", "There is no private place in memory for dotenvx's copy "
                                                                      "of the value: XDG_RUNTIME_DIR is not set and /proc is "
                                                                      "not mounted."));
            return;
        }
        // The process id in the name tells a later run whether the folder's owner is gone.
        QByteArray pattern = Paths::encode(base.value().folder) + '/' + privateFolderPrefix.toByteArray()
                             + QByteArray::number(::getpid()) + "-XXXXXX";
        if (::mkdtemp(pattern.data())) { // mode 0700
            m_folder = Paths::decode(pattern);
            m_cleanup.push_back(SignalCleanup::Registration::removeFolder(pattern));
        } else {
            m_error = IoError::fromErrno(errno);
        }
    }
    ~PrivateCopies()
    {
        for (const int fd : m_descriptors)
            ::close(fd);
        if (!m_folder.isEmpty()) {
            std::error_code ignored;
            std::filesystem::remove_all(Paths::encode(m_folder).toStdString(), ignored);
        }
    }
    PrivateCopies(const PrivateCopies &) = delete;
    PrivateCopies &operator=(const PrivateCopies &) = delete;

    const std::optional<IoError> &error() const { return m_error; }
    const QString &folder() const { return m_folder; }
    // What the child must inherit.
    const std::vector<int> &descriptors() const { return m_descriptors; }

    // A copy holding `text`, readable by its owner only, under `name` in the folder; the path
    // dotenvx is to read it at.
    Result<QString> write(const QString &name, const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        const QString file = m_folder + u'/' + name;
        const QByteArray native = Paths::encode(file);
        const int fd = m_inMemory ? ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                                  : ::memfd_create("kelvane-dotenvx-copy", MFD_CLOEXEC);
        if (fd < 0)
            return IoError::fromErrno(errno);
        if (m_inMemory)
            m_cleanup.insert(m_cleanup.begin(), SignalCleanup::Registration::removeFile(native));
        const bool written = SignalCleanup::writeAll(fd, bytes.constData(), bytes.size());
        const int code = written ? 0 : (errno ? errno : EIO);
        if (m_inMemory) {
            ::close(fd);
        } else {
            m_descriptors.push_back(fd);
            if (written) {
                if (::symlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), native.constData()) != 0)
                    return IoError::fromErrno(errno);
                m_cleanup.insert(m_cleanup.begin(), SignalCleanup::Registration::removeFile(native));
            }
        }
        if (!written)
            return IoError::fromErrno(code);
        return file;
    }

    // The user's .env.keys, linked in the folder (an argument is text, and the user's folder name
    // need not be); empty when there is none (the private key may then come from the
    // environment).
    QString keysFile(const QByteArray &keysPath)
    {
        struct stat st;
        if (::stat(keysPath.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return QString();
        const QString link = m_folder + u"/.env.keys"_s;
        const QByteArray native = Paths::encode(link);
        if (::symlink(keysPath.constData(), native.constData()) != 0)
            return QString();
        // Removed on a signal too, or the folder could not go.
        m_cleanup.insert(m_cleanup.begin(), SignalCleanup::Registration::removeFile(native));
        return link;
    }

private:
    QString m_folder;
    bool m_inMemory = false;
    std::optional<IoError> m_error;
    std::vector<int> m_descriptors;
    // Undone on SIGINT, SIGTERM and SIGHUP too: the files first, then the folder.
    std::vector<SignalCleanup::Registration> m_cleanup;
};

// The value text without blanks and one pair of outer quotes: the bare ciphertext.
QString bareCiphertext(const QString &value)
{
    QStringView text = QStringView(value).trimmed();
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front())
        text = text.sliced(1, text.size() - 2);
    return text.toString();
}

// The lines of the user's file that the copy needs besides the entry: its public keys, each
// rewritten as NAME='hex'. Only a value that is a hex key gets through: anything else (say
// "$(command)") would be evaluated by dotenvx. The name is written as it stands, so only a plain
// one (no blanks around it) goes.
QString publicKeyLines(const EnvDocument &document)
{
    static const QRegularExpression hex(u"^[0-9A-Fa-f]{2,256}$"_s);
    static const QRegularExpression name(u"^[A-Za-z0-9_]+$"_s);
    QString lines;
    for (const EditableEnvEntry &entry : document.entryList()) {
        const QString value = bareCiphertext(entry.value);
        if (!entry.isCommentedOut && SecretRules::isPublicKeyName(entry.key) && name.match(entry.key).hasMatch()
            && hex.match(value).hasMatch())
            lines += entry.key + u"='"_s + value + u"'\n"_s;
    }
    return lines;
}

// A value in single quotes is literal to dotenvx (no expansion, no commands), as long as the
// quotes hold: dotenvx reads a single-quoted value up to the last quote that ends a line, and
// falls back to reading to the first "#" when that fails. A value that itself holds a single
// quote is therefore only safe on one line, without "#" and without a backslash before a
// quote (which dotenvx 2 reads as an escaped quote). A carriage return becomes a line feed in
// dotenvx's reading, so it cannot be stored either. Whether the value can be stored, or why not.
Result<void, QString> storable(const QString &value)
{
    if (value.contains(u'\r'))
        return QCoreApplication::translate("DotenvxCLI", "dotenvx cannot store a carriage return in a value.");
    if (value.contains(u'\'') && (value.contains(u'\n') || value.contains(u'#') || value.contains(u"\\'")))
        return QCoreApplication::translate(
                "DotenvxCLI", "dotenvx cannot store this value exactly: it has a single quote (') together with a line break, "
                              "a \"#\" or a backslash before a quote.");
    return {};
}

} // namespace

DotenvxCLI::DotenvxCLI() : DotenvxCLI(candidatePaths(), Lookup{u"/bin/sh"_s, {u"-lc"_s, u"command -v dotenvx"_s}}) {}

DotenvxCLI::DotenvxCLI(QStringList candidates, Lookup lookup, int timeoutMilliseconds)
    : m_candidates(std::move(candidates)), m_lookup(std::move(lookup)), m_timeoutMilliseconds(timeoutMilliseconds)
{
    static std::once_flag once;
    std::call_once(once, removeStalePrivateFolders);
}

const QStringList &DotenvxCLI::candidatePaths()
{
    static const QStringList paths = [] {
        const QString home = QDir::homePath();
        return QStringList{u"/opt/homebrew/bin/dotenvx"_s, u"/usr/local/bin/dotenvx"_s, home + u"/.local/bin/dotenvx"_s,
                           home + u"/.bun/bin/dotenvx"_s};
    }();
    return paths;
}

std::optional<QString> DotenvxCLI::locateExecutable() const
{
    for (const QString &candidate : m_candidates) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    const Result<ProcessOutput> lookup = runTool(m_lookup.program, m_lookup.arguments, QString());
    if (!lookup)
        return std::nullopt;
    const QString path = lookup.value().standardOutput.trimmed();
    if (isExecutableFile(path))
        return path;
    return std::nullopt;
}

bool DotenvxCLI::isAvailable() const
{
    return locateExecutable().has_value();
}

Result<ProcessOutput> DotenvxCLI::runTool(const QString &executable, const QStringList &arguments, const QString &workingDirectory,
                                          const std::vector<int> &inherited) const
{
    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    // A GUI has no terminal, and dotenvx prompts when it thinks it has one.
    process.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, so that ending it ends whatever it started too (a wrapper script's
    // node, say), on the time limit, on every way out of this call and on SIGINT/SIGTERM.
    // The private copies' descriptors stay open across exec in the child only (in this process they
    // close on exec, so no other program started meanwhile gets them).
    process.setChildProcessModifier([inherited] {
        ::setpgid(0, 0);
        for (const int fd : inherited)
            ::fcntl(fd, F_SETFD, 0);
    });
    process.start();
    if (!process.waitForStarted(-1))
        return IoError::withDescription(ENOEXEC, process.errorString());
    const pid_t group = pid_t(process.processId());
    SignalCleanup::Registration onSignal = SignalCleanup::Registration::killProcessGroup(group);
    const auto endGroup = qScopeGuard([group] { ::kill(-group, SIGKILL); });
    // waitForFinished reads both pipes while it waits, so a chatty child never blocks.
    if (!process.waitForFinished(m_timeoutMilliseconds)) {
        ::kill(-group, SIGKILL);
        process.waitForFinished(-1);
        return IoError::withDescription(
                ETIMEDOUT, QCoreApplication::translate("DotenvxCLI", "dotenvx did not finish within %1 seconds and was stopped.")
                                   .arg(double(m_timeoutMilliseconds) / 1000.0));
    }
    ProcessOutput output;
    output.standardOutput = decodeUtf8(process.readAllStandardOutput());
    output.standardError = decodeUtf8(process.readAllStandardError());
    output.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return output;
}

DotenvxResult<QString> DotenvxCLI::decrypt(const QString &key, const QString &path,
                                           const std::optional<QString> &storedCiphertext) const
{
    const std::optional<QString> executable = locateExecutable();
    if (!executable)
        return DotenvxError::cliNotFound();
    if (!EnvSyntax::isValidKey(key)) // it goes into the private copy as the name of its one line
        return DotenvxError::decryptFailed(QCoreApplication::translate("DotenvxCLI", "%1 is not a valid key name.").arg(key));
    const Result<EnvDocument> document = EnvParser::load(path);
    if (!document)
        return document.error();

    // The entry dotenvx itself would read: the last active one with the key (or, for a
    // commented-out value, the last commented-out one).
    std::optional<EditableEnvEntry> chosen;
    std::optional<EditableEnvEntry> commentedOut;
    for (const EditableEnvEntry &entry : document.value().entryList()) {
        if (entry.key == key)
            (entry.isCommentedOut ? commentedOut : chosen) = entry;
    }
    if (!chosen)
        chosen = std::move(commentedOut);
    if (!chosen && !storedCiphertext)
        return DotenvxError::decryptFailed(QCoreApplication::translate("DotenvxCLI", "%1 is not in the file.").arg(key));
    const std::optional<QString> stored = storedCiphertext ? storedCiphertext : chosen->encryption.storedCiphertext();
    if (!stored)
        return DotenvxError::decryptFailed(QCoreApplication::translate("DotenvxCLI", "%1 is not encrypted.").arg(key));
    const QString ciphertext = bareCiphertext(*stored);
    static const QRegularExpression shape(u"^encrypted:[A-Za-z0-9+/=_-]*$"_s);
    if (!shape.match(ciphertext).hasMatch())
        return DotenvxError::decryptFailed(
                QCoreApplication::translate("DotenvxCLI", "The value of %1 is not a dotenvx ciphertext.").arg(key));

    PrivateCopies copies;
    if (copies.error())
        return *copies.error();
    const QString fileName = copyNameFor(path);
    const Result<QString> copy = copies.write(fileName, publicKeyLines(document.value()) + key + u"='"_s + ciphertext + u"'\n"_s);
    if (!copy)
        return copy.error();
    QStringList arguments{u"get"_s, u"-f"_s, copy.value()};
    const QString keysFile = copies.keysFile(Paths::encode(Paths::parent(Paths::standardized(path))) + "/.env.keys");
    if (!keysFile.isEmpty())
        arguments << u"-fk"_s << keysFile;
    // --overload: the file's value wins over a variable of the same name in Kelvane's environment.
    arguments << u"--overload"_s << u"--format"_s << u"json"_s;
    const Result<ProcessOutput> run = runTool(*executable, arguments, copies.folder(), copies.descriptors());
    if (!run)
        return run.error();
    const ProcessOutput &output = run.value();
    if (output.exitStatus != 0)
        return decryptFailure(output);
    // The exact value, from JSON: spaces and line breaks at its ends belong to the secret.
    const QJsonValue value = QJsonDocument::fromJson(output.standardOutput.toUtf8()).object().value(key);
    if (!value.isString())
        return decryptFailure(output);
    const QString plaintext = value.toString();
    if (plaintext.startsWith(u"encrypted:"))
        return decryptFailure(output); // dotenvx 1 exits 0 when the key is missing
    return plaintext;
}

DotenvxResult<QString> DotenvxCLI::ciphertextFor(const QString &key, const QString &value, const QString &path) const
{
    const std::optional<QString> executable = locateExecutable();
    if (!executable)
        return DotenvxError::cliNotFound();
    if (!EnvSyntax::isValidKey(key)) // it goes into the private copy as the name of its one line
        return DotenvxError::encryptFailed(QCoreApplication::translate("DotenvxCLI", "%1 is not a valid key name.").arg(key));
    if (const Result<void, QString> stored = storable(value); !stored)
        return DotenvxError::encryptFailed(stored.error());
    const Result<EnvDocument> original = EnvParser::load(path);
    if (!original)
        return original.error();
    const QString publicKeys = publicKeyLines(original.value());
    const QString fileName = copyNameFor(path);
    if (publicKeys.isEmpty()) {
        return DotenvxError::encryptFailed(
                QCoreApplication::translate("DotenvxCLI", "%1 has no DOTENV_PUBLIC_KEY yet. Encrypt the file with dotenvx once "
                                                          "first (dotenvx encrypt -f %1), then try again.")
                        .arg(fileName));
    }

    // Encrypt the plaintext inside the private copy; dotenvx prints the result instead of
    // writing it.
    PrivateCopies copies;
    if (copies.error())
        return *copies.error();
    const Result<QString> copy = copies.write(fileName, publicKeys + key + u"='"_s + value + u"'\n"_s);
    if (!copy)
        return copy.error();
    const Result<ProcessOutput> run = runTool(*executable, {u"encrypt"_s, u"-f"_s, copy.value(), u"-k"_s, key, u"--stdout"_s},
                                              copies.folder(), copies.descriptors());
    if (!run)
        return run.error();
    if (run.value().exitStatus != 0)
        return encryptFailure(run.value());
    for (const EditableEnvEntry &entry : EnvParser::parse(run.value().standardOutput).entries()) {
        if (!entry.isCommentedOut && entry.key == key && entry.encryption.storedCiphertext()) {
            const QString ciphertext = bareCiphertext(entry.value);
            if (ciphertext.startsWith(u"encrypted:"))
                return ciphertext;
        }
    }
    return DotenvxError::ciphertextNotFoundAfterEncrypt(key);
}

DotenvxResult<QString> DotenvxCLI::encrypt(const QString &key, const QString &value, const QString &path,
                                           const std::optional<QByteArray> &expectedDigest) const
{
    const DotenvxResult<QString> encrypted = ciphertextFor(key, value, path);
    if (!encrypted)
        return encrypted.error();
    const QString &ciphertext = encrypted.value();

    // Store it as dotenvx's own `set` would, into the file as it is now; never onto a file
    // deleted while dotenvx ran, nor over another program's change.
    const Result<QByteArray> bytes = EnvParser::read(path);
    if (!bytes)
        return bytes.error();
    const QByteArray digest = FileIO::digestOf(bytes.value());
    if (expectedDigest && digest != *expectedDigest)
        return IoError::withDescription(FileIO::changedByAnotherProgram,
                                        QCoreApplication::translate("DotenvxCLI", "Another program changed the file meanwhile"));
    const Result<EnvDocument> current = EnvParser::parseUtf8(bytes.value());
    if (!current)
        return current.error();
    if (const Result<void> replaced = FileIO::replaceAtomically(
                path, EnvRenderer::withStoredCiphertext(current.value(), key, EnvRenderer::storedCiphertext(ciphertext, value)),
                digest);
        !replaced)
        return replaced.error();

    // Read back what the file now holds, so the answer is what is stored.
    const Result<EnvDocument> written = EnvParser::load(path);
    if (!written)
        return written.error();
    for (const EditableEnvEntry &entry : written.value().entryList()) {
        if (entry.key == key) {
            const auto *sealed = entry.encryption.get<EncryptionState::Encrypted>();
            const auto *revealed = entry.encryption.get<EncryptionState::Revealed>();
            if (sealed)
                return sealed->ciphertext;
            if (revealed)
                return revealed->ciphertext;
        }
    }
    return DotenvxError::ciphertextNotFoundAfterEncrypt(key);
}
