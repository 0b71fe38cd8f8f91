#include "SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

SecretClipboard::SecretClipboard(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(30000);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::clearSecret);
    // Quitting before the delay: the value is not left behind (a clipboard manager would be
    // handed it as Kelvane quits).
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_timer.isActive()) {
            m_timer.stop();
            clearSecret();
        }
    });
}

void SecretClipboard::clearSecret()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->text() == m_secret)
        clipboard->clear();
    m_secret.clear();
    emit cleared();
}

void SecretClipboard::setClearAfter(int milliseconds)
{
    if (milliseconds == m_timer.interval())
        return;
    m_timer.setInterval(milliseconds);
    emit clearAfterChanged();
}

void SecretClipboard::copy(const QString &secret)
{
    auto *data = new QMimeData;
    data->setText(secret);
    // Clipboard managers (KDE's Klipper and others) leave out what is marked so.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data);
    m_secret = secret;
    m_timer.start();
}

void SecretClipboard::copyText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}
