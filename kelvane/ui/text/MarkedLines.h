#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class LineNumbers;
class QTextDocument;

// Where the raw text's marked lines are (the lines the project's readers read differently), for
// the underline drawn under each and the detail shown while the pointer rests on it: one row per
// layout line of a marked file line near the view (the view and as much again above and below),
// with its place in the document. The text's own formats are left alone: a format costs the
// layout of a long text far more than a few items over it. No marked line, no work.
class MarkedLines : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A text edit's `textDocument` (a QQuickTextDocument; typed loosely, as QML's tools do not
    // describe that type).
    Q_PROPERTY(QObject *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    // The numbers of the file's lines of the same document (which file line each paragraph starts).
    Q_PROPERTY(LineNumbers *numbers READ numbers WRITE setNumbers NOTIFY numbersChanged)
    // The document's y at the view's top, and the view's height.
    Q_PROPERTY(qreal documentY READ documentY WRITE setDocumentY NOTIFY viewChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
    // The file's lines (from 0) that carry a mark.
    Q_PROPERTY(QList<int> lines READ lines WRITE setLines NOTIFY linesChanged)
    // How many rows there are now.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { LineRole = Qt::UserRole + 1, XRole, YRole, WidthRole, HeightRole };

    explicit MarkedLines(QObject *parent = nullptr);

    QObject *textDocument() const { return m_quickDocument; }
    void setTextDocument(QObject *document);
    LineNumbers *numbers() const { return m_numbers; }
    void setNumbers(LineNumbers *numbers);
    qreal documentY() const { return m_documentY; }
    void setDocumentY(qreal y);
    qreal viewHeight() const { return m_viewHeight; }
    void setViewHeight(qreal height);
    QList<int> lines() const { return m_lines; }
    void setLines(const QList<int> &lines);

    int count() const { return int(m_shown.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void textDocumentChanged();
    void numbersChanged();
    void viewChanged();
    void linesChanged();
    void countChanged();

private:
    struct Shown {
        int line = 0;
        qreal x = 0;
        qreal y = 0;
        qreal width = 0;
        qreal height = 0;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    QTextDocument *text() const;
    void updateLater();
    void update();
    QList<Shown> linesNearView() const;
    // Connected to the document only while a line is marked.
    void connectDocument();

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<LineNumbers> m_numbers;
    QList<QMetaObject::Connection> m_connections;
    qreal m_documentY = 0;
    qreal m_viewHeight = 0;
    QList<int> m_lines; // sorted
    bool m_updateQueued = false;
    QList<Shown> m_shown;
};
