/*
 * Holds what the window shows the user: the status line, the current error with its details, and
 * the last screen-reader announcement. Change signals fire only when a value differs, but
 * errorShown and announced fire on every call. showError first reports the code, then sets the
 * message and details, then reopens the alert and announces it.
 */
#include "Alerts.h"

Alerts::Alerts(std::function<void(const QString &code)> errorCaptured, QObject *parent)
    : QObject(parent), m_errorCaptured(std::move(errorCaptured))
{
}

void Alerts::setStatusMessage(const QString &message)
{
    if (message != m_statusMessage) {
        m_statusMessage = message;
        emit statusMessageChanged();
    }
}

void Alerts::setErrorMessage(const std::optional<QString> &message)
{
    if (message != m_errorMessage) {
        m_errorMessage = message;
        // A new message drops the old error's details; showError sets its own details right after
        // this call.
        m_errorDetails.clear();
        emit errorMessageChanged();
    }
}

void Alerts::showError(const QString &code, const QString &message, const QString &details)
{
    if (m_errorCaptured)
        m_errorCaptured(code);
    setErrorMessage(message);
    if (details != m_errorDetails) {
        m_errorDetails = details;
        emit errorMessageChanged();
    }
    emit errorShown(message);
    announce(message);
}

void Alerts::showStatus(const QString &message)
{
    setStatusMessage(message);
    announce(message);
}

void Alerts::announce(const QString &text)
{
    if (text.isEmpty())
        return;
    m_announcement = text;
    emit announced(text);
}
