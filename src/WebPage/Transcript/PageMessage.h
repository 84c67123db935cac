#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// A message the page posted to "toNative": a JSON object whose "actionType" names one of the page's
// actions. Anything else is not a page message.
class PageMessage
{
public:
    // Nothing for a body that is not an object or whose "actionType" is not one the pages send.
    static std::optional<PageMessage> fromBody(const QJsonValue &body);

    QString actionType() const { return m_actionType; }
    QJsonObject body() const { return m_body; }

    // A field as a plain value: a string as it is, a number as its decimal text, a Boolean as "true" or
    // "false"; null, missing, arrays and objects as the empty text.
    QString text(const QString &key) const;
    // Like text(), except that null and a missing field read as "null" and arrays and objects as their
    // JSON text.
    QString textForm(const QString &key) const;
    // A number field, or `fallback` when the field is not a number.
    double number(const QString &key, double fallback = 0) const;

    // The actions of the chat page and of the quick-ask page.
    static bool isKnownAction(const QString &actionType);

private:
    PageMessage(const QString &actionType, const QJsonObject &body);

    QString m_actionType;
    QJsonObject m_body;
};
