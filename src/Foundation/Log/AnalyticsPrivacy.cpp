/*
 * Decides by a parameter's name whether it may be kept, and copies the permitted ones into a new
 * map, leaving the caller's map unchanged.
 */
#include "Foundation/Log/AnalyticsPrivacy.h"

#include <QStringList>

bool AnalyticsPrivacy::isPrivateKey(const QString &key)
{
    static const QStringList kMarks = {
        QStringLiteral("token"),         QStringLiteral("secret"),   QStringLiteral("password"),
        QStringLiteral("authorization"), QStringLiteral("cookie"),   QStringLiteral("clipboard"),
        QStringLiteral("pasteboard"),    QStringLiteral("selected"), QStringLiteral("selection"),
    };
    const QString lower = key.toLower();
    // A mark counts anywhere in the name and in any letter case: "accessToken" is dropped, and so
    // is "tokenCount".
    for (const QString &mark : kMarks) {
        if (lower.contains(mark))
            return true;
    }
    return false;
}

QVariantMap AnalyticsPrivacy::scrub(const QVariantMap &parameters)
{
    QVariantMap clean;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (!isPrivateKey(it.key()))
            clean.insert(it.key(), it.value());
    }
    return clean;
}
