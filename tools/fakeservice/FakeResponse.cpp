/*
 * Builds the replies of the fake service and cuts a body into the parts that are sent as chunks.
 * The envelope and the not-found answer both go through json(), which sets the content type.
 */
#include "FakeResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

FakeResponse FakeResponse::envelope(int code, const QJsonValue &data, const QString &msg)
{
    // A null msg becomes "success" for code 0; an empty but non-null one is kept. The HTTP status
    // stays 200 whatever the code.
    QJsonObject object{{QStringLiteral("code"), code},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("msg"), msg.isNull() ? (code == 0 ? QStringLiteral("success") : QString()) : msg}};
    return json(object);
}

FakeResponse FakeResponse::json(const QJsonValue &value, int status)
{
    FakeResponse response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    // A QJsonDocument holds only an object or array, so a bare value is wrapped in an array and
    // the brackets cut off: [true] becomes true.
    if (value.isObject())
        response.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        response.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        response.body = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return response;
}

FakeResponse FakeResponse::notFound()
{
    FakeResponse response = envelope(404, QJsonValue::Null, QStringLiteral("no such endpoint"));
    response.status = 404;
    return response;
}

void FakeResponse::splitAt(const QList<int> &offsets)
{
    QList<int> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    parts.clear();
    int start = 0;
    // For ten bytes and offsets 7, 4, 4, 12 the parts are 4, 3 and 3 bytes; the repeat and the 12
    // are skipped.
    for (int offset : sorted) {
        if (offset <= start || offset >= body.size())
            continue;
        parts.append(body.mid(start, offset - start));
        start = offset;
    }
    parts.append(body.mid(start));
}
