#pragma once

#include <QJsonValue>
#include <QObject>

// The object the page sees as "toNative" on its web channel; the page posts its actions to it.
class PageChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void postMessage(const QJsonValue &body) { Q_EMIT messagePosted(body); }

Q_SIGNALS:
    void messagePosted(const QJsonValue &body);
};
