/*
 * Turns the form's and the raw text's edits into session calls, history steps and saves. A card
 * edit first finds its row and asks `mayEdit`, then applies the change through the session,
 * records a step, emits `historyChanged` when undo or redo availability may change, and asks the
 * workspace to save only when something changed. A raw text edit is reparsed, in the background
 * when long, and then saved. `textSettled` is emitted once neither a parse nor a save holds a copy
 * of the text.
 */
#include "Editing.h"

#include "document/DotenvReading.h"
#include "document/EnvSyntax.h"

Editing::Editing(Workspace workspace, EditorSession *session, QObject *parent)
    : QObject(parent), m_workspace(std::move(workspace)), m_session(session)
{
    connect(m_session, &EditorSession::documentReplaced, this, &Editing::documentReplaced);
    connect(m_session, &EditorSession::parseStarted, this, &Editing::parsingStarted);
    connect(m_session, &EditorSession::rawTextChanged, this, &Editing::rawTextChanged);
    // A background parse that lands replaces the document, which may end the busy state, so
    // waiting text is told it can go ahead.
    connect(m_session, &EditorSession::documentReplaced, this, [this] {
        if (!isBusyWithText())
            emit textSettled();
    });
}

void Editing::documentReplaced()
{
    // Any other replacement means a new document, whose rows the old steps do not fit.
    if (m_history.isStepping())
        return; // an undone or redone change of the whole text
    // The signal is sent only if there was something to undo or redo before.
    const bool had = m_history.canUndo() || m_history.canRedo();
    m_history.clear();
    if (had)
        emit historyChanged();
}

void Editing::edited(bool changed)
{
    if (changed)
        m_workspace.save();
}

void Editing::updateField(const QUuid &id, EditHistory::Field field, const QString &text)
{
    const qsizetype row = m_session->model()->indexOf(id);
    if (row < 0 || !m_workspace.mayEdit())
        return;
    // A copy is taken before the change, since the step needs the row as it was.
    const EditableEnvEntry before = m_session->entries()[row];
    // The session refuses an unknown row and text that equals the current one; no step is recorded
    // and no save follows then.
    if (!m_session->updateField(id, field == EditHistory::Field::key ? &EditableEnvEntry::key : &EditableEnvEntry::value, text))
        return;
    // Computed before recording, because `recordTyping` empties the redo list. With undo already
    // possible and nothing to redo, a keystroke changes neither, so no signal is sent.
    const bool changesAbility = !m_history.canUndo() || m_history.canRedo(); // not for every keystroke
    m_history.recordTyping(before, row, field, text);
    if (changesAbility)
        emit historyChanged();
    edited(true);
}

void Editing::updateKey(const QUuid &id, const QString &key)
{
    updateField(id, EditHistory::Field::key, key);
}

void Editing::updateValue(const QUuid &id, const QString &value)
{
    updateField(id, EditHistory::Field::value, value);
}

void Editing::deleteEntry(const QUuid &id)
{
    const qsizetype row = m_session->model()->indexOf(id);
    if (row < 0 || !m_workspace.mayEdit())
        return;
    // Recorded before the session removes the row, while its entry and position can still be read.
    m_history.recordDelete(m_session->entries()[row], row);
    emit historyChanged();
    edited(m_session->deleteEntry(id));
}

void Editing::activateCommentedOut(const QUuid &id)
{
    // The step is recorded only once the session has activated the entry.
    if (!m_workspace.mayEdit() || !m_session->activateCommentedOut(id))
        return;
    m_history.recordActivate(id);
    emit historyChanged();
    edited(true);
}

QString Editing::stepped(const QUuid &id)
{
    emit historyChanged();
    // A null id means no step applied, so nothing is saved.
    edited(!id.isNull());
    return id.isNull() ? QString() : id.toString(QUuid::WithoutBraces);
}

QString Editing::undo()
{
    if (!m_workspace.mayEdit())
        return QString();
    return stepped(m_history.undo(*m_session));
}

QString Editing::redo()
{
    if (!m_workspace.mayEdit())
        return QString();
    return stepped(m_history.redo(*m_session));
}

QString Editing::refusal() const
{
    // A text still being parsed came from the raw text, not the cards; not waited for here.
    if (m_session->isParsing())
        return QString();
    const auto &problems = m_session->model()->readBackProblems();
    // Only the first problem whose row still exists is reported. A non-portable key is named as
    // the cause; otherwise the value is.
    for (auto it = problems.cbegin(); it != problems.cend(); ++it) {
        const qsizetype row = m_session->model()->indexOf(it.key());
        if (row < 0)
            continue;
        const QString key = m_session->entries()[row].key.trimmed();
        if (!DotenvReading::isPortableKey(key))
            return tr("The key “%1” is not saved: %2").arg(key, it->message);
        return tr("The value of %1 is not saved: %2").arg(key, it->message);
    }
    return QString();
}

void Editing::updateRawText(const QString &text)
{
    // With no file open the text is kept as it is, without parsing or saving.
    if (!m_workspace.hasOpenFile()) {
        m_session->setLooseText(text);
        return;
    }
    if (!m_workspace.mayEdit())
        return;
    // A long text is parsed off the window's thread: the save that follows waits for it.
    if (text.size() >= EditorSession::backgroundLength)
        m_session->reparseInBackground(text);
    else
        m_session->reparse(text);
    m_workspace.save();
}

void Editing::updateRawTextUtf8(const QByteArray &text)
{
    if (!m_workspace.hasOpenFile()) {
        m_session->setLooseText(EnvSyntax::decoded(text)); // keeps a byte-order mark
        return;
    }
    if (!m_workspace.mayEdit())
        return;
    // Bytes are always parsed on the worker, whatever their size.
    m_session->reparseUtf8InBackground(text);
    m_workspace.save();
}

bool Editing::isBusyWithText() const
{
    // `saving` may be left empty, in which case only parsing counts.
    return m_session->isParsing() || (m_workspace.saving && m_workspace.saving());
}

void Editing::saveFinished()
{
    if (!isBusyWithText())
        emit textSettled();
}

void Editing::settle()
{
    // Not waited for here: the window keeps drawing while a long text is parsed.
    if (m_session->isParseDone())
        m_session->settle();
}

bool Editing::replaceTextAsOneStep(const QByteArray &text)
{
    const QString before = m_session->rawText();
    const QString after = EnvSyntax::decoded(text);
    // Nothing happens when the decoded text equals the current one, so no step is recorded.
    if (after == before)
        return false;
    // Reparsing replaces the document, and `documentReplaced` clears the history; the step is
    // recorded after that, so it survives.
    m_session->reparse(after);
    m_history.recordText(before, after);
    emit historyChanged();
    edited(true);
    return true;
}

void Editing::restored()
{
    // Older steps no longer match the document, so none remain.
    m_history.clear();
    emit historyChanged();
    edited(true);
}
