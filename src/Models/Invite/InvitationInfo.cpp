#include "Models/Invite/InvitationInfo.h"

#include "Foundation/Text/StringHelpers.h"

#include <QDateTime>
#include <QJsonObject>

#include <cmath>

namespace {
// 9999-12-31 23:59:59 UTC: later days have no "yyyy-MM-dd", and the conversion of a double far beyond
// qint64's range is undefined.
constexpr double latestTime = 253402300799.0;
} // namespace

InvitationInfo InvitationInfo::fromJson(const QJsonValue &entry)
{
    const QJsonObject object = entry.toObject();
    InvitationInfo info;
    info.registerType = object.value(QLatin1String("status")).toString() == QLatin1String("Finished");
    const QJsonValue created = object.value(QLatin1String("create_time"));
    const double seconds = created.toDouble(-1);
    if (created.isDouble() && std::isfinite(seconds) && seconds >= 0 && seconds <= latestTime) {
        info.time = QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::LocalTime)
                        .toString(QStringLiteral("yyyy-MM-dd"));
    }
    const QJsonValue user = object.value(QLatin1String("user_info"));
    if (user.isObject()) {
        const QJsonObject u = user.toObject();
        const auto nonEmpty = [&u](const char *key) {
            const QJsonValue v = u.value(QLatin1String(key));
            return v.isString() && !v.toString().isEmpty() ? v.toString() : QString();
        };
        info.value = nonEmpty("email");
        if (info.value.isEmpty())
            info.value = nonEmpty("phone");
        if (info.value.isEmpty())
            info.value = u.value(QLatin1String("nickname")).toString();
    }
    return info;
}

QString InvitationInfo::maskedIfEmail(const QString &value)
{
    if (!value.contains(QLatin1Char('@')))
        return value;
    // A value of "@" alone has no local part to mask: it shows as it is.
    const QString masked = StringHelpers::maskedEmail(value);
    return masked.isEmpty() ? value : masked;
}
