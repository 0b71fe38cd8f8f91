#pragma once

#include "workspace/AppModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Closing the window with an edit that is not on disk, and the edits the last run left in
// recovery files. The window only draws the dialogs: "Unsaved Edit" while `asking`, "Finishing
// the Save" while `waitingForSave`, "Recover Unsaved Edit" while `offeringRecovery`; it closes
// itself again on `closeRequested`.
class CloseFlow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel *appModel READ appModel WRITE setAppModel NOTIFY appModelChanged)
    // An edit is not on disk: the window asks whether to save it again or give it up.
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)
    // The close waits for a save still running (a re-encryption may take seconds).
    Q_PROPERTY(bool waitingForSave READ waitingForSave NOTIFY waitingForSaveChanged)
    // A recovery is offered: the env file it is for, as shown.
    Q_PROPERTY(bool offeringRecovery READ offeringRecovery NOTIFY offeringRecoveryChanged)
    Q_PROPERTY(QString recoveryName READ recoveryName NOTIFY recoveryNameChanged)

public:
    using QObject::QObject;

    AppModel *appModel() const { return m_model; }
    void setAppModel(AppModel *model);
    bool asking() const { return m_asking; }
    bool waitingForSave() const { return m_waitingForSave; }
    bool offeringRecovery() const { return m_offeringRecovery; }
    const QString &recoveryName() const { return m_recoveryName; }

    // The window is about to close: whether it may. When it may not, it asks or waits (and
    // closes again through `closeRequested` once the save is done or the user has chosen).
    Q_INVOKABLE bool mayClose();
    // The answers to "Unsaved Edit".
    Q_INVOKABLE void saveAgain();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void keepOpen();

    // The recoveries, offered one at a time (at start).
    Q_INVOKABLE void offerRecovery();
    // The answers: restored on the file as it is now, or discarded (and the next one offered),
    // or left for the next start.
    Q_INVOKABLE void restoreRecovery();
    Q_INVOKABLE void discardRecovery();
    Q_INVOKABLE void keepRecovery();

signals:
    void appModelChanged();
    void askingChanged();
    void waitingForSaveChanged();
    void offeringRecoveryChanged();
    void recoveryNameChanged();
    // The window is to try closing again.
    void closeRequested();

private:
    void setAsking(bool asking);
    void setWaitingForSave(bool waiting);
    void setOffered(const QString &path, const QString &name);
    // Closes with no more questions (the user chose).
    void close();

    QPointer<AppModel> m_model;
    QMetaObject::Connection m_saveFinished;
    bool m_asking = false;
    bool m_waitingForSave = false;
    bool m_closeGranted = false;
    bool m_offeringRecovery = false;
    QString m_recoveryPath;
    QString m_recoveryName;
};
