/*
 * Finds matches lazily: a change to the text or the needle only marks them stale, and the next
 * count or step searches the whole document again, keeping each match as a start and end position.
 * A step then picks a match relative to the selection and publishes it as current.
 */
#include "TextFinder.h"

#include <QTextCursor>
#include <QTextDocument>

void TextFinder::setDocument(QObject *object)
{
    auto *document = qobject_cast<QQuickTextDocument *>(object);
    if (document == m_document)
        return;
    m_document = document;
    setTextDocument(document ? document->textDocument() : nullptr);
    emit documentChanged();
}

void TextFinder::setTextDocument(QTextDocument *document)
{
    // Drops the previous document's link first, so edits to a text no longer searched stop marking
    // the matches stale.
    if (m_text)
        disconnect(m_text, nullptr, this, nullptr);
    m_text = document;
    if (document)
        connect(document, &QTextDocument::contentsChanged, this, &TextFinder::invalidate);
    invalidate();
}

void TextFinder::setNeedle(const QString &needle)
{
    if (needle == m_needle)
        return;
    m_needle = needle;
    invalidate();
    emit needleChanged();
}

void TextFinder::invalidate()
{
    // Found again at the next step: typing in the text costs no search.
    m_stale = true;
}

void TextFinder::find() const
{
    if (!m_stale)
        return;
    m_matches.clear();
    // Cleared before the early return, so a missing document or an empty needle gives zero matches
    // rather than stale ones.
    m_stale = false;
    if (!m_text || m_needle.isEmpty())
        return;
    // Each search resumes from the cursor of the previous match, so matches never overlap.
    for (QTextCursor at = m_text->find(m_needle, 0); !at.isNull() && at.hasSelection(); at = m_text->find(m_needle, at))
        m_matches.append({at.selectionStart(), at.selectionEnd()});
}

int TextFinder::matchCount() const
{
    find();
    return int(m_matches.size());
}

bool TextFinder::step(int direction, int selectionStart, bool hasSelection)
{
    find();
    emit matchesChanged();
    qsizetype index = -1;
    if (direction > 0) {
        for (qsizetype i = 0; i < m_matches.size() && index < 0; ++i) {
            const int at = m_matches[i].first;
            // With only a caret at a match's start, that match is taken; with a selection starting
            // there, the next. Matches at 5 and 12 with a selection from 5 step to 12.
            if (at > selectionStart || (at == selectionStart && !hasSelection))
                index = i;
        }
    } else if (direction < 0) {
        for (qsizetype i = m_matches.size() - 1; i >= 0 && index < 0; --i) {
            if (m_matches[i].first < selectionStart)
                index = i;
        }
    } else {
        for (qsizetype i = 0; i < m_matches.size() && index < 0; ++i) {
            if (m_matches[i].first >= selectionStart)
                index = i;
        }
    }
    if (index < 0 && !m_matches.isEmpty())
        index = direction < 0 ? m_matches.size() - 1 : 0; // around the end
    m_current = int(index);
    emit currentChanged();
    return m_current >= 0;
}
