#pragma once

#include "document/EnvDocument.h"
#include "util/IoError.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

// Reads, decodes and parses a large file off the window's thread, and builds what the editor
// needs of it (the document and its rows, the digest a save compares with), so a file
// of many megabytes opens while the window keeps drawing. One load at a time: a load started
// while another runs replaces it, and the earlier one's result is dropped. A file changed by
// another program while it is read is read again. The window reaches it as AppModel.loader.
class FileLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // The name of the file being read (for the progress bar), empty while none is.
    Q_PROPERTY(QString fileName READ fileName NOTIFY loadingChanged)
    // From 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)

public:
    // Files up to this size are read on the window's thread: they take a few tens of
    // milliseconds, and the editor shows them at once, as it always has.
    static constexpr qint64 backgroundSize = qint64(4) * 1024 * 1024;
    // Whether the file at the path is large enough to be read in the background.
    static bool readsInBackground(const QString &path);

    // A file as read: the error, or its bytes, their digest and the document parsed from them.
    // Its text is rendered when the raw editor asks for it: the form does not need it, and it
    // would double what a large file costs.
    struct Loaded {
        QString path;
        std::optional<IoError> error;
        QByteArray bytes;
        QByteArray digest;
        EnvDocument document;
    };
    // A file read again to see whether it changed: its digest and its text (null when it is not
    // UTF-8 text), or nothing when it could not be read.
    struct Content {
        QByteArray digest;
        QString text;
    };

    explicit FileLoader(QObject *parent = nullptr);
    // Waits for the worker: it holds nothing but what it reads, and stops at its next step.
    ~FileLoader() override;

    bool isLoading() const { return m_loading.has_value(); }
    const std::optional<QString> &loadingPath() const { return m_loading; }
    QString fileName() const { return m_fileName; }
    double progress() const { return m_progress; }

    // Starts reading the file; `loaded` follows on this object's thread. `name` is what the
    // progress bar calls it.
    void start(const QString &path, const QString &name);
    // The user's: the load stops and `cancelled` tells it.
    Q_INVOKABLE void cancel();
    // The load's result is no longer wanted (a later load, no file) or it is in: it stops
    // silently.
    void stop();
    // Something on disk changed: the file being read is read again when it is no longer what
    // the load began reading.
    void recheck();

    // Reads the file in the background for a comparison; `done` runs on this object's thread,
    // unless a later read replaces this one. Content whose digest is `known` comes without its
    // text: a large file's is not read as a string for nothing.
    void readContent(const QString &path, std::function<void(std::optional<Content>)> done,
                     const std::optional<QByteArray> &known = std::nullopt);
    bool isReadingContent() const { return m_contentGeneration > m_contentDone; }

    // Called on the worker after each read of the file, before it is checked for a change (for
    // tests: a change from another program at a known moment).
    void setAfterRead(std::function<void(const QString &path, int attempt)> afterRead) { m_afterRead = std::move(afterRead); }

signals:
    void loadingChanged();
    void progressChanged();
    void loaded(const FileLoader::Loaded &loaded);
    void cancelled();
    // The file changed while it was read: the load begins again.
    void restarted();

private:
    struct Shared;
    void begin(const QString &path);
    void setProgress(double progress);

    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    std::optional<QString> m_loading;
    QString m_fileName;
    double m_progress = 0;
    quint64 m_generation = 0;
    quint64 m_contentGeneration = 0;
    quint64 m_contentDone = 0;
    std::function<void(const QString &, int)> m_afterRead;
};
