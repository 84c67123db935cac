/*
 * Builds the prompt requests in two steps: a body or query function shapes the JSON, and a sender
 * pairs it with a path under the service address and hands it to request. The writing calls go
 * through post and travel as JSON bodies, the two reading calls as GET queries. Stored ids pass
 * through serviceId on their way into a body, so the service gets a number.
 */
#include "Service/PromptEndpoints.h"

#include "Foundation/Text/InterfaceLanguage.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"

#include <QRegularExpression>

#include <charconv>

namespace AINetwork::PromptEndpoints {

namespace {
// The common fields without "device_id", which is why commonParameters is not used here.
QJsonObject appFields()
{
    return {{QStringLiteral("app_name"), appName()},
            {QStringLiteral("app_version"), PublicConfigure::shared().appVersion()}};
}

std::shared_ptr<ServiceRequest> post(const QString &path, const QJsonObject &body)
{
    return request(serviceURL(path), QByteArrayLiteral("POST"), body);
}
} // namespace

QJsonObject createBody(const PromptText &text, const QString &key)
{
    return {{QStringLiteral("name"), text.name},
            {QStringLiteral("content"), text.content},
            {QStringLiteral("is_template"), false},
            {QStringLiteral("type"), QStringLiteral("ios")},
            {QStringLiteral("key"), key}};
}

// An id that serviceId can't read does not stop the request; it goes out with "id": -1.
QJsonObject editBody(const QString &uniqueId, const PromptText &text)
{
    return {{QStringLiteral("name"), text.name},
            {QStringLiteral("content"), text.content},
            {QStringLiteral("id"), serviceId(uniqueId)}};
}

QJsonObject deleteBody(const QString &uniqueId)
{
    return {{QStringLiteral("status"), QStringLiteral("Deleted")},
            {QStringLiteral("id"), serviceId(uniqueId)}};
}

QJsonObject orderBody(const QString &sceneRawValue, const QString &order)
{
    QString use = sceneRawValue;
    // Every ">>" and "<<" goes, wherever it stands: "<<chat>>" becomes "chat", and a name without
    // brackets stays as it is.
    use.remove(QStringLiteral(">>"));
    use.remove(QStringLiteral("<<"));
    QJsonObject body = appFields();
    body.insert(QStringLiteral("use"), use);
    body.insert(QStringLiteral("order"), order);
    return body;
}

QJsonObject listQuery(int page)
{
    QJsonObject query = appFields();
    // The page number is not checked or shifted here; page 3 goes out as "page=3", and the caller
    // counts the pages.
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("page_size"), QStringLiteral("100"));
    query.insert(QStringLiteral("language"), InterfaceLanguage::currentLanguageCode());
    return query;
}

std::shared_ptr<ServiceRequest> createPrompt(const PromptText &text, const QString &key)
{
    return post(QStringLiteral("v1/prompt/create"), createBody(text, key));
}

std::shared_ptr<ServiceRequest> editPrompt(const QString &uniqueId, const PromptText &text)
{
    return post(QStringLiteral("v1/prompt/edit"), editBody(uniqueId, text));
}

// Deletion is a status change, so it shares the update path and sends no texts.
std::shared_ptr<ServiceRequest> deletePrompt(const QString &uniqueId)
{
    return post(QStringLiteral("v1/prompt/update"), deleteBody(uniqueId));
}

std::shared_ptr<ServiceRequest> savePromptOrder(const QString &sceneRawValue, const QString &order)
{
    return post(QStringLiteral("v1/prompt/set_order"), orderBody(sceneRawValue, order));
}

std::shared_ptr<ServiceRequest> getPromptOrder()
{
    return request(serviceURL(QStringLiteral("v1/prompt/get_order")), QByteArrayLiteral("GET"), appFields());
}

std::shared_ptr<ServiceRequest> listAllPrompts(int page)
{
    return request(serviceURL(QStringLiteral("v1/prompt/list_all")), QByteArrayLiteral("GET"),
                   listQuery(page));
}

qint64 serviceId(const QString &uniqueId)
{
    // QString::toLongLong alone would take spaces around the digits.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+$"));
    bool ok = false;
    // The pattern lets only digits with an optional minus through, and toLongLong then rejects
    // what exceeds 64 bits: "42" gives 42, "4x" never reaches the conversion, and
    // "9223372036854775808" matches but overflows. In both failures ok stays or turns false. A
    // stored "-1" gives the same result as a failure, so callers can't tell them apart.
    const qint64 id = decimal.match(uniqueId).hasMatch() ? uniqueId.toLongLong(&ok) : 0;
    return ok ? id : -1;
}

QString customKey(double secondsSinceEpoch)
{
    // std::to_chars with the fixed format is the shortest form that reads back, without an exponent.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, secondsSinceEpoch, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length comes from the end pointer. 1700000000.25
    // gives "custom_1700000000.25", and 1700000000.0 gives "custom_1700000000" without a point.
    return QStringLiteral("custom_") + QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace AINetwork::PromptEndpoints
