/*
 * Holds the state of the tab strip's new-file field: the typed name, the folder suggestions, the
 * highlighted suggestion, whether the field is open, and a focus counter. Each setter signals only
 * on a real change. While the text before the caret starts with "/", recomputeSuggestions offers
 * the project folders directly below the typed parent whose names start with the last, partial
 * segment, ignoring case. acceptSuggestion writes the chosen folder into the name, and submit
 * either does that or asks the model's file commands to create the file, closing the field only
 * when that succeeds.
 */
#include "NewFileField.h"

void NewFileField::setOpen(bool open)
{
    if (open != m_isOpen) {
        m_isOpen = open;
        emit isOpenChanged();
    }
}

void NewFileField::setName(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        emit nameChanged();
    }
}

void NewFileField::setSelectedIndex(int index)
{
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        emit selectedIndexChanged();
    }
}

void NewFileField::setSuggestions(const QStringList &suggestions)
{
    if (suggestions != m_suggestions) {
        m_suggestions = suggestions;
        emit suggestionsChanged();
    }
}

// Everything is reset before the field shows, so a second open never shows the last name or list;
// formWanted goes out before the field opens.
void NewFileField::open()
{
    setName(QString());
    setSuggestions({});
    setSelectedIndex(0);
    emit formWanted();
    setOpen(true);
    requestFocus();
}

void NewFileField::cancel()
{
    if (!m_isOpen)
        return;
    setOpen(false);
    setName(QString());
    setSuggestions({});
    setSelectedIndex(0);
}

void NewFileField::requestFocus()
{
    ++m_focusRequestID;
    emit focusRequestIDChanged();
}

NewFileField::CaretSplit NewFileField::split(int caret) const
{
    // Not being edited: the whole name counts as before the caret.
    if (caret < 0)
        return {m_name, QString()};
    // A caret past the text is pulled back: with name "abc" and caret 7, before is "abc" and after
    // is empty.
    const int at = std::clamp(caret, 0, int(m_name.size()));
    return {m_name.left(at), m_name.mid(at)};
}

void NewFileField::recomputeSuggestions(int caret)
{
    const QString before = split(caret).before;
    if (!m_isOpen || !m_model || !m_model->selectedProject() || !before.startsWith(u'/')) {
        setSuggestions({});
        return;
    }
    // With "/src/ui/co" before the caret: parts become "src", "ui", partial "co", parent "src/ui".
    QStringList parts = before.mid(1).split(u'/');
    const QString partial = parts.takeLast();
    const QString parent = parts.join(u'/');
    if (partial.startsWith(u'.')) {
        setSuggestions({}); // a file name is being typed
        return;
    }
    QStringList result;
    for (const QString &folder : m_model->fileCommands()->projectDirectorySuggestions()) {
        QString name;
        if (parent.isEmpty())
            name = folder;
        else if (folder.startsWith(parent + u'/'))
            name = folder.mid(parent.size() + 1);
        else
            continue;
        // Only direct children are offered: with parent "src", the folder "src/ui/components"
        // gives "ui/components" and is skipped.
        if (name.contains(u'/'))
            continue;
        if (partial.isEmpty() || name.toLower().startsWith(partial.toLower()))
            result << name;
    }
    // Compared with the old list before it is replaced, so the highlight stays put only while the
    // same folders are offered and its index is still inside the list.
    if (result != m_suggestions || m_selectedIndex >= m_suggestions.size())
        setSelectedIndex(0);
    setSuggestions(result);
}

int NewFileField::acceptSuggestion(int caret)
{
    if (m_suggestions.isEmpty() || m_selectedIndex < 0 || m_selectedIndex >= m_suggestions.size())
        return -1;
    const CaretSplit parts = split(caret);
    if (!parts.before.startsWith(u'/'))
        return -1;
    QStringList segments = parts.before.mid(1).split(u'/');
    // The partial segment is dropped; the accepted folder takes its place.
    segments.removeLast();
    const QString parent = segments.join(u'/');
    // With "/src/co" before the caret, "x.env" after it and "config" highlighted: beginning is
    // "/src/config/", the name becomes "/src/config/x.env", and 12 is returned.
    const QString beginning = u'/' + (parent.isEmpty() ? QString() : parent + u'/') + m_suggestions[m_selectedIndex] + u'/';
    setName(beginning + parts.after);
    setSelectedIndex(0);
    // The view puts the caret there on the next turn and recomputes: the accepted folder's own
    // subfolders are offered next.
    emit caretRequested(int(beginning.size()));
    return int(beginning.size());
}

void NewFileField::submit(int caret)
{
    // While suggestions are shown, Return completes a folder and never creates a file.
    if (!m_suggestions.isEmpty()) {
        acceptSuggestion(caret);
        return;
    }
    if (!m_model || !m_model->fileCommands()->createNewFile(m_name))
        return; // the field stays open with its text; the error shows
    // The form is asked for before the field closes and before created goes out.
    emit formWanted();
    cancel();
    emit created();
}

bool NewFileField::arrowUp()
{
    if (m_suggestions.isEmpty())
        return false;
    // Stops at the first and last rows; there is no wrapping.
    setSelectedIndex(std::max(0, m_selectedIndex - 1));
    return true;
}

bool NewFileField::arrowDown()
{
    if (m_suggestions.isEmpty())
        return false;
    setSelectedIndex(std::min(int(m_suggestions.size()) - 1, m_selectedIndex + 1));
    return true;
}

bool NewFileField::escape()
{
    // With nothing to hide it returns false and changes nothing.
    if (m_suggestions.isEmpty())
        return false;
    setSuggestions({});
    return true;
}
