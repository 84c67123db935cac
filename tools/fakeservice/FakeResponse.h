#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// What the fake service answers. A response with parts is sent with chunked transfer encoding,
// one HTTP chunk per part, `partDelayMs` apart; `abortAfterParts` cuts the connection instead of ending it.
struct FakeResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QList<QByteArray> parts;
    int delayMs = 0;
    int partDelayMs = 0;
    int abortAfterParts = -1;
    // Hostile endings, after the parts: `endless` is sent again and again until the client goes away (as
    // fast as it reads, never more than a little ahead); `stall` keeps the connection open and silent.
    QByteArray endless;
    bool stall = false;

    // The service's reply envelope {"code", "data", "msg"}.
    static FakeResponse envelope(int code, const QJsonValue &data = QJsonValue::Null,
                                 const QString &msg = QString());
    static FakeResponse json(const QJsonValue &value, int status = 200);
    static FakeResponse notFound();

    // Cuts `body` into parts at the given byte offsets (out-of-range offsets are ignored).
    void splitAt(const QList<int> &offsets);
};
