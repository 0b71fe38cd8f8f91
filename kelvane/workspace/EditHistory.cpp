/*
 * Records edit steps in a done list and replays them through the session in either direction. Any
 * new record empties the redo list. Keystrokes merge into the top step while typing is open and
 * the step concerns the same entry and field, and every other kind of record closes typing. `undo`
 * and `redo` move steps between the two lists, drop steps that no longer apply, and hold
 * `m_stepping` while one is applied.
 */
#include "EditHistory.h"

#include <QScopedValueRollback>

namespace {

// One member pointer serves both for reading the text before a step and for writing either text
// back.
QString EditableEnvEntry::*member(EditHistory::Field field)
{
    return field == EditHistory::Field::key ? &EditableEnvEntry::key : &EditableEnvEntry::value;
}

} // namespace

void EditHistory::recordTyping(const EditableEnvEntry &before, qsizetype row, Field field, const QString &text)
{
    m_undone.clear();
    // Only `after` is updated, so `before` stays the text the run started from. For example,
    // typing "a", "ab", then "abc" into one key gives a single step from "" to "abc".
    if (m_typingOpen && !m_done.isEmpty()) {
        Step &top = m_done.last();
        if (top.kind == Step::Kind::typing && top.id == before.id && top.field == field) {
            top.after = text;
            return;
        }
    }
    m_done.append(Step{Step::Kind::typing, before.id, field, before.*member(field), text, before, row});
    m_typingOpen = true;
}

void EditHistory::recordDelete(const EditableEnvEntry &entry, qsizetype row)
{
    m_undone.clear();
    m_done.append(Step{Step::Kind::deletion, entry.id, Field::key, {}, {}, entry, row});
    m_typingOpen = false;
}

void EditHistory::recordActivate(const QUuid &id)
{
    m_undone.clear();
    m_done.append(Step{Step::Kind::activation, id, Field::key, {}, {}, {}, -1});
    m_typingOpen = false;
}

void EditHistory::recordText(const QString &before, const QString &after)
{
    // The steps before refer to rows of the replaced text, so the text step becomes the only one.
    clear();
    m_done.append(Step{Step::Kind::text, QUuid::createUuid(), Field::key, before, after, {}, -1});
}

void EditHistory::clear()
{
    m_done.clear();
    m_undone.clear();
    m_typingOpen = false;
}

bool EditHistory::apply(EditorSession &session, const Step &step, bool undoing)
{
    const qsizetype row = session.model()->indexOf(step.id);
    switch (step.kind) {
    case Step::Kind::typing: {
        const QString &text = undoing ? step.before : step.after;
        // A row emptied by typing is removed by the session, so its id is no longer found; the
        // step then rebuilds it from `entry` at its old position.
        if (row < 0) {
            // Emptied and removed (or never kept): put the row back with the text.
            EditableEnvEntry entry = step.entry;
            entry.*member(step.field) = text;
            // A rebuilt row that would be empty is not inserted, and the step is dropped.
            return !isEmptyRow(entry) && session.restoreEntry(step.row, entry);
        }
        if (step.field == Field::value && session.entries()[row].encryption.isMasked())
            return false;
        return session.updateField(step.id, member(step.field), text);
    }
    case Step::Kind::deletion:
        // Redoing a deletion needs the row to still be there; otherwise the step fails and is
        // dropped.
        return undoing ? session.restoreEntry(step.row, step.entry) : row >= 0 && session.deleteEntry(step.id);
    case Step::Kind::activation:
        // Undo comments the entry out again, redo activates it; this fails when the entry is gone
        // or already in that state.
        return session.setCommentedOut(step.id, undoing);
    case Step::Kind::text:
        session.reparse(undoing ? step.before : step.after);
        return true;
    }
    return false;
}

QUuid EditHistory::undo(EditorSession &session)
{
    m_typingOpen = false;
    // A step that fails is discarded, not moved to the other list, and the next one is tried; a
    // null id means no step applied.
    while (!m_done.isEmpty()) {
        Step step = m_done.takeLast();
        // Set only while the session applies the step, so a document replaced by a text step does
        // not clear this history.
        const QScopedValueRollback stepping(m_stepping, true);
        if (apply(session, step, true)) {
            const QUuid id = step.id;
            m_steppedField = step.kind == Step::Kind::typing ? step.field : Field::key;
            m_undone.append(std::move(step));
            return id;
        }
    }
    return {};
}

QUuid EditHistory::redo(EditorSession &session)
{
    m_typingOpen = false;
    while (!m_undone.isEmpty()) {
        Step step = m_undone.takeLast();
        const QScopedValueRollback stepping(m_stepping, true);
        if (apply(session, step, false)) {
            const QUuid id = step.id;
            m_steppedField = step.kind == Step::Kind::typing ? step.field : Field::key;
            m_done.append(std::move(step));
            return id;
        }
    }
    return {};
}
