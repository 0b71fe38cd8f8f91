#pragma once

#include "document/EnvDocument.h"

#include <QObject>
#include <QVariantList>

// What the window says about how the open file was read: why it takes no edits, why it could
// not be read at all, and its lines that are no entries. The window reaches it as
// AppModel.openFileState.
class OpenFileState : public QObject
{
    Q_OBJECT
    // Why the open file cannot be edited (not the user's to write, not readable as text), or empty.
    Q_PROPERTY(QString readOnlyReason READ readOnlyReason NOTIFY readOnlyReasonChanged)
    // Why the selected file could not be read at all ("" when it was read).
    Q_PROPERTY(QString readFailure READ readFailure NOTIFY readOnlyReasonChanged)
    // The open file's lines that are neither entries, comments nor blank (the first 200 of them:
    // maps of "line", "text" and "reason"), and how many there are.
    Q_PROPERTY(QVariantList linesNotTaken READ linesNotTaken NOTIFY linesNotTakenChanged)
    Q_PROPERTY(int linesNotTakenCount READ linesNotTakenCount NOTIFY linesNotTakenChanged)

public:
    static constexpr int linesShown = 200;

    using QObject::QObject;

    const QString &readOnlyReason() const { return m_readOnlyReason; }
    const QString &readFailure() const { return m_readFailure; }
    const QVariantList &linesNotTaken() const { return m_linesNotTaken; }
    int linesNotTakenCount() const { return m_linesNotTakenCount; }

    // The file at `path` was read: it takes edits when the user may write it.
    void opened(const QString &path);
    // The selected file could not be read as text: nothing typed into the emptied editors could
    // be saved, so they take no edits.
    void unreadable(const QString &description);
    // No file is open.
    void closed();
    // The open document was replaced: its lines that are no entries are listed again.
    void documentReplaced(const EnvDocument &document);

signals:
    void readOnlyReasonChanged();
    void linesNotTakenChanged();

private:
    void set(const QString &readOnlyReason, const QString &readFailure);

    QString m_readOnlyReason;
    QString m_readFailure;
    QVariantList m_linesNotTaken;
    int m_linesNotTakenCount = 0;
};
