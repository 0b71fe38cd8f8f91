#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextBlock;
class QTextDocument;

// The numbers of the file's lines in view beside the raw text, one row each: the number, where
// its line's baseline is in the view, and whether the caret is on it. Only the lines in view are
// rows: the first paragraph in view is found by halving (the layout knows where each paragraph
// is), and the number of its first line comes from a count of the lines above, kept until an edit
// above the view changes it. A text of 200,000 lines costs no more per frame than one of twenty.
//
// A file line is a line of the layout when U+2028 ends lines (RawTextDocument::grouped), else a
// paragraph: a line that goes on after a U+2028 of the file's own gets no number.
class LineNumbers : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A text edit's `textDocument` (a QQuickTextDocument; typed loosely, as QML's tools do not
    // describe that type).
    Q_PROPERTY(QObject *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    // The document's y at the view's top (the text's vertical scroll less the edit's top
    // padding), and the view's height.
    Q_PROPERTY(qreal documentY READ documentY WRITE setDocumentY NOTIFY documentYChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewHeightChanged)
    Q_PROPERTY(bool separatorsEndLines READ separatorsEndLines WRITE setSeparatorsEndLines NOTIFY separatorsEndLinesChanged)
    // The caret, whose line's row is `current`.
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition NOTIFY cursorPositionChanged)
    // The number of the file's lines before the document's first (a long text is shown a part
    // at a time).
    Q_PROPERTY(int lineOffset READ lineOffset WRITE setLineOffset NOTIFY lineOffsetChanged)
    // The numbers of the first and the last line in view (0: none).
    Q_PROPERTY(int firstNumber READ firstNumber NOTIFY shownChanged)
    Q_PROPERTY(int lastNumber READ lastNumber NOTIFY shownChanged)

public:
    enum Role { NumberRole = Qt::UserRole + 1, BaselineRole, CurrentRole };

    explicit LineNumbers(QObject *parent = nullptr);

    QObject *textDocument() const { return m_quickDocument; }
    void setTextDocument(QObject *document);
    qreal documentY() const { return m_documentY; }
    void setDocumentY(qreal y);
    qreal viewHeight() const { return m_viewHeight; }
    void setViewHeight(qreal height);
    bool separatorsEndLines() const { return m_separatorsEndLines; }
    void setSeparatorsEndLines(bool separatorsEndLines);
    int cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(int position);
    int lineOffset() const { return m_lineOffset; }
    void setLineOffset(int offset);
    int firstNumber() const { return m_shown.isEmpty() ? 0 : m_shown.first().number; }
    int lastNumber() const { return m_shown.isEmpty() ? 0 : m_shown.last().number; }

    // The first paragraph of the document that reaches below `y` (found by halving).
    static QTextBlock firstBlockBelow(QTextDocument *document, qreal y);
    // The number of the block's first file line in the document, counting from 0 (without
    // `lineOffset`).
    int firstLineOf(const QTextBlock &block);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textDocumentChanged();
    void documentYChanged();
    void viewHeightChanged();
    void separatorsEndLinesChanged();
    void cursorPositionChanged();
    void lineOffsetChanged();
    void shownChanged();

private:
    struct Shown {
        int number = 0;
        qreal baseline = 0;
        bool current = false;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    QTextDocument *text() const;
    void edited(int from);
    // Finds the lines in view again once the edit is laid out.
    void updateLater();
    void update();
    QList<Shown> linesInView();
    int linesIn(const QTextBlock &block) const;

    QPointer<QQuickTextDocument> m_quickDocument;
    QList<QMetaObject::Connection> m_connections;
    qreal m_documentY = 0;
    qreal m_viewHeight = 0;
    bool m_separatorsEndLines = true;
    int m_cursorPosition = 0;
    int m_lineOffset = 0;
    bool m_updateQueued = false;
    QList<Shown> m_shown;
    // The number of each paragraph's first line, for the paragraphs up to where they are known.
    QList<int> m_firstLines;
};
