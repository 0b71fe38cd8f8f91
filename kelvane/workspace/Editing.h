#pragma once

#include "EditHistory.h"
#include "EditorSession.h"

#include <QObject>
#include <QUuid>

#include <functional>

// The open document's edits, from the form's cards and from the raw text, and the form's undo
// and redo. Each edit goes through the editor session, and one that changed something is
// followed by its save. The window reaches it as AppModel::editing().
class Editing : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY historyChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY historyChanged)

public:
    // What the part needs of the workspace.
    struct Workspace {
        std::function<bool()> hasOpenFile; // text typed with no file open is kept, not saved
        std::function<bool()> mayEdit;     // false, with the reason shown, when the open file takes no edits
        std::function<void()> save;        // the document changed: its save follows
        // A save is due or runs (it holds the text it writes, and the one written before).
        std::function<bool()> saving = {};
    };
    Editing(Workspace workspace, EditorSession *session, QObject *parent = nullptr);

    // Ids as UUIDs; the form's model turns QML's strings into them.
    void updateKey(const QUuid &id, const QString &key);
    void updateValue(const QUuid &id, const QString &value);
    void deleteEntry(const QUuid &id);
    void activateCommentedOut(const QUuid &id);
    // A long text is parsed in the background; `settle` puts a parse that is done in place at once.
    // One still running puts itself in place when it is done: the form waits for it (showing its
    // progress), and anything that reads the rows before then waits for it too.
    Q_INVOKABLE void updateRawText(const QString &text);
    // A long text, as UTF-8 bytes (valid): kept as they are, shared with the editor that typed
    // them, never a second time as a string.
    void updateRawTextUtf8(const QByteArray &text);
    // The raw text as UTF-8, and whether it is long enough to be handed over as such.
    QByteArray rawTextUtf8() const { return m_session->rawTextUtf8(); }
    bool hasLongRawText() const { return m_session->hasLongRawText(); }
    Q_INVOKABLE void settle();
    bool isParsing() const { return m_session->isParsing(); }
    // A text handed over before is still being parsed or saved, each holding a copy of it (and
    // a save the one written before): a long text typed meanwhile waits (`textSettled`), so that
    // one copy at a time is made of tens of megabytes.
    bool isBusyWithText() const;
    // A save ended, or none is due any more (the workspace tells).
    void saveFinished();
    // The open file takes a new text as one step of its history; false when nothing changed.
    bool replaceTextAsOneStep(const QByteArray &text);
    // The document took an edit kept from elsewhere (a recovered one): no step undoes it, and
    // it is saved.
    void restored();

    // Undo and redo of the form's edits on the open document; the id of the entry the step
    // touched (a string for QML), or an empty string when there was nothing to do.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    Q_INVOKABLE QString undo();
    Q_INVOKABLE QString redo();
    // The part of that entry the step changed, "key" or "value": where the keyboard goes.
    Q_INVOKABLE QString steppedPart() const
    {
        return m_history.steppedField() == EditHistory::Field::value ? QStringLiteral("value") : QStringLiteral("key");
    }

    // What the form holds that the file does not take (a key other programs would not read, a
    // value no quoting keeps), for the status line in place of "Autosaved"; empty when the file
    // holds every row as typed.
    QString refusal() const;

signals:
    void historyChanged();
    // A long text typed began to be parsed (isParsing()).
    void parsingStarted();
    // The raw text may read differently (as EditorSession::rawTextChanged).
    void rawTextChanged();
    // No longer isBusyWithText().
    void textSettled();

private:
    void updateField(const QUuid &id, EditHistory::Field field, const QString &text);
    void edited(bool changed);
    QString stepped(const QUuid &id); // after an undo or redo
    void documentReplaced();

    Workspace m_workspace;
    EditorSession *m_session;
    EditHistory m_history;
};
