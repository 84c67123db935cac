/*
 * Stores the origin of a bot as a number under its class name and reads it back, refusing a value
 * it does not know.
 */
#include "Store/Values/SourceObj.h"

#include "Store/Values/MyValueTransFrom.h"

QString SourceObj::toStored() const
{
    return MyValueTransFrom::encode(QStringLiteral("SourceObj"), {{QStringLiteral("source"), int(m_value)}});
}

std::optional<SourceObj> SourceObj::fromStored(const QString &stored)
{
    const auto fields = MyValueTransFrom::decode(QStringLiteral("SourceObj"), stored);
    const auto value =
        fields ? MyValueTransFrom::integerField(*fields, QStringLiteral("source")) : std::nullopt;
    // Checked before the cast: a stored 1 gives customAdd, 2 gives none.
    if (!value || *value < 0 || *value > 1)
        return std::nullopt;
    return SourceObj(Source(*value));
}
