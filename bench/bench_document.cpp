// make bench: parse and render throughput and the parsed document's memory on a generated 10 MB
// .env file (and on the shortest lines there are), next to the dotenv npm package's parse of the
// same file, and whole processes side by side: kelvane-cli render against node + dotenv.
#include "document/EnvComparison.h"
#include "document/EnvParser.h"
#include "document/EnvRenderer.h"
#include "util/FileIO.h"

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A realistic file: sections with comment headers, plain and quoted values (some with "#"),
// inline comments, export, commented-out entries, dotenvx ciphertexts, non-ASCII text.
QByteArray generateEnvFile(qsizetype targetBytes)
{
    // A fixed seed makes the file the same on every run.
    QRandomGenerator random(42);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // bounded(62) indexes the 62 letters and digits and never reaches the array's terminating NUL.
    auto token = [&](int length) {
        QByteArray text(length, Qt::Uninitialized);
        for (char &c : text)
            c = alphabet[random.bounded(62)];
        return text;
    };
    static const char *const areas[] = {"DATABASE", "REDIS", "STRIPE", "AUTH", "MAIL", "S3", "SENTRY", "FEATURE", "API", "CACHE"};
    static const char *const texts[] = {"Grüße aus Zürich", "안녕하세요 세계", "こんにちは", "Ünïcödé ✓", "emoji 🔑 key", "São Paulo"};
    QByteArray out;
    out.reserve(targetBytes + 4096);
    // The file opens with a three-line comment header and a quoted key of "03" followed by 64
    // random characters.
    out += "#/-------------------[DOTENV_PUBLIC_KEY]--------------------/\n"
           "#/            public-key encryption for .env files          /\n"
           "#/----------------------------------------------------------/\n"
           "DOTENV_PUBLIC_KEY=\"03"
           + token(64) + "\"\n\n";
    // Sections are added until the target is reached, so the file overshoots it by at most one
    // section. The reserve's 4096 bytes of slack cover most of that overshoot.
    for (int section = 0; out.size() < targetBytes; ++section) {
        const QByteArray area = areas[section % 10];
        out += "# " + area + " settings, part " + QByteArray::number(section) + "\n";
        if (random.bounded(2))
            out += "# Values used by the " + area.toLower() + " client; see the runbook.\n";
        // Gives 6 to 15 entries per section.
        const int count = int(random.bounded(6, 16));
        for (int i = 0; i < count; ++i) {
            // For example, area REDIS, token "abc" and i = 2 give REDIS_ABC_2.
            const QByteArray key = area + '_' + token(int(random.bounded(3, 10))).toUpper() + '_' + QByteArray::number(i);
            // Cases 0 to 6 each come up one time in ten, and the default, a plain value, comes up
            // three times in ten.
            switch (random.bounded(10)) {
            case 0:
                out += "export " + key + '=' + token(int(random.bounded(8, 24))) + '\n';
                break;
            case 1:
                // An entry commented out, which must stay a comment.
                out += "# " + key + "=" + token(12) + '\n';
                break;
            case 2:
                // The '#' sits inside quotes, so it is part of the value and does not start a
                // comment.
                out += key + "=\"value with # hash " + token(8) + "\"\n";
                break;
            case 3:
                // An unquoted value followed by an inline comment.
                out += key + '=' + token(16) + " # rotated " + QByteArray::number(2020 + i) + '\n';
                break;
            case 4:
                // Values of 100 to 179 random characters between "encrypted:" and "==".
                out += key + "=\"encrypted:" + token(int(random.bounded(100, 180))) + "==\"\n";
                break;
            case 5:
                // Multibyte UTF-8 values, which exercise decoding.
                out += key + "=\"" + texts[random.bounded(6)] + "\"\n";
                break;
            case 6:
                // The key gets an _URL suffix, and the value holds ':' and '@'.
                out += key + "_URL=postgres://app:" + token(10) + "@db" + QByteArray::number(i) + ".internal:5432/app\n";
                break;
            default:
                out += key + '=' + token(int(random.bounded(6, 40))) + '\n';
                break;
            }
        }
        out += '\n';
    }
    return out;
}

size_t heapInUse()
{
    const struct mallinfo2 info = ::mallinfo2();
    // glibc's mallinfo2 reports uordblks for bytes in use in the heap arenas and hblkhd for bytes
    // in mmapped blocks, so the sum is all allocated memory.
    return info.uordblks + info.hblkhd;
}

// Heap taken by the loaded document of a file, over the file's size.
double memoryFactor(const QString &path, qsizetype *entries = nullptr)
{
    ::malloc_trim(0);
    // The baseline is taken after malloc_trim so that freed pages from earlier work do not blur
    // the difference.
    const size_t before = heapInUse();
    // The document stays alive until the function returns, so the difference below still includes
    // it.
    const EnvDocument document = EnvParser::load(path).value();
    const size_t used = heapInUse() - before;
    if (entries)
        *entries = document.entryCount();
    // For example, a 10 MB file whose document takes 25 MB gives 2.5.
    return double(used) / double(QFileInfo(path).size());
}

// Median wall-clock seconds of a whole process, output discarded.
double medianProcessSeconds(const QString &program, const QStringList &arguments, int runs)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        // Output goes to the null device so that QProcess never buffers it and only the child's
        // own work is timed.
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        // A run that takes longer than 600 s or exits with nonzero status stops the benchmark.
        if (!process.waitForFinished(600000) || process.exitCode() != 0)
            qFatal("%s failed", qPrintable(program));
        times << double(timer.nsecsElapsed()) / 1e9;
    }
    std::sort(times.begin(), times.end());
    // With 5 runs, index 2 is the middle time after sorting.
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString dotenvScript;
    const QStringList arguments = app.arguments();
    const qsizetype scriptOption = arguments.indexOf(u"--dotenv-script"_s);
    // The script path is the argument after --dotenv-script; if the option comes last, no script
    // is taken.
    if (scriptOption >= 0 && scriptOption + 1 < arguments.size())
        dotenvScript = arguments[scriptOption + 1];

    QTemporaryDir dir;
    const QString path = dir.filePath(u".env"_s);
    if (!FileIO::writeAtomically(path, generateEnvFile(10'000'000)))
        qFatal("cannot write the benchmark file");
    // The file is read back so that the parse works on exactly the bytes on disk.
    const QByteArray bytes = FileIO::readAll(path).value();
    const double megabytes = double(bytes.size()) / 1e6;
    std::printf("file: %.2f MB generated .env\n", megabytes);

    // The first parse of the process meets a cold allocator (fresh pages); the best of several
    // is what repeated parses of a large file (the raw editor) see.
    qsizetype entryCount = 0;
    // One run only, so it captures the first parse of the process.
    const double coldSeconds = bestSeconds(1, [&] { entryCount = EnvParser::parseUtf8(bytes).value().entryCount(); });
    const double parseSeconds = bestSeconds(7, [&] { entryCount = EnvParser::parseUtf8(bytes).value().entryCount(); });
    // Unlike parseUtf8, this also reads the file and checks the UTF-8.
    const double loadSeconds = bestSeconds(5, [&] { (void)EnvParser::load(path).value(); });

    // Rendering as the workspace does: every entry materialized, one of them edited.
    const EnvDocument document = EnvParser::parseUtf8(bytes).value();
    QList<EditableEnvEntry> entries;
    // Copying every entry into editable rows is timed separately from rendering.
    const double entriesSeconds = bestSeconds(3, [&] { entries = document.entries(); });
    // Editing the middle entry makes the renderer regenerate one line and keep the rest.
    entries[entries.size() / 2].value = u"edited"_s;
    QByteArray rendered;
    const double renderSeconds = bestSeconds(7, [&] { rendered = EnvRenderer::renderUtf8(document, entries); });
    // A render of less than half the input means the output is broken, so its timing would mean
    // nothing.
    if (rendered.size() < bytes.size() / 2)
        qFatal("nothing rendered");

    const double parseMBps = megabytes / parseSeconds;
    std::printf("entries: %lld, lines: %lld\n", qlonglong(entryCount), qlonglong(bytes.count('\n')));
    std::printf("kelvane_parse_MBps %.1f (first parse of the process: %.1f)\n", parseMBps, megabytes / coldSeconds);
    std::printf("kelvane_load_MBps %.1f (read + UTF-8 check + parse)\n", megabytes / loadSeconds);
    std::printf("kelvane_entries_ms %.1f (every entry read into editable rows)\n", entriesSeconds * 1e3);
    std::printf("kelvane_render_edited_MBps %.1f (one entry edited, every other line kept)\n", megabytes / renderSeconds);

    // Ten files of 10,000 keys side by side, each lacking a tenth of the keys.
    QList<EnvDocument> compared;
    // File f skips every key whose index ends in digit f, which leaves 9,000 of the 10,000 keys.
    // Values are value-i in files 0, 3, 6 and 9, value-2i in files 1, 4 and 7, and value-3i in
    // files 2, 5 and 8.
    for (int f = 0; f < 10; ++f) {
        QByteArray text;
        for (int i = 0; i < 10000; ++i) {
            // A section comment comes before every 20th key, whether or not that key is written.
            if (i % 20 == 0)
                text += "\n# Section " + QByteArray::number(i / 20) + "\n";
            if (i % 10 != f)
                text += "KEY_" + QByteArray::number(i) + "=value-" + QByteArray::number(i * (f % 3 + 1)) + "\n";
        }
        compared.append(EnvParser::parseUtf8(text).value());
    }
    qsizetype rows = 0;
    const double compareSeconds = bestSeconds(5, [&] { rows = EnvComparison::compare(compared).size(); });
    std::printf("kelvane_compare_ms %.1f (10 files of 10,000 keys, %lld rows)\n", compareSeconds * 1e3, qlonglong(rows));

    // The document's own memory, for the realistic file and for the shortest lines there are.
    const QString tiny = dir.filePath(u"tiny.env"_s);
    const QString blank = dir.filePath(u"blank.env"_s);
    // "A=1\n" is 4 bytes, so 2,500,000 repeats make 10,000,000 bytes and 2.5 million entries. The
    // blank file is 50,000,000 newlines with no entries.
    if (!FileIO::writeAtomically(tiny, QByteArray("A=1\n").repeated(2'500'000))
        || !FileIO::writeAtomically(blank, QByteArray(50'000'000, '\n')))
        qFatal("cannot write the memory files");
    qsizetype tinyEntries = 0;
    const double realisticFactor = memoryFactor(path);
    const double tinyFactor = memoryFactor(tiny, &tinyEntries);
    const double blankFactor = memoryFactor(blank);
    std::printf("document_memory_factor %.2f x file size (10 MB realistic)\n", realisticFactor);
    std::printf("document_memory_factor %.2f x file size (10 MB of A=1 lines, %lld entries)\n", tinyFactor, qlonglong(tinyEntries));
    std::printf("document_memory_factor %.2f x file size (50 MB of blank lines)\n", blankFactor);
    std::printf("document_memory_factor_worst %.2f (goal: at most 4)\n", std::max({realisticFactor, tinyFactor, blankFactor}));
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    std::printf("peak_rss_MB %.1f\n", double(usage.ru_maxrss) / 1024.0);

    // Without a script, the run ends successfully after the figures measured so far.
    if (dotenvScript.isEmpty()) {
        std::printf("dotenv not measured (pass --dotenv-script bench/dotenv_parse.js)\n");
        return 0;
    }
    QProcess node;
    node.start(u"node"_s, {dotenvScript, path});
    if (!node.waitForFinished(600000) || node.exitCode() != 0) {
        std::fprintf(stderr, "dotenv benchmark failed: %s\n", node.readAllStandardError().constData());
        return 1;
    }
    const QList<QByteArray> words = node.readAllStandardOutput().trimmed().split(' ');
    // The node script's second space-separated output word is taken as its MB/s figure. With fewer
    // than two words, the figure is 0.
    const double dotenvMBps = words.size() >= 2 ? words[1].toDouble() : 0.0;
    std::printf("dotenv_parse_MBps %.1f (warm, best of 7)\n", dotenvMBps);
    std::printf("kelvane_parse_MBps / dotenv_parse_MBps = %.2f\n", parseMBps / dotenvMBps);

    // Whole processes, cold, side by side: kelvane-cli render against node loading dotenv and
    // parsing the same file once.
    const QString script = QFileInfo(dotenvScript).absolutePath() + u"/dotenv_once.js"_s;
    double cli = 0;
    double dotenv = 0;
    // Three rounds alternate the two programs, and each takes the median of five runs. The sums
    // are divided by 3 below to give the mean of the medians.
    for (int round = 0; round < 3; ++round) {
        cli += medianProcessSeconds(QStringLiteral(KELVANE_CLI_PATH), {u"render"_s, path}, 5);
        dotenv += medianProcessSeconds(u"node"_s, {script, path}, 5);
    }
    std::printf("process_kelvane_cli_render_ms %.1f (median)\n", cli / 3 * 1e3);
    std::printf("process_node_dotenv_parse_ms %.1f (median)\n", dotenv / 3 * 1e3);
    // Above 1 means the node process takes longer than kelvane-cli.
    std::printf("process_ratio dotenv / kelvane-cli = %.2f (goal: at least 3)\n", dotenv / cli);
    return 0;
}
