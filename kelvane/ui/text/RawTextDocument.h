#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QThreadPool>

class Editing;

// The raw text editor's document, kept as the file's own text. Qt's text edit stores a line
// ending as a paragraph break (CR LF and CR alike) and, asked for its text, answers LF for every
// break, a space for a non-breaking space and LF for U+2028: read that way, the first keystroke
// would rewrite the file's line endings and such characters everywhere. This object converts the
// file's text for the edit (`display`, then `mark`) and reads the edit back byte for byte
// (`fileText`): every line keeps its own ending; a line the user splits or adds takes the
// prevailing one.
//
// It also lets Qt's edit do less: Qt walks every paragraph of the document on each keystroke, so
// where the file's endings are all of one kind (nearly always) lines are grouped in paragraphs of
// `linesPerParagraph`, the breaks inside one written as U+2028 (a line break within a paragraph),
// and a line longer than `longLine` is a paragraph of its own (Qt draws a paragraph whole).
// The caret, the selection and the text the find bar searches are the same either way.
//
// A line longer than `longLine` (a certificate or a JSON value in one line) is shown shortened:
// its first `shownOfLongLine` characters and a "…" that stands for the rest, which stays here and
// goes back in `fileText`. Qt draws a line whole on every frame, so a line of a megabyte would
// cost a tenth of a second per key; `shortenedNote` says so. The "…" is told from one the user
// types or pastes by a mark in its character format (`mark`), which only Kelvane sets: deleting
// it deletes the rest of that line (undo brings it back), and text typed after it is text.
//
// A text holding U+2029 or the internal markers U+FDD0/U+FDD1 cannot be kept by the edit at all:
// it is shown, read-only, with `problem` saying why.
//
// A text of more than `partThreshold` characters is shown a part at a time: up to `partLines`
// lines (fewer when they hold more than `partCharacters` characters) from `firstLine` on. Qt
// lays a whole document out when it is placed and keeps a layout of every paragraph, which for a
// 64 MiB file is seconds of a frozen window and over a gigabyte. The rest of the text stays here,
// as it is, and `fileText` puts the part back between it. A long text is held as UTF-8 (half the
// size of a string), and with `editing` set it is read from there and handed back there as
// bytes, shared with the open document rather than copied: `displayEditingText`,
// `holdsEditingText`, and `handOver` or `fileTextLater` (which then tell `textHandedOver`).
//
// A paragraph's user state is shared with the syntax highlighter: its two low bits hold the line
// ending marked here (3: none, the prevailing one), the bits above the highlighter's state.
class RawTextDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool editable READ editable NOTIFY placed)
    // Whether a U+2028 in the edit ends one of the file's lines (lines grouped in paragraphs), or
    // is a character of the file's own (each paragraph is one line).
    Q_PROPERTY(bool grouped READ grouped NOTIFY placed)
    Q_PROPERTY(QString problem READ problem NOTIFY placed)
    Q_PROPERTY(QString shortenedNote READ shortenedNote NOTIFY placed)
    // Whether the text is shown a part at a time; the part's first line (from 0) and its number
    // of lines, and the text's.
    Q_PROPERTY(bool partial READ partial NOTIFY placed)
    Q_PROPERTY(int firstLine READ firstLine NOTIFY placed)
    Q_PROPERTY(int partLineCount READ partLineCount NOTIFY linesChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    // Which lines a long text's part holds, and why (empty for a text shown whole).
    Q_PROPERTY(QString partNote READ partNote NOTIFY linesChanged)
    // Where a long text is read from and handed back to (none: `fileTextReady` hands it over).
    Q_PROPERTY(Editing *editing READ editing WRITE setEditing NOTIFY editingChanged)

public:
    static constexpr int linesPerParagraph = 64;
    // A line longer than this is shown shortened, to this many characters and the placeholder.
    static constexpr qsizetype longLine = 2000;
    static constexpr qsizetype shownOfLongLine = 200;
    static constexpr qsizetype partThreshold = 2'000'000;
    static constexpr int partLines = 5'000;
    static constexpr qsizetype partCharacters = 500'000;

    explicit RawTextDocument(QObject *parent = nullptr);
    ~RawTextDocument() override;

    bool editable() const { return m_problem.isEmpty(); }
    bool grouped() const { return m_grouped; }
    const QString &problem() const { return m_problem; }
    // Empty when no line is shortened.
    QString shortenedNote() const;
    bool partial() const { return m_partial; }
    int firstLine() const { return int(m_firstLine); }
    int partLineCount() const { return int(m_partLines); }
    int lineCount() const { return int(m_lineCount); }
    QString partNote() const;
    Editing *editing() const;
    void setEditing(Editing *editing);

    // The text to give the edit for this file text; remembers its line endings. A long text's
    // part starts where the one shown before did (as far as the text reaches), or at `startAt`.
    Q_INVOKABLE QString display(const QString &fileText, int startAt = -1);
    // The same for a text given as UTF-8 (valid, a byte-order mark kept as U+FEFF).
    QString displayUtf8(const QByteArray &fileText, int startAt = -1);
    // The same for the raw text of `editing`.
    Q_INVOKABLE QString displayEditingText(int startAt = -1);
    // Whether the long text held here is `editing`'s raw text (what was typed here, handed over),
    // so the edit holds it already.
    Q_INVOKABLE bool holdsEditingText();
    // The part of a long text from `firstLine` on, to give the edit; what the edit held must
    // have been read back with `fileText` first.
    Q_INVOKABLE QString displayPart(int firstLine);
    // The first line of the part before and after the one shown.
    Q_INVOKABLE int previousPart() const;
    Q_INVOKABLE int nextPart() const;
    // The first line of the part that ends the text.
    Q_INVOKABLE int lastPart() const;
    // The line of the next match of `needle` (ignoring case) after the part shown (1) or before
    // it (-1), around the end or the start of the text; -1 when the rest holds none.
    Q_INVOKABLE int lineWithText(const QString &needle, int direction) const;
    // Where the edit's line `line` of the part (from 0) starts.
    Q_INVOKABLE int positionOfLine(QQuickTextDocument *document, int line) const;
    // The line of the part (from 0) that holds `position`.
    Q_INVOKABLE int lineAt(QQuickTextDocument *document, int position) const;
    // Whether `position` is on the part's first or last line.
    Q_INVOKABLE bool onFirstLine(QQuickTextDocument *document, int position) const;
    Q_INVOKABLE bool onLastLine(QQuickTextDocument *document, int position) const;
    // Once the edit holds `display`'s text: marks the lines whose ending is not the prevailing one
    // and the placeholders of shortened lines (not as an undo step).
    Q_INVOKABLE void mark(QQuickTextDocument *document) const;
    void mark(QTextDocument *text) const;
    // What the edit holds, as the file's text (with the rest of a long text around it).
    Q_INVOKABLE QString fileText(QQuickTextDocument *document);
    QString fileText(const QTextDocument *text);
    // The same, in `fileTextReady`: a long text is put together off the window's thread (a
    // copy of 128 MB is a frozen tenth of a second per pause in typing). A later call, a
    // `fileText` or a new text drops what is still being put together. While `editing` is busy
    // with the text handed over before (Editing::isBusyWithText), it waits: one more copy at a
    // time is tens of megabytes.
    Q_INVOKABLE void fileTextLater(QQuickTextDocument *document);
    void fileTextLater(const QTextDocument *text);
    // What the edit holds, handed over now: a long text to `editing` (then `textHandedOver`), any
    // other in `fileTextReady`.
    Q_INVOKABLE void handOver(QQuickTextDocument *document);
    void handOver(const QTextDocument *text);
    // Whether a `fileTextLater` has not handed its text over yet, and whether it waits for
    // `editing` to be done with the text handed over before.
    Q_INVOKABLE bool puttingTogether() const { return m_assembly != 0; }
    bool waitsForEditing() const { return m_assembly != 0 && m_waiting; }

    // The parts of a paragraph's user state (-1: nothing set, neither part).
    static constexpr int noEnding = 3;
    static constexpr int endingOf(int userState) { return userState < 0 || (userState & 3) == noEnding ? -1 : userState & 3; }
    static constexpr int highlightOf(int userState) { return userState < 0 ? 0 : userState >> 2; }
    static constexpr int withEnding(int userState, int ending)
    {
        return (userState < 0 ? 0 : userState & ~3) | (ending < 0 ? noEnding : ending);
    }
    static constexpr int withHighlight(int userState, int highlight)
    {
        return (highlight << 2) | (userState < 0 ? noEnding : userState & 3);
    }

signals:
    void placed();
    void linesChanged();
    void fileTextReady(const QString &text);
    // A long text was handed to `editing` as bytes.
    void textHandedOver();
    void editingChanged();
    // `editing`'s raw text may read differently.
    void editingTextChanged();

private:
    enum Ending { LF = 0, CRLF = 1, CR = 2 };
    static QString endingText(int ending);
    // The edit's text for these lines of the file.
    QString convert(QStringView fileText);
    // Shows a long text a part at a time.
    QString displayLong(const QByteArray &fileText, int startAt);
    // The long text with the part replaced by `shown`, which is `lines` lines long.
    void spliceShown(const QByteArray &shown, qsizetype lines);
    // What the edit holds, as the file's text of the lines shown.
    QString shownFileText(const QTextDocument *text) const;
    // Where the part from `start` ends (the ending of its last line, or the text's end), and
    // its number of lines.
    std::pair<qsizetype, qsizetype> partFrom(qsizetype start) const;
    // The part's new text, `length` bytes, is in the whole, `lines` lines long.
    void partChanged(qsizetype length, qsizetype lines);
    // Where the first (`forward`) or last match of `needle`, ignoring case, in bytes [from, to)
    // of the long text starts, or -1.
    qsizetype find(const QString &needle, qsizetype from, qsizetype to, bool forward) const;
    // Where line `line` of the whole text starts.
    qsizetype offsetOfLine(qsizetype line) const;

    int m_prevailing = LF;
    bool m_grouped = false;
    // Line number and ending of every line whose ending is not the prevailing one (none: the
    // endings are all of one kind).
    QList<std::pair<qsizetype, int>> m_otherEndings;
    QString m_problem;
    // The rest of each shortened line, and where its placeholder is in `display`'s text.
    QStringList m_tails;
    QList<qsizetype> m_placeholders;
    // A long text whole (UTF-8), the part of it shown ([m_partStart, m_partEnd) in bytes, the
    // ending of its last line outside), and the numbers of its lines.
    bool m_partial = false;
    QByteArray m_whole;
    qsizetype m_partStart = 0;
    qsizetype m_partEnd = 0;
    qsizetype m_firstLine = 0;
    qsizetype m_partLines = 1;
    qsizetype m_lineCount = 1;
    // A `fileTextLater` waiting for `editing`: goes on once it is free, unless the text changed
    // meanwhile.
    void textSettled();
    // The `fileTextLater` under way (0: none), the edit it waits for, and where it is put together.
    quint64 m_assembly = 0;
    QPointer<const QTextDocument> m_waiting;
    quint64 m_assemblies = 0;
    QPointer<Editing> m_editing;
    QThreadPool m_pool;
};
