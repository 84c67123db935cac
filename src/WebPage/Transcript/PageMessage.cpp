/*
 * Admits JSON bodies posted by the page and reads their fields. fromBody() is the one way to build
 * a message, since the constructor is private, so each message has a known action. The readers
 * work on the kept body and answer a field of the wrong type with a substitute, not a failure.
 */
#include "WebPage/Transcript/PageMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

PageMessage::PageMessage(const QString &actionType, const QJsonObject &body)
    : m_actionType(actionType)
    , m_body(body)
{}

bool PageMessage::isKnownAction(const QString &actionType)
{
    // Names match whole and case-sensitively. An action added to a page must be added here too, or
    // fromBody() drops its messages.
    static const QSet<QString> actions{
        QStringLiteral("init"),          QStringLiteral("clickLink"),         QStringLiteral("searchOnLine"),
        QStringLiteral("quoteAction"),   QStringLiteral("closeGroupChatTip"), QStringLiteral("clickImg"),
        QStringLiteral("compareAction"), QStringLiteral("contentHeight"),     QStringLiteral("loadOlder"),
    };
    return actions.contains(actionType);
}

std::optional<PageMessage> PageMessage::fromBody(const QJsonValue &body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const QJsonValue action = object.value(QStringLiteral("actionType"));
    if (!action.isString() || !isKnownAction(action.toString()))
        return std::nullopt;
    return PageMessage(action.toString(), object);
}

QString PageMessage::text(const QString &key) const
{
    const QJsonValue value = m_body.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // A whole number is printed without fraction or exponent: 1e17 becomes
        // "100000000000000000", where the 'g' format would give "1e+17". For the others 17
        // significant digits are enough to read back the same double.
        return number == qint64(number) ? QString::number(qint64(number)) : QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QString PageMessage::textForm(const QString &key) const
{
    const QJsonValue value = m_body.value(key);
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("null");
    // QJsonDocument holds an array or an object, not a single value, so strings, numbers and
    // Booleans go on to text().
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return text(key);
}

double PageMessage::number(const QString &key, double fallback) const
{
    const QJsonValue value = m_body.value(key);
    // No conversion from text: a field holding the string "12" gives `fallback`.
    return value.isDouble() ? value.toDouble() : fallback;
}
