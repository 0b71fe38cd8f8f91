/*
 * Posts a JSON object in compact form with a JSON content type, any extra raw headers and a
 * transfer time limit. It counts a finished reply as a success only when there is no network error
 * and the status is 200 to 299.
 */
#include "HttpJson.h"

#include <QJsonDocument>
#include <QNetworkRequest>

QNetworkReply *HttpJson::post(QNetworkAccessManager &network, const QUrl &url, const QJsonObject &body, int timeoutMs,
                              const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs);
    return network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

bool HttpJson::succeeded(const QNetworkReply *reply)
{
    // A reply that carries no status attribute reads 0 here, so it fails.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}
