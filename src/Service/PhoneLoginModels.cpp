/*
 * Decodes the captcha reply and builds the JSON bodies of the code and sign-in requests, leaving
 * the checks on each value read to JsonReader.
 */
#include "Service/PhoneLoginModels.h"

#include "Service/Pipeline/JsonReader.h"

namespace AINetwork {

std::optional<AIPhoneLoginImage::ResultModel>
AIPhoneLoginImage::ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    ResultModel model;
    model.key = reader.string(QStringLiteral("key"));
    model.image = reader.string(QStringLiteral("image"));
    // An absent or null "expire_at" leaves the model valid, but a value that is not a whole number
    // fails the entire model.
    model.expireAt = reader.optionalInt64(QStringLiteral("expire_at"));
    // No check is needed between the reads: the first failure sticks in the reader and makes this
    // return none.
    return reader.result(model, why);
}

QJsonObject AIPhoneCode::RequestModal::toJson() const
{
    return {
        {QStringLiteral("key"), key}, {QStringLiteral("captcha"), captcha}, {QStringLiteral("phone"), phone}};
}

QJsonObject AIPhoneLogin::RequestModal::toJson() const
{
    return {{QStringLiteral("app_name"), appName},   {QStringLiteral("app_version"), appVersion},
            {QStringLiteral("from"), from},          {QStringLiteral("phone"), phone},
            {QStringLiteral("device_id"), deviceId}, {QStringLiteral("code"), code}};
}

} // namespace AINetwork
