/*
 * Builds the failure record for each way a request can end badly, so that kind, code and
 * description always agree. Fields a builder does not set keep their defaults; a cancelled or
 * undecodable request thus has code 0. serviceCode() later recovers the number the service sent,
 * which `code` alone does not always show.
 */
#include "Service/Pipeline/RequestError.h"

#include <QJsonObject>

RequestError RequestError::transport(int networkError, const QString &text)
{
    RequestError error;
    error.kind = Kind::transport;
    error.code = networkError;
    error.description = text;
    return error;
}

RequestError RequestError::cancelled()
{
    RequestError error;
    error.kind = Kind::cancelled;
    error.description = QStringLiteral("Request explicitly cancelled.");
    return error;
}

// The reason is stored next to the text, so callers can branch on tokenError without parsing the
// description.
RequestError RequestError::adaptation(TokenError reason)
{
    RequestError error;
    error.kind = Kind::adaptation;
    error.tokenError = reason;
    error.description =
        reason == TokenError::uninit
            ? QStringLiteral("Request adaptation failed: not signed in yet (uninit).")
            : QStringLiteral("Request adaptation failed: no guest sign-in allowed (invalidToken).");
    return error;
}

// The status goes into both number fields: 500 gives code 500 and httpStatus 500.
RequestError RequestError::missingBody(int httpStatus)
{
    RequestError error;
    error.kind = Kind::missingBody;
    error.code = httpStatus;
    error.httpStatus = httpStatus;
    error.description =
        QStringLiteral("Response could not be validated: the reply has no body (HTTP status %1).")
            .arg(httpStatus);
    return error;
}

RequestError RequestError::tokenInvalid(const QJsonValue &reply, int httpStatus)
{
    RequestError error;
    error.kind = Kind::tokenInvalid;
    // Fixed, whichever code the service sent: a reply with 1006 gets code 1001 here, and the 1006
    // stays readable in `data` through serviceCode().
    error.code = 1001;
    error.data = reply;
    error.httpStatus = httpStatus;
    error.description = QStringLiteral(u"Token无效");
    return error;
}

RequestError RequestError::decoding(const QString &why)
{
    RequestError error;
    error.kind = Kind::decoding;
    error.description = QStringLiteral("The reply could not be decoded: %1.").arg(why);
    return error;
}

// The service's own message becomes the description unchanged, so it may be empty.
RequestError RequestError::service(int code, const QString &msg, const QJsonValue &reply)
{
    RequestError error;
    error.kind = Kind::service;
    error.code = code;
    error.data = reply;
    error.description = msg;
    return error;
}

std::optional<int> RequestError::serviceCode() const
{
    if (kind == Kind::service)
        return code;
    if (kind != Kind::tokenInvalid)
        return std::nullopt;
    // If `data` is no object, the lookup finds nothing and the result is none, as for a "code"
    // that is neither number nor Boolean.
    const QJsonValue value = data.toObject().value(QLatin1String("code"));
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble())
        return static_cast<int>(value.toDouble());
    return std::nullopt;
}
