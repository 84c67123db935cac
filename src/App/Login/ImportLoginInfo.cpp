/*
 * Turns a notification's map into a sign-in request: a missing "closeAble" counts as true, missing
 * texts stay empty, and isSheeting and callback keep their defaults.
 */
#include "App/Login/ImportLoginInfo.h"

#include <QVariantMap>

std::optional<ImportLoginInfo> ImportLoginInfo::fromPayload(const QVariant &payload)
{
    if (payload.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = payload.toMap();
    ImportLoginInfo request;
    request.closeAble = map.value(QStringLiteral("closeAble"), true).toBool();
    request.incomeTitle = map.value(QStringLiteral("incomeTitle")).toString();
    request.incomeDesc = map.value(QStringLiteral("incomeDesc")).toString();
    return request;
}
