#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the window tells the user: the status line, and the error its alert shows (with what a
// tool printed behind it, on request). The window reads it as AppModel.alerts.
class Alerts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    // What a tool printed behind the error message (dotenvx's own text), or empty.
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY errorMessageChanged)

public:
    // `errorCaptured`: told each error's code (for the usage events).
    explicit Alerts(std::function<void(const QString &code)> errorCaptured, QObject *parent = nullptr);

    const QString &statusMessage() const { return m_statusMessage; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QString &errorDetails() const { return m_errorDetails; }

    void setStatusMessage(const QString &message);
    void setErrorMessage(const std::optional<QString> &message);
    // The alert opens with the message, also when it is the same text as the one before.
    void showError(const QString &code, const QString &message, const QString &details = QString());
    // The alert was dismissed.
    Q_INVOKABLE void clearErrorMessage() { setErrorMessage(std::nullopt); }
    // A message of the window's own for the status line.
    Q_INVOKABLE void showStatus(const QString &message) { setStatusMessage(message); }

signals:
    void statusMessageChanged();
    void errorMessageChanged();
    // An error was shown, also when it is the same text as the one before: the alert reopens.
    void errorShown(const QString &message);

private:
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    std::function<void(const QString &code)> m_errorCaptured;
    QString m_statusMessage;
    std::optional<QString> m_errorMessage;
    QString m_errorDetails;
};
