#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

// One HTTP request as the fake service received it. Header names are lower case.
struct FakeRequest
{
    QString method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The body as a JSON object, or an empty object when it is not one.
    QJsonObject jsonBody() const;
    QJsonObject toLogEntry() const;
};
