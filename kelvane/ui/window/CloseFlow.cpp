/*
 * Decides whether the window may close and drives the dialogs that follow. mayClose either lets
 * the window go, sets waitingForSave or sets asking; the answers end in close, which grants one
 * pass through mayClose, or in the saveFinished connection re-emitting closeRequested so that
 * mayClose checks again. Recovery offers run apart from closing and are shown one at a time.
 */
#include "CloseFlow.h"

void CloseFlow::setAppModel(AppModel *model)
{
    if (model == m_model)
        return;
    // Only the connection to the previous model is dropped; disconnecting one never made does
    // nothing.
    disconnect(m_saveFinished);
    m_model = model;
    if (m_model) {
        // A close that waited for the save is tried again: a save that failed asks then.
        m_saveFinished = connect(m_model, &AppModel::saveFinished, this, [this] {
            if (!m_waitingForSave)
                return;
            setWaitingForSave(false);
            emit closeRequested();
        });
    }
    emit appModelChanged();
}

bool CloseFlow::mayClose()
{
    // The grant is consumed, so it covers exactly one close and a later close goes through the
    // checks again. Without a model there is nothing to lose.
    if (std::exchange(m_closeGranted, false) || !m_model)
        return true;
    if (!m_model->unsavedEdits()->hasEditNotOnDisk())
        return true;
    if (m_model->isSaving())
        setWaitingForSave(true);
    else
        setAsking(true);
    return false;
}

void CloseFlow::saveAgain()
{
    setAsking(false);
    if (!m_model)
        return;
    m_model->unsavedEdits()->saveAgain();
    if (m_model->isSaving())
        setWaitingForSave(true);
    else if (!m_model->unsavedEdits()->hasEditNotOnDisk())
        close();
    // Failed again: the alert says why, and the window stays.
}

void CloseFlow::discard()
{
    setAsking(false);
    if (m_model)
        m_model->unsavedEdits()->discardEditNotOnDisk();
    close();
}

void CloseFlow::keepOpen()
{
    // Both flags go down, so a save that finishes later no longer re-emits closeRequested.
    setAsking(false);
    setWaitingForSave(false);
}

void CloseFlow::close()
{
    m_closeGranted = true;
    emit closeRequested();
}

void CloseFlow::offerRecovery()
{
    const QVariantList waiting = m_model ? m_model->unsavedEdits()->recoveries() : QVariantList();
    if (waiting.isEmpty()) {
        setOffered(QString(), QString());
        return;
    }
    // Only the first is offered; the others come up through discardRecovery's queued call.
    const QVariantMap first = waiting.first().toMap();
    setOffered(first.value(QStringLiteral("path")).toString(), first.value(QStringLiteral("name")).toString());
}

void CloseFlow::restoreRecovery()
{
    // Copied first: setOffered clears m_recoveryPath.
    const QString path = m_recoveryPath;
    setOffered(QString(), QString());
    if (m_model && !path.isEmpty())
        m_model->unsavedEdits()->restoreRecovery(path);
}

void CloseFlow::discardRecovery()
{
    const QString path = m_recoveryPath;
    setOffered(QString(), QString());
    if (m_model && !path.isEmpty())
        m_model->unsavedEdits()->discardRecovery(path);
    // The next one once this dialog has closed.
    QMetaObject::invokeMethod(this, &CloseFlow::offerRecovery, Qt::QueuedConnection);
}

void CloseFlow::keepRecovery()
{
    setOffered(QString(), QString());
}

void CloseFlow::setAsking(bool asking)
{
    if (asking != m_asking) {
        m_asking = asking;
        emit askingChanged();
    }
}

void CloseFlow::setWaitingForSave(bool waiting)
{
    if (waiting != m_waitingForSave) {
        m_waitingForSave = waiting;
        emit waitingForSaveChanged();
    }
}

void CloseFlow::setOffered(const QString &path, const QString &name)
{
    m_recoveryPath = path;
    if (name != m_recoveryName) {
        m_recoveryName = name;
        emit recoveryNameChanged();
    }
    // Flips only when emptiness disagrees with the flag: an empty path while offering turns it
    // off, a path while not offering turns it on.
    if (path.isEmpty() == m_offeringRecovery) {
        m_offeringRecovery = !path.isEmpty();
        emit offeringRecoveryChanged();
    }
}
