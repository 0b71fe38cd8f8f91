#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// Puts a secret on the clipboard without showing it, marked for clipboard managers not to keep,
// and takes it off again after a while if the clipboard still holds it (as password managers
// do); whatever the user copied meanwhile stays.
class SecretClipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int clearAfter READ clearAfter WRITE setClearAfter NOTIFY clearAfterChanged)

public:
    explicit SecretClipboard(QObject *parent = nullptr);

    // Milliseconds (30 seconds unless a test says otherwise).
    int clearAfter() const { return m_timer.interval(); }
    void setClearAfter(int milliseconds);

    Q_INVOKABLE void copy(const QString &secret);
    // Text that is no secret (a key's name): put on the clipboard as it is, and left there.
    Q_INVOKABLE static void copyText(const QString &text);

signals:
    void clearAfterChanged();
    // The clipboard no longer holds the secret (taken off, or replaced by the user).
    void cleared();

private:
    void clearSecret();
    QTimer m_timer;
    QString m_secret;
};
