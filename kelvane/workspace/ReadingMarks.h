#pragma once

#include "document/EnvDocument.h"
#include "document/EnvReaders.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>

// The open file's keys that the project's chosen readers read differently: a mark for each, its
// detail in words (who reads what, and why), and the rewriting of the key's line so that every
// chosen reader reads the value the user means. Worked out again after each edit and when the
// chosen readers change: at once for a small file, in the background for a large one (`busy`
// meanwhile, a later run winning); a very large one is not marked. Values show as the form shows them: masked under Hide Values,
// a private key never. The window reads it as AppModel.readingMarks.
class ReadingMarks : public QObject
{
    Q_OBJECT
    // How many keys carry a mark.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The marks are being worked out in the background.
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The raw text's lines (from 0) that carry a mark: every line of a marked entry.
    Q_PROPERTY(QList<int> lines READ lines NOTIFY changed)
    // Why a chosen reader refuses the whole file, or "".
    Q_PROPERTY(QString fileProblem READ fileProblem NOTIFY changed)

public:
    // From this many entries on, the marks are worked out off the window's thread.
    static constexpr qsizetype backgroundEntries = 10000;
    // And once no edit came for this long (milliseconds).
    static constexpr int quietTime = 300;
    // A file of more bytes than this is not marked: each reader's reading of it would cost many
    // times its size in memory, and seconds of the processor at each pause in the typing.
    static constexpr qsizetype largestText = 4 * 1024 * 1024;

    // What the part needs of the workspace.
    struct Workspace {
        std::function<bool()> hasOpenFile;
        // A text typed is being parsed in the background (the document follows it when done).
        std::function<bool()> isParsing;
        // The open document as the editor holds it (a copy shares its rows).
        std::function<EnvDocument()> document;
        // The open file is a keys file (every value in it a private key).
        std::function<bool()> isKeysFile;
        std::function<QList<EnvReaders::Reader>()> readers;
        std::function<bool()> hideValues;
        // The open file's text replaced as one undoable edit; false when it took none.
        std::function<bool(const QByteArray &text)> replaceText;
    };
    explicit ReadingMarks(Workspace workspace, QObject *parent = nullptr);
    ~ReadingMarks() override;

    int count() const { return int(m_marks.size()); }
    bool busy() const { return m_running > 0 || m_quiet.isActive(); }
    QList<int> lines() const { return m_lines; }
    QString fileProblem() const;

    // The card's one-line mark for the key: "python-dotenv reads this differently"; empty when
    // the chosen readers agree on it.
    QString markFor(const QString &key) const;
    // Who reads what and why, one reader group a line.
    Q_INVOKABLE QString detailFor(const QString &key) const;
    // "Mean `pass#123`", one for each reading that has a spelling every chosen reader reads so.
    Q_INVOKABLE QStringList choicesFor(const QString &key) const;
    // Which readers cannot agree on a reading of the key and why; empty when each can be written.
    Q_INVOKABLE QString cannotAgreeFor(const QString &key) const;
    // The key's line rewritten so that every chosen reader reads the choice's value, as one edit
    // the form's undo takes back; false when nothing was rewritten.
    Q_INVOKABLE bool mean(const QString &key, int choice);
    Q_INVOKABLE QString detailAtLine(int line) const;
    // The next marked line after `line` (before it, backwards), wrapping around; -1 when none.
    Q_INVOKABLE int nextLine(int line, bool forward) const;

    // The open document or the chosen readers changed: the marks are worked out again (for a
    // large file once the window's thread is free, in the background).
    void update();
    // Another file is open: the marks of the one before go at once.
    void fileChanged();
    // Hide Values was switched: what the details show changed.
    void maskingChanged();

signals:
    void changed();
    // Marks were set or cleared for these keys (the form's rows show them).
    void marksChanged();

private:
    struct Mark {
        EnvReaders::Difference difference;
        qsizetype lastLine = 0;
        bool privateKey = false;
        // Each group's reading, and whether a spelling writes it for every chosen reader.
        QList<EnvReaders::Spelling> spellings;
    };
    struct Result {
        QString fileProblem;
        QList<Mark> marks;
    };
    static Result compute(const EnvDocument &document, const QList<EnvReaders::Reader> &readers, bool keysFile);
    void run();
    void runInBackground();
    void apply(Result result);
    // Tells `changed` when `busy` is not what was told last.
    void tellBusy();
    static bool sameMarks(const QList<Mark> &a, const QList<Mark> &b);
    const Mark *markOf(const QString &key) const;
    QString shown(const Mark &mark, const QString &value) const;
    QString shownWhy(const QString &why) const;

    Workspace m_workspace;
    QList<Mark> m_marks;
    QHash<QString, qsizetype> m_byKey;
    QList<int> m_lines;
    QHash<int, qsizetype> m_byLine;
    QString m_fileProblem;
    QList<EnvReaders::Reader> m_readers; // those the marks were worked out for
    int m_running = 0;
    quint64 m_generation = 0;
    bool m_updateDue = false;
    bool m_runAgain = false;
    bool m_toldBusy = false;
    QTimer m_quiet;
    // Last: waits for the runs, which hand their results to this object.
    QThreadPool m_pool;
};
