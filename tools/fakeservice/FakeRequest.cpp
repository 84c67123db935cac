#include "FakeRequest.h"

#include <QJsonDocument>

QJsonObject FakeRequest::jsonBody() const
{
    return QJsonDocument::fromJson(body).object();
}

QJsonObject FakeRequest::toLogEntry() const
{
    QJsonObject queryObject;
    for (const auto &item : query.queryItems(QUrl::FullyDecoded))
        queryObject.insert(item.first, item.second);
    QJsonObject headerObject;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        headerObject.insert(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    return QJsonObject{{QStringLiteral("method"), method},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("query"), queryObject},
                       {QStringLiteral("headers"), headerObject},
                       {QStringLiteral("body"), QString::fromUtf8(body)}};
}
