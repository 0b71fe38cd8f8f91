#pragma once

#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the user opened in the form of the file shown: the key-pair entries unlocked for editing,
// the long section descriptions expanded, and the two questions waiting for an answer (unlocking
// a key-pair entry, activating a commented-out one). A new document starts over.
class FormState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FormLayoutModel.state is the form's.")
    Q_PROPERTY(QString pendingUnlockID READ pendingUnlockID NOTIFY pendingUnlockChanged)
    Q_PROPERTY(QString pendingUnlockMessage READ pendingUnlockMessage NOTIFY pendingUnlockChanged)
    Q_PROPERTY(QString pendingActivateID READ pendingActivateID NOTIFY pendingActivateChanged)
    Q_PROPERTY(QString pendingActivateMessage READ pendingActivateMessage NOTIFY pendingActivateChanged)

public:
    using QObject::QObject;

    void setAppModel(AppModel *model) { m_model = model; }
    // A new document: unlocks and expansions were for its predecessor's ids.
    void reset();

    bool isUnlocked(const QUuid &entryID) const { return m_unlocked.contains(entryID); }
    // Without asking: a key-pair name typed into a card's key stays editable.
    void unlock(const QUuid &entryID);
    bool isExpanded(const QUuid &sectionID) const { return m_expanded.contains(sectionID); }

    // Unlocking asks first, locking again does not.
    Q_INVOKABLE void toggleLock(const QString &entryID);
    Q_INVOKABLE void confirmUnlock();
    // Activating a commented-out entry asks first.
    Q_INVOKABLE void requestActivate(const QString &entryID);
    Q_INVOKABLE void confirmActivate();
    Q_INVOKABLE void cancelPending();
    // "more" / "less" under a long section description.
    Q_INVOKABLE void setDescriptionExpanded(const QString &sectionID, bool expanded);

    QString pendingUnlockID() const;
    QString pendingUnlockMessage() const;
    QString pendingActivateID() const;
    QString pendingActivateMessage() const;

signals:
    void pendingUnlockChanged();
    void pendingActivateChanged();
    void lockChanged(const QUuid &entryID);
    void descriptionExpandedChanged(const QUuid &sectionID);

private:
    // The entry's key, when it is a row of the open file.
    std::optional<QString> keyOf(const QUuid &entryID, bool mustBeCommentedOut = false) const;

    QPointer<AppModel> m_model;
    QSet<QUuid> m_unlocked;
    QSet<QUuid> m_expanded;
    std::optional<std::pair<QUuid, QString>> m_pendingUnlock; // entry id and its key when asked
    std::optional<std::pair<QUuid, QString>> m_pendingActivate;
};
