/*
 * Reduces a failed request to the text and number that views show, and parses bytes into a JSON
 * object.
 */
#include "Service/Pipeline/ServiceError.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace AINetwork {

ServiceError nsErrorFromRequestError(const std::optional<RequestError> &error)
{
    if (!error)
        return {QStringLiteral(u"未知错误"), 567890};
    return {error->description, requestErrorCode(*error).value_or(0)};
}

std::optional<int> requestErrorCode(const RequestError &error)
{
    return error.serviceCode();
}

std::optional<QJsonObject> dictionaryFromJSONData(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // A top-level array such as [1] parses without an error, so the type needs its own test.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace AINetwork
