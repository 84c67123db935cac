#pragma once

#include <QJsonValue>
#include <QObject>

// The object the page sees as "toNative" on its web channel; the page posts its actions to it.
class PageChannel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void postMessage(const QJsonValue &body) { emit messagePosted(body); }

signals:
    void messagePosted(const QJsonValue &body);
};
