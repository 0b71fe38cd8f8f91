#pragma once

#include "EditorSession.h"

#include <QList>

// Undo and redo of the form's edits: typing into a key or value (consecutive keystrokes in one
// field are one step), deleting an entry, activating a commented-out one, and a change of the
// whole text in one go (keys added from a template). A step is undone
// through the session's own edits, so the save, the read-back check and re-encryption follow as
// for any edit. The history belongs to one document: it is dropped when the document is replaced.
class EditHistory
{
public:
    enum class Field { key, value };

    // Called before the session applies the edit; `before` is the row as it is now.
    void recordTyping(const EditableEnvEntry &before, qsizetype row, Field field, const QString &text);
    void recordDelete(const EditableEnvEntry &entry, qsizetype row);
    void recordActivate(const QUuid &id);
    // After the session took `after` in place of `before` (a new document: the steps before it
    // no longer apply and are dropped).
    void recordText(const QString &before, const QString &after);
    // A step being undone or redone replaces the document itself: the history stays.
    bool isStepping() const { return m_stepping; }
    // The next edit starts a step of its own (focus moved, an undo, a save point).
    void closeTyping() { m_typingOpen = false; }
    void clear();

    bool canUndo() const { return !m_done.isEmpty(); }
    bool canRedo() const { return !m_undone.isEmpty(); }
    // Each returns the id of the entry the step touched, or a null id when nothing was done.
    // A value typed into an entry that is masked now is not brought back (it would show a
    // plaintext in a masked card); that step is dropped.
    QUuid undo(EditorSession &session);
    QUuid redo(EditorSession &session);
    // The field the last undo or redo changed: the key for a step on a whole entry.
    Field steppedField() const { return m_steppedField; }

private:
    struct Step {
        enum class Kind { typing, deletion, activation, text } kind;
        QUuid id;
        Field field = Field::key;
        QString before;
        QString after;
        EditableEnvEntry entry; // the row before the step (to put it back where it was removed)
        qsizetype row = -1;
    };
    // Applies one direction of a step; false when it cannot apply any more.
    static bool apply(EditorSession &session, const Step &step, bool undoing);

    QList<Step> m_done;
    QList<Step> m_undone;
    bool m_typingOpen = false;
    bool m_stepping = false;
    Field m_steppedField = Field::key;
};
