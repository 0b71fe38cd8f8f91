// make bench: the real window offscreen (software backend). From selecting a file to the raw text
// editor's first frame, and from one keystroke (at the end and in the middle of the text) to the
// frame after it, for files of 100 KB, 1 MB and 10 MB; the same for the form with 1,000, 10,000
// and 100,000 entries, with frames while scrolling it and the memory the open file costs; a file
// with one line of 1 MB (a certificate or a JSON value) in both editors; the peak memory of
// opening the largest file Kelvane opens (64 MiB), and of saving an edit in it, against its size;
// frames while scrolling a sidebar of 3,000 expanded folders; turning Hide Values on and off in the
// 100,000-entry form and typing while it is on; and ten files of 10,000 keys each
// compared side by side: from switching to the comparison to its first frame, a comparison again,
// and frames while scrolling it.
#include "skills/SkillsInstallController.h"
#include "ui/sidebar/SidebarModel.h"
#include "util/FileIO.h"
#include "workspace/AppModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

Q_IMPORT_QML_PLUGIN(Kelvane_UiPlugin)

namespace {

QByteArray envText(qsizetype bytes)
{
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i)
        out += "KEY_" + QByteArray::number(i) + "=value number " + QByteArray::number(i * 7919) + " # note\n";
    return out;
}

// A file of `entries` entries in titled sections of 20, with a few duplicate keys and values and
// some encrypted values.
QByteArray formText(int entries)
{
    QByteArray out;
    for (int i = 0; i < entries; ++i) {
        if (i % 20 == 0)
            out += (i ? "\n" : "") + QByteArray("# Section ") + QByteArray::number(i / 20) + "\n# What these settings are for\n";
        const QByteArray key = i % 200 == 7 ? QByteArray("DUPLICATE_KEY") : "KEY_" + QByteArray::number(i);
        const QByteArray value = i % 50 == 3   ? QByteArray("shared value")
                                 : i % 97 == 5 ? "\"encrypted:BDb7" + QByteArray::number(i * 7919).toBase64() + "Qx9vT2lLw==\""
                                               : "value-" + QByteArray::number(i * 31);
        out += key + '=' + value + '\n';
    }
    return out;
}

// One line of `bytes` base64 characters between two short entries.
QByteArray longLineText(qsizetype bytes)
{
    QByteArray value(bytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes; ++i)
        value[i] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7 + i / 64) % 64];
    return "FIRST=1\nCERT=" + value + "\nLAST=2\n";
}

// A figure of /proc/self/status in megabytes: "VmRSS:" now, "VmHWM:" the peak since the last
// reset (resetPeakRss).
double statusMB(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}
void resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The heap in use (allocated and not freed), in megabytes.
double heapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Milliseconds until the window has shown a frame after `work`.
double msToFrame(QQuickWindow *window, const std::function<void()> &work)
{
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    work();
    window->requestUpdate();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(connection);
    return ms;
}

struct Figures {
    double median;
    double worst;
};

Figures summarize(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.last()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("project"));
    const QList<std::pair<QString, qsizetype>> sizes = {{QStringLiteral(".env.100k"), 100'000},
                                                        {QStringLiteral(".env.1m"), 1'000'000},
                                                        {QStringLiteral(".env.10m"), 10'000'000}};
    QDir().mkpath(project);
    FileIO::writeAtomically(project + QStringLiteral("/.env.small"), "A=1\n");
    for (const auto &[name, bytes] : sizes)
        FileIO::writeAtomically(project + u'/' + name, envText(bytes));
    for (const int entries : {1000, 10000, 100000})
        FileIO::writeAtomically(project + QStringLiteral("/.env.form") + QString::number(entries), formText(entries));
    FileIO::writeAtomically(project + QStringLiteral("/.env.longline"), longLineText(1'000'000));
    // The largest file Kelvane opens: 64 MiB of ordinary entries.
    QByteArray largest = envText(64 * 1024 * 1024 - 100);
    largest.truncate(largest.lastIndexOf('\n', 64 * 1024 * 1024 - 200) + 1);
    largest += QByteArray(64 * 1024 * 1024 - largest.size() - 1, '#') + '\n';
    FileIO::writeAtomically(project + QStringLiteral("/.env.64mib"), largest);
    // A project of ten files of 10,000 keys, each lacking some keys and holding other values.
    const QString compared = dir.filePath(QStringLiteral("compared"));
    QDir().mkpath(compared);
    for (int f = 0; f < 10; ++f) {
        QByteArray text;
        for (const QByteArray &line : formText(10000).split('\n')) {
            if (line.startsWith("KEY_") && line.mid(4, line.indexOf('=') - 4).toInt() % 10 == f)
                continue; // each file lacks a tenth of the keys
            text += line + (line.contains('=') && f % 3 == 0 ? QByteArray("x") : QByteArray()) + '\n';
        }
        FileIO::writeAtomically(compared + (f == 0 ? QStringLiteral("/.env") : QStringLiteral("/.env.%1").arg(f)), text);
    }
    // A second project: 3,000 folders, each with a file.
    const QString tree = dir.filePath(QStringLiteral("tree"));
    for (int a = 0; a < 30; ++a) {
        for (int b = 0; b < 99; ++b) {
            const QString folder = tree + QStringLiteral("/area%1/part%2").arg(a).arg(b);
            QDir().mkpath(folder);
            FileIO::writeAtomically(folder + QStringLiteral("/.env"), "A=1\n");
        }
    }

    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    NoUsageEvents events;
    AppModel model({&settings, nullptr, &events, dir.filePath(QStringLiteral("cache"))});
    SkillsInstallController controller(&events, home.path());
    model.addProject(project);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("appModel"), QVariant::fromValue(&model)},
                                 {QStringLiteral("installController"), QVariant::fromValue(&controller)},
                                 {QStringLiteral("launchArguments"), QStringList()}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kelvane/Ui/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        qFatal("no window");
    QObject *state = window->property("viewState").value<QObject *>();
    QObject *editorMode = state->property("editor").value<QObject *>();
    editorMode->setProperty("mode", 1); // text
    if (!QTest::qWaitForWindowExposed(window))
        qFatal("the window was never shown");
    auto *editor = window->findChild<QQuickItem *>(QStringLiteral("rawTextEditor"));

    model.selectFile(project + QStringLiteral("/.env.small"));
    // The model's own share, with the form (not the raw text) shown.
    editorMode->setProperty("mode", 0);
    for (const auto &[name, bytes] : sizes) {
        QElapsedTimer timer;
        timer.start();
        model.selectFile(project + u'/' + name);
        std::printf("model_only %-10s select_ms %.0f\n", qPrintable(name), double(timer.nsecsElapsed()) / 1e6);
        model.selectFile(project + QStringLiteral("/.env.small"));
    }
    editorMode->setProperty("mode", 1);
    QTest::qWait(50);
    for (const auto &[name, bytes] : sizes) {
        const QString file = project + u'/' + name;
        QElapsedTimer modelTimer;
        double modelMs = 0;
        QElapsedTimer shownTimer;
        shownTimer.start();
        const double open = msToFrame(window, [&] {
            modelTimer.start();
            model.selectFile(file);
            modelMs = double(modelTimer.nsecsElapsed()) / 1e6;
        });
        // A large text is laid out after a first frame that shows the busy indicator.
        while (editor->property("length").toInt() < bytes / 2)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double textMs = double(shownTimer.nsecsElapsed()) / 1e6; // laid out (a frame follows)
        // Settle, then type.
        QTest::qWait(50);
        editor->forceActiveFocus();
        QList<double> atEnd;
        QList<double> inMiddle;
        for (const bool middle : {false, true}) {
            const int length = editor->property("length").toInt();
            editor->setProperty("cursorPosition", middle ? length / 2 : length);
            for (int i = 0; i < 50; ++i) {
                (middle ? inMiddle : atEnd) << msToFrame(window, [&] { QTest::keyClick(window, Qt::Key_X); });
            }
        }
        const Figures end = summarize(atEnd);
        const Figures mid = summarize(inMiddle);
        std::printf("window_text %-10s first_frame_ms %.0f (model %.0f), text_shown_ms %.0f  keystroke_ms end median %.1f "
                    "worst %.1f, middle median %.1f worst %.1f\n",
                    qPrintable(name), open, modelMs, textMs, end.median, end.worst, mid.median, mid.worst);
        QTest::qWait(400); // the autosave of the typing, before the next file
    }

    // The form.
    editorMode->setProperty("mode", 0);
    model.selectFile(project + QStringLiteral("/.env.small"));
    QTest::qWait(50);
    auto *form = window->findChild<QQuickItem *>(QStringLiteral("formMode"));
    auto *formList = form->property("list").value<QQuickItem *>();
    for (const int entries : {1000, 10000, 100000}) {
        const QString file = project + QStringLiteral("/.env.form") + QString::number(entries);
        const double before = heapMB();
        const double open = msToFrame(window, [&] { model.selectFile(file); });
        const double memory = heapMB() - before;
        QTest::qWait(50);
        // A value field of a card in view: the third item is the first section's second card.
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(formList, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, 3));
        auto *field = card->property("valueField").value<QQuickItem *>()->property("input").value<QQuickItem *>();
        field->forceActiveFocus();
        QList<double> keys;
        for (int i = 0; i < 100; ++i)
            keys << msToFrame(window, [&] { QTest::keyClick(window, Qt::Key_X); });
        const Figures key = summarize(keys);
        QTest::qWait(400); // the autosave of the typing
        // Scrolling: every step of the first 60,000 pixels, then jumps to the middle and the end.
        QList<double> frames;
        // From the first step: the list is at the top already, and a frame that changes nothing
        // is not drawn (the measure would wait for the caret's next blink).
        for (double y = 150; y < 60000 && y < formList->property("contentHeight").toDouble(); y += 150)
            frames << msToFrame(window, [&] { formList->setProperty("contentY", y); });
        for (const double part : {0.5, 1.0})
            frames << msToFrame(window, [&] {
                QMetaObject::invokeMethod(formList, "positionViewAtIndex",
                                          Q_ARG(int, int(formList->property("count").toInt() * part) - 1),
                                          Q_ARG(int, 1 /* ListView.Beginning */));
            });
        const QList<double> jumps = frames.mid(frames.size() - 2);
        frames.resize(frames.size() - 2);
        const Figures scroll = summarize(frames);
        const auto slow = std::count_if(frames.cbegin(), frames.cend(), [](double ms) { return ms > 16; });
        if (entries == 100000) {
            // Hide Values on and off, and typing while values are hidden.
            const double hideOn = msToFrame(window, [&] { model.masking()->setHideValues(true); });
            field->forceActiveFocus();
            QList<double> hiddenKeys;
            for (int i = 0; i < 50; ++i)
                hiddenKeys << msToFrame(window, [&] { QTest::keyClick(window, Qt::Key_Y); });
            const double hideOff = msToFrame(window, [&] { model.masking()->setHideValues(false); });
            const Figures hiddenKey = summarize(hiddenKeys);
            std::printf("window_hide_values entries %d on_ms %.1f off_ms %.1f keystroke_ms while hidden median %.1f worst %.1f\n",
                        entries, hideOn, hideOff, hiddenKey.median, hiddenKey.worst);
            QTest::qWait(400);
        }
        std::printf("window_form entries %-6d first_frame_ms %.0f  keystroke_ms median %.1f worst %.1f  scroll_frame_ms median %.1f "
                    "worst %.1f, %lld of %lld over 16; jump to the middle %.0f, to the end %.0f  heap_MB %.1f\n",
                    entries, open, key.median, key.worst, scroll.median, scroll.worst, qlonglong(slow), qlonglong(frames.size()),
                    jumps[0], jumps[1], memory);
    }

    // One line of 1 MB: opened in each editor, and typed into elsewhere in the file.
    for (const int mode : {0, 1}) {
        editorMode->setProperty("mode", mode);
        model.selectFile(project + QStringLiteral("/.env.small"));
        QTest::qWait(50);
        const QString file = project + QStringLiteral("/.env.longline");
        QElapsedTimer shown;
        shown.start();
        const double open = msToFrame(window, [&] { model.selectFile(file); });
        if (mode == 1) { // the text placed (the long line shown shortened)
            while (editor->property("length").toInt() < 20)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double ready = double(shown.nsecsElapsed()) / 1e6;
        QTest::qWait(50);
        QQuickItem *field = editor;
        if (mode == 0) {
            // FIRST's value, beside the long one.
            for (int index = 0; index < 4; ++index) {
                QQuickItem *card = nullptr;
                QMetaObject::invokeMethod(formList, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, index));
                if (card && card->property("key").toString() == QStringLiteral("FIRST"))
                    field = card->property("valueField").value<QQuickItem *>()->property("input").value<QQuickItem *>();
            }
        } else {
            editor->setProperty("cursorPosition", 3); // in FIRST's value
        }
        field->forceActiveFocus();
        QList<double> keys;
        for (int i = 0; i < 50; ++i)
            keys << msToFrame(window, [&] { QTest::keyClick(window, Qt::Key_X); });
        const Figures key = summarize(keys);
        QString after;
        if (mode == 1) { // and in the line after it
            editor->setProperty("cursorPosition", editor->property("length").toInt() - 2);
            QList<double> later;
            for (int i = 0; i < 50; ++i)
                later << msToFrame(window, [&] { QTest::keyClick(window, Qt::Key_X); });
            const Figures below = summarize(later);
            after = QStringLiteral(" (line before it); line after it median %1 worst %2")
                            .arg(below.median, 0, 'f', 1)
                            .arg(below.worst, 0, 'f', 1);
        }
        std::printf("window_long_line %-5s first_frame_ms %.0f shown_ms %.0f keystroke_ms median %.1f worst %.1f%s\n",
                    mode == 0 ? "form" : "text", open, ready, key.median, key.worst, qPrintable(after));
        QTest::qWait(400);
    }

    // The largest file Kelvane opens, in the form: the window's peak memory against its size.
    editorMode->setProperty("mode", 0);
    model.selectFile(project + QStringLiteral("/.env.small"));
    QTest::qWait(50);
    const double baseline = statusMB("VmRSS:");
    resetPeakRss();
    QElapsedTimer loading;
    loading.start();
    const double openLargest = msToFrame(window, [&] { model.selectFile(project + QStringLiteral("/.env.64mib")); });
    // A large file is read in the background after a first frame with its progress: its rows come later.
    while (model.entries().size() < 1000 && loading.elapsed() < 60000)
        QTest::qWait(5);
    const double loadedLargest = double(loading.nsecsElapsed()) / 1e6;
    if (model.entries().isEmpty())
        qFatal("the largest file was not loaded within 60 s");
    const double peak = statusMB("VmHWM:") - baseline;
    // Then one value edited and autosaved.
    const QString largestPath = project + QStringLiteral("/.env.64mib");
    const qint64 sizeBefore = QFileInfo(largestPath).size();
    model.editing()->updateValue(model.entries().idAt(0), QStringLiteral("edited"));
    QElapsedTimer saving;
    saving.start();
    while (QFileInfo(largestPath).size() == sizeBefore && saving.elapsed() < 30000)
        QTest::qWait(20);
    QTest::qWait(200);
    const double peakSaved = statusMB("VmHWM:") - baseline;
    std::printf("window_largest_file 64MiB first_frame_ms %.0f loaded_ms %.0f peak_MB %.0f (%.1fx the file); with one edit saved "
                "peak_MB %.0f (%.1fx), saved in %lld ms\n",
                openLargest, loadedLargest, peak, peak / 64.0, peakSaved, peakSaved / 64.0, saving.elapsed());
    model.selectFile(project + QStringLiteral("/.env.small"));

    // Ten files side by side.
    model.addProject(compared);
    model.selectFile(compared + QStringLiteral("/.env"));
    QTest::qWait(50);
    auto *compareView = window->findChild<QQuickItem *>(QStringLiteral("compareMode"));
    QObject *comparison = compareView->property("model").value<QObject *>();
    const double compareShown = msToFrame(window, [&] { editorMode->setProperty("mode", 2); });
    QTest::qWait(50);
    QElapsedTimer again;
    again.start();
    QMetaObject::invokeMethod(comparison, "refresh");
    const double compareAgain = double(again.nsecsElapsed()) / 1e6;
    auto *compareList = compareView->property("list").value<QQuickItem *>();
    QList<double> compareFrames;
    for (double y = 150; y < 60000 && y < compareList->property("contentHeight").toDouble(); y += 150)
        compareFrames << msToFrame(window, [&] { compareList->setProperty("contentY", y); });
    const Figures compareScroll = summarize(compareFrames);
    std::printf("window_compare files 10 keys %d first_frame_ms %.0f compared_again_ms %.0f scroll_frame_ms median %.1f worst %.1f, "
                "%lld of %lld over 16\n",
                comparison->property("keyCount").toInt(), compareShown, compareAgain, compareScroll.median, compareScroll.worst,
                qlonglong(std::count_if(compareFrames.cbegin(), compareFrames.cend(), [](double ms) { return ms > 16; })),
                qlonglong(compareFrames.size()));
    editorMode->setProperty("mode", 0);

    // The sidebar: every folder expanded, then scrolled from top to bottom.
    model.addProject(tree);
    auto *sidebar = state->property("sidebar").value<SidebarModel *>();
    QStringList keys;
    for (int a = 0; a < 30; ++a)
        keys << SidebarModel::directoryKey(tree, QStringLiteral("area%1").arg(a));
    const double expand = msToFrame(window, [&] { sidebar->setExpandedDirectoryKeys(keys); });
    auto *list = window->findChild<QQuickItem *>(QStringLiteral("projectList"));
    QList<double> frames;
    const double height = list->property("contentHeight").toDouble();
    for (double y = 120; y < height; y += 120) // from the first step that moves the list
        frames << msToFrame(window, [&] { list->setProperty("contentY", y); });
    const Figures scroll = summarize(frames);
    std::printf("window_sidebar rows %d expand_all_ms %.0f scroll_frame_ms median %.1f worst %.1f (%lld frames)\n",
                sidebar->rowCount(), expand, scroll.median, scroll.worst, qlonglong(frames.size()));
    return 0;
}
