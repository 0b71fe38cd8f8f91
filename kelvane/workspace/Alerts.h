#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// What the window tells the user: the status line, and the error its alert shows (with what a
// tool printed behind it, on request), and what a screen reader is told of them. The window
// reads it as AppModel.alerts.
class Alerts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    // What a tool printed behind the error message (dotenvx's own text), or empty.
    Q_PROPERTY(QString errorDetails READ errorDetails NOTIFY errorMessageChanged)
    // The news a screen reader was told last: an error, a status the user's own action brought
    // (a copied value, a file added to .gitignore), a count of matches. Routine statuses
    // ("Saving...") are not news.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announced)

public:
    // `errorCaptured`: told each error's code (for the usage events).
    explicit Alerts(std::function<void(const QString &code)> errorCaptured, QObject *parent = nullptr);

    const QString &statusMessage() const { return m_statusMessage; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    const QString &errorDetails() const { return m_errorDetails; }
    const QString &announcement() const { return m_announcement; }

    void setStatusMessage(const QString &message);
    void setErrorMessage(const std::optional<QString> &message);
    // The alert opens with the message, also when it is the same text as the one before.
    void showError(const QString &code, const QString &message, const QString &details = QString());
    // The alert was dismissed.
    Q_INVOKABLE void clearErrorMessage() { setErrorMessage(std::nullopt); }
    // News for the status line, told to a screen reader too (again when it is the same text).
    Q_INVOKABLE void showStatus(const QString &message);
    // News for a screen reader only, such as a count of matches.
    Q_INVOKABLE void announce(const QString &text);

signals:
    void statusMessageChanged();
    void errorMessageChanged();
    // An error was shown, also when it is the same text as the one before: the alert reopens.
    void errorShown(const QString &message);
    // Something to tell a screen reader, also when it is the same text as the one before.
    void announced(const QString &text);

private:
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }

    std::function<void(const QString &code)> m_errorCaptured;
    QString m_statusMessage;
    std::optional<QString> m_errorMessage;
    QString m_errorDetails;
    QString m_announcement;
};
