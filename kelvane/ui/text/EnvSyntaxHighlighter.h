#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QtQml/qqmlregistration.h>

// Colours the raw text the way Kelvane's parser reads it: comments (whole lines and after a
// value), keys with their "export", quoted values, dotenvx ciphertexts, and lines that are neither
// blank, a comment nor an entry ("MY-KEY=1", "=1", "just text": the file keeps them, but they set
// nothing). The colours are laid over the document's own formats, so the italic placeholder of a
// shortened line stays italic.
//
// A quoted value that does not close on its line goes on to its closing quote, as the parser reads
// it: the line's state (which quote is open) passes to the next, in the paragraph's user state
// next to RawTextDocument's line ending mark. Within a paragraph, U+2028 separates lines.
//
// Only the paragraphs near the view are coloured: formats make Qt's layout of a text several
// times slower, and a text of megabytes is laid out whole when it is placed. The others are read
// for the state they pass on (one hand-written scan a line, no regular expression) and coloured
// once the view comes near them; a paragraph once coloured stays so. Without a view (no
// `viewHeight`) every paragraph is coloured.
class EnvSyntaxHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
    QML_ELEMENT
    // A text edit's `textDocument` (a QQuickTextDocument; typed loosely, as QML's tools do not
    // describe that type). Set it while the edit is empty: the text placed after is coloured as
    // it is laid out, with no second layout.
    Q_PROPERTY(QObject *textDocument READ quickDocument WRITE setQuickDocument NOTIFY textDocumentChanged)
    // Whether a U+2028 ends a line (RawTextDocument::grouped) or is a character of the line. Set it
    // before the text it applies to is placed.
    Q_PROPERTY(bool separatorsEndLines READ separatorsEndLines WRITE setSeparatorsEndLines NOTIFY separatorsEndLinesChanged)
    // The document's y at the view's top (the text's vertical scroll less the edit's top padding),
    // and the view's height.
    Q_PROPERTY(qreal documentY READ documentY WRITE setDocumentY NOTIFY viewChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
    // True while paragraphs are coloured again outside an edit: the document then says its
    // contents changed (the text edit its text), though not a character did.
    Q_PROPERTY(bool coloring READ isColoring NOTIFY coloringChanged)
    // The colours (typed loosely too: QML's tools do not describe QColor to this module).
    Q_PROPERTY(QVariant commentColor READ commentColor WRITE setCommentColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant keyColor READ keyColor WRITE setKeyColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant valueColor READ valueColor WRITE setValueColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant encryptedColor READ encryptedColor WRITE setEncryptedColor NOTIFY colorsChanged)
    Q_PROPERTY(QVariant problemColor READ problemColor WRITE setProblemColor NOTIFY colorsChanged)

public:
    enum class Kind : quint8 { Comment, Export, Key, Value, Encrypted, Problem };
    Q_ENUM(Kind)
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        Kind kind = Kind::Comment;
        friend bool operator==(const Span &, const Span &) = default;
    };
    // What a line leaves open for the next one: nothing (0), or a quoted value that goes on.
    static constexpr int closed = 0;

    explicit EnvSyntaxHighlighter(QObject *parent = nullptr);
    ~EnvSyntaxHighlighter() override;

    // The coloured parts of one line (without its line ending), in order; `state` is what the line
    // before left open, and becomes what this one leaves open.
    static void classify(QStringView line, int &state, QList<Span> &spans);
    static QList<Span> classify(QStringView line, int &state);

    QObject *quickDocument() const { return m_quickDocument; }
    void setQuickDocument(QObject *document);
    // The document coloured (what the property's text edit holds).
    void setTextDocument(QTextDocument *document);
    bool separatorsEndLines() const { return m_separatorsEndLines; }
    void setSeparatorsEndLines(bool separatorsEndLines);
    qreal documentY() const { return m_documentY; }
    void setDocumentY(qreal y);
    qreal viewHeight() const { return m_viewHeight; }
    void setViewHeight(qreal height);
    bool isColoring() const { return m_coloring; }

    QVariant commentColor() const { return m_colors[int(Kind::Comment)]; }
    void setCommentColor(const QVariant &color) { setColor(Kind::Comment, color.value<QColor>()); }
    QVariant keyColor() const { return m_colors[int(Kind::Key)]; }
    void setKeyColor(const QVariant &color) { setColor(Kind::Key, color.value<QColor>()); }
    QVariant valueColor() const { return m_colors[int(Kind::Value)]; }
    void setValueColor(const QVariant &color) { setColor(Kind::Value, color.value<QColor>()); }
    QVariant encryptedColor() const { return m_colors[int(Kind::Encrypted)]; }
    void setEncryptedColor(const QVariant &color) { setColor(Kind::Encrypted, color.value<QColor>()); }
    QVariant problemColor() const { return m_colors[int(Kind::Problem)]; }
    void setProblemColor(const QVariant &color) { setColor(Kind::Problem, color.value<QColor>()); }

signals:
    void textDocumentChanged();
    void separatorsEndLinesChanged();
    void viewChanged();
    void coloringChanged();
    void colorsChanged();

protected:
    void highlightBlock(const QString &text) override;

private:
    static constexpr int kindCount = int(Kind::Problem) + 1;
    void setColor(Kind kind, const QColor &color);
    // Colours the paragraphs near the view that are not coloured yet.
    void colorView();
    void colorViewLater();
    // Runs `recolor` (which colours paragraphs again outside an edit) as `coloring`.
    template <typename Recolor>
    void asColoring(Recolor recolor);

    QPointer<QQuickTextDocument> m_quickDocument;
    QList<QMetaObject::Connection> m_connections;
    QColor m_colors[kindCount];
    QTextCharFormat m_formats[kindCount];
    QList<Span> m_spans;
    bool m_separatorsEndLines = true;
    qreal m_documentY = 0;
    qreal m_viewHeight = 0;
    bool m_viewGiven = false;
    bool m_colorViewQueued = false;
    bool m_coloring = false;
    // The document positions near the view, as last found: a new paragraph there (typed, or
    // placed) is coloured at once. At first: the start of a text, about two views of it.
    int m_nearStart = 0;
    int m_nearEnd = 20000;
    bool m_recolorQueued = false;
    // While an edit is being coloured, where it ends (past what it inserted or removed): the text
    // edit redraws the paragraphs an edit touched by itself, and the ones after only when told.
    bool m_inEdit = false;
    int m_editEnd = 0;
};
