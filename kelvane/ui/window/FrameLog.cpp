#include "FrameLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

class FrameLogger : public QObject
{
public:
    explicit FrameLogger(std::FILE *out) : QObject(qApp), m_out(out)
    {
        std::fprintf(m_out, "%.1f start\n", monotonicMs());
        std::fflush(m_out);
    }

protected:
    // The main window is the first one shown: attached when its first frame is asked for.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_window) {
            if (auto *window = qobject_cast<QQuickWindow *>(watched)) {
                m_window = window;
                connect(
                        window, &QQuickWindow::frameSwapped, this, [this] { frameSwapped(); }, Qt::DirectConnection);
                qApp->removeEventFilter(this);
            }
        }
        return false;
    }

private:
    // Looked for again when another file is selected, or (items made while a file loads) at
    // most every 16 ms: a search of the whole tree on every frame would slow the frames down.
    QQuickItem *item(QPointer<QQuickItem> &cached, const QString &name, bool search)
    {
        if (!cached && search)
            cached = m_window->findChild<QQuickItem *>(name);
        return cached;
    }

    void frameSwapped()
    {
        const double ms = monotonicMs();
        // The window's items may only be read on its thread (the software backend draws there).
        if (QThread::currentThread() != m_window->thread()) {
            std::fprintf(m_out, "%.1f frame\n", ms);
            std::fflush(m_out);
            return;
        }
        const auto *model = m_window->property("appModel").value<QObject *>();
        const QString file = model ? model->property("selectedFileID").toString() : QString();
        const bool search = file != m_file || ms - m_searched >= 16;
        m_file = file;
        if (search)
            m_searched = ms;
        QQuickItem *form = item(m_form, u"formMode"_s, search);
        QQuickItem *text = item(m_text, u"rawTextEditor"_s, search);
        QQuickItem *progress = item(m_progress, u"loadingProgress"_s, search);
        QObject *list = form && form->isVisible() ? form->property("list").value<QObject *>() : nullptr;
        const int rows = list ? list->property("count").toInt() : -1;
        const int length = text && text->isVisible() ? text->property("length").toInt() : -1;
        std::fprintf(m_out, "%.1f frame width=%d form=%d text=%d progress=%d file=%s\n", ms, m_window->width(), rows, length,
                     progress && progress->isVisible() ? 1 : 0, file.toUtf8().constData());
        std::fflush(m_out);
    }

    std::FILE *m_out;
    QPointer<QQuickWindow> m_window;
    QString m_file = u"-"_s; // none yet: the first frame looks for the items
    double m_searched = 0;
    QPointer<QQuickItem> m_form;
    QPointer<QQuickItem> m_text;
    QPointer<QQuickItem> m_progress;
};

} // namespace

void FrameLog::install()
{
    const QByteArray path = qgetenv("KELVANE_FRAME_LOG");
    if (path.isEmpty())
        return;
    std::FILE *out = std::fopen(path.constData(), "ae");
    if (!out) {
        std::fprintf(stderr, "kelvane: cannot write the frame log %s\n", path.constData());
        return;
    }
    qApp->installEventFilter(new FrameLogger(out));
}
