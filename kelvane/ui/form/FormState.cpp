/*
 * Keeps a form's user choices: which entries are unlocked, which section descriptions are
 * expanded, and at most one pending unlock question and one pending activate question, each
 * holding the entry's id and key. Toggling a lock locks at once but only stages an unlock;
 * confirming a question clears it, signals, then acts. Entries are looked up by id in the app
 * model's rows.
 */
#include "FormState.h"

void FormState::reset()
{
    m_unlocked.clear();
    m_expanded.clear();
    cancelPending();
}

void FormState::unlock(const QUuid &entryID)
{
    // Signals only on a real change, so unlocking an already unlocked entry emits nothing.
    if (!m_unlocked.contains(entryID)) {
        m_unlocked.insert(entryID);
        emit lockChanged(entryID);
    }
}

std::optional<QString> FormState::keyOf(const QUuid &entryID, bool mustBeCommentedOut) const
{
    const EntryListModel *rows = m_model ? m_model->entryModel() : nullptr;
    // An id not among the rows, or no model at all, gives nullopt, so callers do nothing.
    const qsizetype row = rows ? rows->indexOf(entryID) : -1;
    if (row < 0)
        return std::nullopt;
    const EditableEnvEntry entry = rows->entries()[row];
    if (mustBeCommentedOut && !entry.isCommentedOut)
        return std::nullopt;
    return entry.key;
}

void FormState::toggleLock(const QString &entryID)
{
    const QUuid id(entryID);
    const std::optional<QString> key = keyOf(id);
    if (!key)
        return;
    // Locking needs no question; only an unlock is asked first.
    if (m_unlocked.remove(id)) {
        emit lockChanged(id);
        return;
    }
    // Replaces any earlier pending unlock question.
    m_pendingUnlock = {id, *key};
    emit pendingUnlockChanged();
}

void FormState::confirmUnlock()
{
    if (!m_pendingUnlock)
        return;
    const QUuid id = m_pendingUnlock->first;
    m_pendingUnlock.reset();
    emit pendingUnlockChanged();
    unlock(id);
}

void FormState::requestActivate(const QString &entryID)
{
    const QUuid id(entryID);
    // Only a commented-out row can be activated.
    const std::optional<QString> key = keyOf(id, true);
    if (!key)
        return;
    m_pendingActivate = {id, *key};
    emit pendingActivateChanged();
}

void FormState::confirmActivate()
{
    if (!m_pendingActivate)
        return;
    const QUuid id = m_pendingActivate->first;
    m_pendingActivate.reset();
    emit pendingActivateChanged();
    // Without a model the confirmation only closes the question.
    if (m_model)
        m_model->editing()->activateCommentedOut(id);
}

void FormState::cancelPending()
{
    if (m_pendingUnlock) {
        m_pendingUnlock.reset();
        emit pendingUnlockChanged();
    }
    if (m_pendingActivate) {
        m_pendingActivate.reset();
        emit pendingActivateChanged();
    }
}

void FormState::setDescriptionExpanded(const QString &sectionID, bool expanded)
{
    const QUuid id(sectionID);
    // Already in the wanted state: no signal.
    if (expanded == m_expanded.contains(id))
        return;
    if (expanded)
        m_expanded.insert(id);
    else
        m_expanded.remove(id);
    emit descriptionExpandedChanged(id);
}

QString FormState::pendingUnlockID() const
{
    return m_pendingUnlock ? m_pendingUnlock->first.toString(QUuid::WithoutBraces) : QString();
}

QString FormState::pendingUnlockMessage() const
{
    if (!m_pendingUnlock)
        return {};
    return u'`' + m_pendingUnlock->second
           + tr("` is a dotenvx keypair entry. Changing the value may break decryption of the env file. Edit anyway?");
}

QString FormState::pendingActivateID() const
{
    return m_pendingActivate ? m_pendingActivate->first.toString(QUuid::WithoutBraces) : QString();
}

QString FormState::pendingActivateMessage() const
{
    if (!m_pendingActivate)
        return {};
    return tr("Removes the `#` prefix from `") + m_pendingActivate->second + tr("` so it applies as a real env value.");
}
