#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// Find in the raw text: every match of the needle in the document, ignoring case the way Qt
// compares text (character by character, so a match's range is exact whatever case the letters
// take), kept as ranges until the text or the needle changes, and the step from the selection to
// the next or previous one.
class TextFinder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A text edit's `textDocument` (a QQuickTextDocument; typed loosely, as QML's tools do not
    // describe that type).
    Q_PROPERTY(QObject *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(QString needle READ needle WRITE setNeedle NOTIFY needleChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY matchesChanged)
    // The match selected by the last step (-1: none), and its range in the document.
    Q_PROPERTY(int current READ current NOTIFY currentChanged)
    Q_PROPERTY(int matchStart READ matchStart NOTIFY currentChanged)
    Q_PROPERTY(int matchEnd READ matchEnd NOTIFY currentChanged)

public:
    using QObject::QObject;

    QObject *document() const { return m_document; }
    void setDocument(QObject *document);
    // The text searched (what the property's text edit holds).
    void setTextDocument(QTextDocument *document);
    const QString &needle() const { return m_needle; }
    void setNeedle(const QString &needle);
    int matchCount() const;
    int current() const { return m_current; }
    int matchStart() const { return m_current >= 0 && m_current < m_matches.size() ? m_matches[m_current].first : -1; }
    int matchEnd() const { return m_current >= 0 && m_current < m_matches.size() ? m_matches[m_current].second : -1; }

    // From the selection (its start, and whether anything is selected): the next match (1), the
    // previous one (-1), or the first at or after it (0), wrapping around. Whether there is one.
    Q_INVOKABLE bool step(int direction, int selectionStart, bool hasSelection);

signals:
    void documentChanged();
    void needleChanged();
    void matchesChanged();
    void currentChanged();

private:
    void invalidate();
    void find() const;

    QPointer<QQuickTextDocument> m_document;
    QPointer<QTextDocument> m_text;
    QString m_needle;
    mutable QList<std::pair<int, int>> m_matches;
    mutable bool m_stale = true;
    int m_current = -1;
};
