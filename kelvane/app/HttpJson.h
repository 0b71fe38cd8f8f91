#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

// The JSON requests of the program's outside services (usage events, feature flags, crash
// reports): posted with a time limit, and answered when there is no network error and a 2xx
// status.
namespace HttpJson {

QNetworkReply *post(QNetworkAccessManager &network, const QUrl &url, const QJsonObject &body, int timeoutMs,
                    const QList<std::pair<QByteArray, QByteArray>> &headers = {});

bool succeeded(const QNetworkReply *reply);

} // namespace HttpJson
