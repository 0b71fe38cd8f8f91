/*
 * Tests FileIO's atomic writing, replacing, creating and reading, and the byte-preserving path
 * conversion in Paths, against real files in a fresh temporary folder for each test. Writes must
 * leave only the target behind, keep or set modes as the umask and an existing file decide, follow
 * symbolic links to their final file, and fail with a specific errno without touching what is
 * already there. Creation must never replace whatever holds the name, even when the name is taken
 * while the content is being written. The same is checked again in a forked child whose renameat2
 * call, and optionally its link calls, are refused by a seccomp filter. Small helpers read modes,
 * list folders, set the umask for a scope and put something at a name.
 */
#include "common/TestEnvironment.h"
#include "common/TestFiles.h"
#include "util/FileIO.h"
#include "util/Paths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <array>
#include <cstddef>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// stat follows links, so a link reports its target's mode. The 07777 mask keeps the permission
// bits together with setuid, setgid and sticky, so a plain 0644 file compares equal to 0644. A
// failed stat gives mode_t(-1).
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

QStringList namesIn(const QString &folder)
{
    // Lists every entry, hidden ones included but not . and .., sorted by name, so a leftover
    // temporary beside the target shows up in comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class Umask
{
public:
    // Sets the process umask for the object's lifetime and restores the previous one in the
    // destructor, so one row's mask does not reach the next row.
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

// What can have a name before a new file takes it: made before the call or while it writes.
enum class Occupant { file, danglingLink, linkToFile, folder };

void occupy(const QString &path, Occupant occupant)
{
    // Both links are relative, so they resolve inside the folder of `path`: the dangling one
    // points into a nowhere folder that is never made, the other to the .env that
    // creatingNeverReplaces writes first. A failed QVERIFY or QCOMPARE here returns only from
    // occupy, not from the test.
    const QByteArray native = QFile::encodeName(path);
    switch (occupant) {
    case Occupant::file: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("THEIRS=1\n");
        break;
    }
    case Occupant::danglingLink:
        QCOMPARE(::symlink("nowhere/.env", native.constData()), 0);
        break;
    case Occupant::linkToFile:
        QCOMPARE(::symlink(".env", native.constData()), 0);
        break;
    case Occupant::folder:
        QCOMPARE(::mkdir(native.constData(), 0755), 0);
        break;
    }
}

// What the name holds, to tell that nothing changed there.
QByteArray occupantOf(const QString &path)
{
    // The link is checked first because QFileInfo follows links for isDir. symLinkTarget gives the
    // absolute target, which is why callers expect full paths.
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    if (info.isDir())
        return "folder";
    QFile file(path);
    // Anything that cannot be opened for reading, including a missing name, reads as "nothing".
    return file.open(QIODevice::ReadOnly) ? "file " + file.readAll() : QByteArray("nothing");
}

// Makes the calls in this process fail as on a kernel or file system without them:
// renameat2() with EINVAL, and with `noLinks` link() and linkat() with EPERM too.
bool withoutNoReplaceRename(bool noLinks)
{
    // Each rule is two instructions. If the loaded call number equals `call`, the jump falls
    // through to the return of that errno; otherwise it skips the return and goes on to the next
    // rule.
    const auto refuse = [](unsigned call, unsigned error) {
        return std::array<sock_filter, 2>{
                {BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1), BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error)}};
    };
    // The program first loads the system call number from seccomp_data, and every rule then
    // compares against it.
    std::vector<sock_filter> program{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    std::vector<std::array<sock_filter, 2>> rules{refuse(SYS_renameat2, EINVAL)};
    if (noLinks) {
#ifdef SYS_link
        // Not every architecture defines SYS_link, so it is refused only where it exists; linkat
        // is refused whenever noLinks is set.
        rules.push_back(refuse(SYS_link, EPERM));
#endif
        rules.push_back(refuse(SYS_linkat, EPERM));
    }
    for (const auto &rule : rules)
        program.insert(program.end(), rule.begin(), rule.end());
    // Any call that matches no rule is allowed.
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // PR_SET_NO_NEW_PRIVS comes first so that an unprivileged process may install a filter. The
    // filter stays on the process for the rest of its life. False means either step failed.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

} // namespace

// Lets Occupant be used as a QTest data column.
Q_DECLARE_METATYPE(Occupant)

class TestFileIO : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesAndLeavesNothingBehind();
    void newFileModeFollowsUmask_data();
    void newFileModeFollowsUmask();
    void keepsExistingMode_data();
    void keepsExistingMode();
    void writesThroughSymbolicLinks();
    void failedWriteKeepsOldFile();
    void refusesImpossibleTargets();
    void reading();
    void replacingNeverRecreates();
    void pathsKeepTheirBytes();
    void replacingKeepsAChangeMadeMeanwhile();
    void creatingWritesWhole();
    void creatingNeverReplaces_data();
    void creatingNeverReplaces();
    void creatingWithoutNoReplaceRename_data();
    void creatingWithoutNoReplaceRename();

private:
    // init() replaces it before each test function and each data row, so every test starts in an
    // empty folder, and the previous folder is removed when it is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestFileIO::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileIO::writesAndLeavesNothingBehind()
{
    const QString target = path(u".env"_s);
    // Writing twice and then with empty content checks that an existing file is replaced each
    // time, and that empty content gives an empty file rather than an error.
    QVERIFY(FileIO::writeAtomically(target, "A=1\n"));
    QVERIFY(FileIO::writeAtomically(target, "A=2\n"));
    QCOMPARE(FileIO::readAll(target).value(), QByteArray("A=2\n"));
    QVERIFY(FileIO::writeAtomically(target, QByteArrayView()));
    QCOMPARE(FileIO::readAll(target).value(), QByteArray());
    // Only the target remains; none of the three writes left a temporary.
    QCOMPARE(namesIn(m_dir->path()), QStringList{u".env"_s});
}

void TestFileIO::newFileModeFollowsUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // A new file gets 0666 minus the umask: 0666 & ~022 = 0644, 0666 & ~077 = 0600, and 0666 &
    // ~002 = 0664.
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("077") << 077 << 0600;
    QTest::newRow("002") << 002 << 0664;
}

void TestFileIO::newFileModeFollowsUmask()
{
    QFETCH(int, mask);
    QFETCH(int, mode);
    const Umask restrictive(static_cast<mode_t>(mask));
    const QString target = path(u".env.new"_s);
    QVERIFY(FileIO::writeAtomically(target, "A=1\n"));
    QCOMPARE(int(modeOf(target)), mode);
}

void TestFileIO::keepsExistingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("mask");
    QTest::newRow("0600 under 022") << 0600 << 022;
    QTest::newRow("0640 under 077") << 0640 << 077;
    // Even a read-only 0400 file must be rewritten and must stay 0400.
    QTest::newRow("0400 read-only") << 0400 << 022;
    QTest::newRow("0666 under 022") << 0666 << 022;
}

void TestFileIO::keepsExistingMode()
{
    QFETCH(int, mode);
    QFETCH(int, mask);
    const QString target = path(u".env"_s);
    QVERIFY(FileIO::writeAtomically(target, "A=1\n"));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
    // The umask is set after the chmod and before the rewrite, so the mode can only come from the
    // existing file. For example, 0666 under 022 would become 0644 if the umask were applied.
    const Umask restrictive(static_cast<mode_t>(mask));
    QVERIFY(FileIO::writeAtomically(target, "A=2\n"));
    QCOMPARE(int(modeOf(target)), mode);
    QCOMPARE(FileIO::readAll(target).value(), QByteArray("A=2\n"));
}

void TestFileIO::writesThroughSymbolicLinks()
{
    QVERIFY(QDir(m_dir->path()).mkpath(u"dotfiles/sub"_s));
    const QString real = path(u"dotfiles/sub/.env"_s);
    QVERIFY(FileIO::writeAtomically(real, "A=1\n"));
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    // A relative link to a relative link.
    QCOMPARE(::symlink("sub/.env", QFile::encodeName(path(u"dotfiles/inner"_s)).constData()), 0);
    QCOMPARE(::symlink("dotfiles/inner", QFile::encodeName(path(u".env"_s)).constData()), 0);

    // Each relative target resolves against the folder of its own link: .env leads to
    // dotfiles/inner, which leads to dotfiles/sub/.env.
    QVERIFY(FileIO::writeAtomically(path(u".env"_s), "A=2\n"));
    QVERIFY(QFileInfo(path(u".env"_s)).isSymLink());
    QVERIFY(QFileInfo(path(u"dotfiles/inner"_s)).isSymLink());
    QCOMPARE(FileIO::readAll(real).value(), QByteArray("A=2\n"));
    QCOMPARE(int(modeOf(real)), 0600);
    // No temporary is left in the real file's folder either.
    QCOMPARE(namesIn(path(u"dotfiles/sub"_s)), QStringList{u".env"_s});

    // A dangling link gets its target created.
    QCOMPARE(::symlink("sub/.env.local", QFile::encodeName(path(u"dotfiles/local"_s)).constData()), 0);
    QVERIFY(FileIO::writeAtomically(path(u"dotfiles/local"_s), "B=1\n"));
    QVERIFY(QFileInfo(path(u"dotfiles/local"_s)).isSymLink());
    QCOMPARE(FileIO::readAll(path(u"dotfiles/sub/.env.local"_s)).value(), QByteArray("B=1\n"));

    // A loop is an error, not a hang.
    QCOMPARE(::symlink("loop", QFile::encodeName(path(u"loop"_s)).constData()), 0);
    // The link names itself, and the write must report ELOOP.
    QCOMPARE(FileIO::writeAtomically(path(u"loop"_s), "x").error().code, ELOOP);
}

void TestFileIO::failedWriteKeepsOldFile()
{
    const QString target = path(u".env"_s);
    const QByteArray old = "SECRET=old\n";
    QVERIFY(FileIO::writeAtomically(target, old));

    Result<void> result;
    {
        // The limit exists only inside this block. 64 KiB written against a 4096-byte limit must
        // fail with EFBIG.
        const FileSizeLimit limit(4096);
        result = FileIO::writeAtomically(target, QByteArray(64 * 1024, 'x'));
    }
    QVERIFY(!result);
    QCOMPARE(result.error().code, EFBIG);
    QVERIFY(!result.error().description.isEmpty());
    // The old content is still whole, and no partial temporary is left beside it.
    QCOMPARE(FileIO::readAll(target).value(), old);
    QCOMPARE(namesIn(m_dir->path()), QStringList{u".env"_s});
}

void TestFileIO::refusesImpossibleTargets()
{
    // A regular file where the folder should be.
    QVERIFY(FileIO::writeAtomically(path(u"project"_s), "not a folder"));
    // project is a file, so a path that passes through it fails with ENOTDIR.
    Result<void> result = FileIO::writeAtomically(path(u"project/.env"_s), "A=1\n");
    QVERIFY(!result);
    QCOMPARE(result.error().code, ENOTDIR);

    // A folder where the file should be.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    result = FileIO::writeAtomically(path(u"folder"_s), "A=1\n");
    QVERIFY(!result);
    QCOMPARE(result.error().code, EISDIR);

    // A missing folder.
    result = FileIO::writeAtomically(path(u"missing/.env"_s), "A=1\n");
    QVERIFY(!result);
    QCOMPARE(result.error().code, ENOENT);

    // None of the failed writes left anything behind, and the file standing where a folder was
    // expected is unchanged.
    QCOMPARE(namesIn(m_dir->path()), (QStringList{u"folder"_s, u"project"_s}));
    QCOMPARE(FileIO::readAll(path(u"project"_s)).value(), QByteArray("not a folder"));
}

void TestFileIO::reading()
{
    QCOMPARE(FileIO::readAll(path(u"missing"_s)).error().code, ENOENT);
    QCOMPARE(FileIO::readAll(m_dir->path()).error().code, EISDIR);
    QVERIFY(!FileIO::readAll(m_dir->path()).error().description.isEmpty());

    // A FIFO is refused at once instead of blocking until someone writes to it.
    const QString fifo = path(u"fifo"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(FileIO::readAll(fifo).error().code, EINVAL);

    // A new file can be given its mode; a file beyond the size limit is refused.
    QVERIFY(FileIO::writeAtomically(path(u"private"_s), "x", 0600));
    QCOMPARE(int(modeOf(path(u"private"_s))), 0600);
    // truncate extends the file to one byte past maximumFileSize without writing those bytes, so
    // the limit is reached cheaply.
    QVERIFY(::truncate(QFile::encodeName(path(u"private"_s)).constData(), FileIO::maximumFileSize + 1) == 0);
    QCOMPARE(FileIO::readAll(path(u"private"_s)).error().code, EFBIG);

    // A large file comes back whole.
    QByteArray big(3 * 1024 * 1024 + 17, 'a');
    QVERIFY(FileIO::writeAtomically(path(u"big"_s), big));
    QCOMPARE(FileIO::readAll(path(u"big"_s)).value(), big);

    // UTF-8: a byte-order mark stays, invalid bytes fail.
    QVERIFY(FileIO::writeAtomically(path(u"bom"_s), "\xef\xbb\xbf"
                                                    "A=1\n"));
    QCOMPARE(FileIO::readUtf8(path(u"bom"_s)).value(), u"\uFEFFA=1\n"_s);
    // The samples are written in turn to the same file; on failure QVERIFY2 prints the sample in
    // hex.
    for (const QByteArray &invalid : {QByteArray("A=\xff\n"), QByteArray("A=\xc3"), QByteArray("\xed\xa0\x80")}) {
        QVERIFY(FileIO::writeAtomically(path(u"bad"_s), invalid));
        const Result<QString> text = FileIO::readUtf8(path(u"bad"_s));
        QVERIFY2(!text.ok(), invalid.toHex().constData());
        QCOMPARE(text.error().code, EILSEQ);
    }
}

void TestFileIO::replacingNeverRecreates()
{
    // An existing file (through a link) is replaced with its mode; a missing one stays missing.
    QVERIFY(FileIO::writeAtomically(path(u"real.env"_s), "old", 0640));
    // QFile::link makes a relative link from .env to real.env.
    QVERIFY(QFile::link(u"real.env"_s, path(u".env"_s)));
    QVERIFY(FileIO::replaceAtomically(path(u".env"_s), "new"));
    QCOMPARE(FileIO::readAll(path(u"real.env"_s)).value(), QByteArray("new"));
    QVERIFY(QFileInfo(path(u".env"_s)).isSymLink());
    // The 0x0FFF mask drops Qt's Owner flags and leaves User, Group and Other, so 0640 must read
    // as user read and write plus group read.
    QCOMPARE(QFileInfo(path(u"real.env"_s)).permissions() & 0x0FFF, QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QVERIFY(QFile::remove(path(u"real.env"_s)));
    // With the link's target gone, replacing fails with ENOENT and does not create real.env.
    const Result<void> result = FileIO::replaceAtomically(path(u".env"_s), "again");
    QVERIFY(!result);
    QCOMPARE(result.error().code, ENOENT);
    QVERIFY(!QFile::exists(path(u"real.env"_s)));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u".env"_s});
}

void TestFileIO::replacingKeepsAChangeMadeMeanwhile()
{
    // The caller read "old"; another program wrote "theirs" since: it stays, nothing is left over.
    QVERIFY(FileIO::writeAtomically(path(u".env"_s), "old"));
    // The digest of the content the caller last read goes into the replace call, which must refuse
    // once the file no longer matches it.
    const QByteArray digest = FileIO::digestOf("old");
    QVERIFY(FileIO::writeAtomically(path(u".env"_s), "theirs"));
    const Result<void> result = FileIO::replaceAtomically(path(u".env"_s), "mine", digest);
    QVERIFY(!result);
    QCOMPARE(result.error().code, FileIO::changedByAnotherProgram);
    QCOMPARE(FileIO::readAll(path(u".env"_s)).value(), QByteArray("theirs"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u".env"_s});
    // Unchanged, it is replaced; a temporary is named after its file.
    QVERIFY(FileIO::replaceAtomically(path(u".env"_s), "mine", FileIO::digestOf("theirs")));
    QCOMPARE(FileIO::readAll(path(u".env"_s)).value(), QByteArray("mine"));
    // A temporary name begins with its file's own name. isTemporaryName tells such names apart
    // from ordinary ones like .env.tmp.
    QVERIFY(FileIO::temporaryNameFor(".env.local").startsWith(".env.local.__kelvane_"));
    QVERIFY(FileIO::isTemporaryName(FileIO::temporaryNameFor(".env")));
    QVERIFY(!FileIO::isTemporaryName(".env.tmp"));
}

void TestFileIO::pathsKeepTheirBytes()
{
    // Any bytes survive decode and encode; valid UTF-8 decodes as itself.
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 1 to 11 bytes, because bounded() excludes its upper end.
        QByteArray bytes(int(random.bounded(1, 12)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(4) == 0 ? random.bounded(256) : random.bounded(0x20, 0x7f));
        if (random.bounded(4) == 0)
            bytes += "\xc3\xa9\xef\xbb\xbf\xf0\x9f\x94\x91"; // é, a BOM, 🔑
        // Encoding what was decoded must give back exactly the original bytes.
        QCOMPARE(Paths::encode(Paths::decode(bytes)), bytes);
        if (QByteArrayView(bytes).isValidUtf8())
            QCOMPARE(Paths::decode(bytes).toUtf8(), bytes); // plain text, no stand-ins
    }
    // Overlong forms and encoded surrogates are bytes of their own, shown as U+FFFD.
    for (const QByteArray &bytes : {QByteArray("\xc0\xaf"), QByteArray("\xed\xa0\x80"), QByteArray(".env\xff")}) {
        QCOMPARE(Paths::encode(Paths::decode(bytes)), bytes);
        QVERIFY(Paths::displayText(Paths::decode(bytes)).contains(QChar(QChar::ReplacementCharacter)));
    }
}

// A new file gets its content whole, the mode asked for (else what the umask allows), and
// nothing is left beside it.
void TestFileIO::creatingWritesWhole()
{
    // Umask 022 makes the default mode 0644, while an explicit 0600 must be used as given.
    const Umask mask(022);
    QVERIFY(FileIO::createAtomically(path(u".env.example"_s), "A=\n"));
    QCOMPARE(FileIO::readAll(path(u".env.example"_s)).value(), QByteArray("A=\n"));
    QCOMPARE(int(modeOf(path(u".env.example"_s))), 0644);
    QVERIFY(FileIO::createAtomically(path(u".env.copy"_s), "B=2\n", 0600));
    QCOMPARE(int(modeOf(path(u".env.copy"_s))), 0600);
    QVERIFY(FileIO::createAtomically(path(u".env.empty"_s), QByteArrayView()));
    QCOMPARE(FileIO::readAll(path(u".env.empty"_s)).value(), QByteArray());
    // Only the three created files exist, with no temporaries.
    QCOMPARE(namesIn(m_dir->path()), (QStringList{u".env.copy"_s, u".env.empty"_s, u".env.example"_s}));
}

void TestFileIO::creatingNeverReplaces_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::addColumn<bool>("meanwhile");
    for (const bool meanwhile : {false, true}) {
        const char *when = meanwhile ? "made while writing" : "there before";
        // addRow formats the row name, giving eight rows: four occupants, each placed before the
        // call or during it.
        QTest::addRow("a file, %s", when) << Occupant::file << meanwhile;
        QTest::addRow("a dangling link, %s", when) << Occupant::danglingLink << meanwhile;
        QTest::addRow("a link to a file, %s", when) << Occupant::linkToFile << meanwhile;
        QTest::addRow("a folder, %s", when) << Occupant::folder << meanwhile;
    }
}

// Whatever has the name, before the call or from another program while it writes, stays as it
// is: the call fails with EEXIST and leaves no temporary behind.
void TestFileIO::creatingNeverReplaces()
{
    QFETCH(Occupant, occupant);
    QFETCH(bool, meanwhile);
    // A separate .env exists so that the link-to-file occupant has a real target, and so the test
    // can show that nothing was written through that link.
    QVERIFY(FileIO::writeAtomically(path(u".env"_s), "MINE=1\n"));
    const QString target = path(u".env.example"_s);
    if (!meanwhile)
        occupy(target, occupant);
    // The callback gets the descriptor for the new content. When `meanwhile` is set, the name is
    // taken after the call has started and before the content is written, as another program might
    // do.
    const Result<void> result = FileIO::createAtomically(target, [&](int fd) {
        if (meanwhile)
            occupy(target, occupant);
        return FileIO::writeFully(fd, "NEW=\n");
    });
    QVERIFY(!result);
    QCOMPARE(result.error().code, EEXIST);
    QVERIFY(!result.error().description.isEmpty());
    // Links are expected with their absolute targets, which is how occupantOf reports them.
    const QByteArray expected = occupant == Occupant::file           ? QByteArray("file THEIRS=1\n")
                                : occupant == Occupant::danglingLink ? "link to " + QFile::encodeName(path(u"nowhere/.env"_s))
                                : occupant == Occupant::linkToFile   ? "link to " + QFile::encodeName(path(u".env"_s))
                                                                     : QByteArray("folder");
    QCOMPARE(occupantOf(target), expected);
    QCOMPARE(FileIO::readAll(path(u".env"_s)).value(), QByteArray("MINE=1\n"));
    // Only the two names exist, so the failed creation left no temporary.
    QCOMPARE(namesIn(m_dir->path()), (QStringList{u".env"_s, u".env.example"_s}));
}

void TestFileIO::creatingWithoutNoReplaceRename_data()
{
    QTest::addColumn<bool>("noLinks");
    QTest::newRow("link(2) in its place") << false;
    QTest::newRow("no hard links either: exclusive creation") << true;
}

// On a file system without RENAME_NOREPLACE (and without hard links) the same holds: a new file
// is created whole, and a name taken meanwhile is never replaced. Checked in a child process
// whose kernel calls are refused as such a file system refuses them.
void TestFileIO::creatingWithoutNoReplaceRename()
{
    QFETCH(bool, noLinks);
    const QString created = path(u".env.example"_s);
    const QString taken = path(u".env.sample"_s);
    // The filter cannot be removed once installed, so it goes into a forked child. The parent
    // reads only the child's exit status and then checks the files itself.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Exit code 77 tells the parent that the filter could not be installed, and the parent
        // turns it into a skip. _exit leaves without running the forked copy's exit handlers.
        if (!withoutNoReplaceRename(noLinks))
            ::_exit(77);
        // A bit set: 1 if the plain creation failed, 2 if the taken name did not fail with EEXIST.
        // 0 means both held.
        int failures = 0;
        if (!FileIO::createAtomically(created, "A=\n", 0640))
            failures |= 1;
        const Result<void> result = FileIO::createAtomically(taken, [&](int fd) {
            QFile other(taken);
            // The callback writes the name through QFile before writing the new content, so the
            // name is taken while creation is under way; the chain stops at the first step that
            // fails.
            return other.open(QIODevice::WriteOnly) && other.write("THEIRS=1\n") == 9 && FileIO::writeFully(fd, "NEW=\n");
        });
        if (result || result.error().code != EEXIST)
            failures |= 2;
        ::_exit(failures);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child that died from a signal fails here, instead of being read as an exit code.
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        QSKIP("seccomp filters are not available here");
    QCOMPARE(WEXITSTATUS(status), 0);
    // From outside the filter, the parent checks the created content, its 0640 mode, and that the
    // taken file was left untouched.
    QCOMPARE(FileIO::readAll(created).value(), QByteArray("A=\n"));
    QCOMPARE(int(modeOf(created)), 0640);
    QCOMPARE(FileIO::readAll(taken).value(), QByteArray("THEIRS=1\n"));
    QCOMPARE(namesIn(m_dir->path()), (QStringList{u".env.example"_s, u".env.sample"_s}));
}

KELVANE_TEST_MAIN(TestFileIO)
#include "tst_fileio.moc"
