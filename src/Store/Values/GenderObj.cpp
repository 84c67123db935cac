/*
 * Stores a gender as a number under its class name and reads it back, refusing a value it does not
 * know.
 */
#include "Store/Values/GenderObj.h"

#include "Store/Values/MyValueTransFrom.h"

QString GenderObj::toStored() const
{
    return MyValueTransFrom::encode(QStringLiteral("GenderObj"), {{QStringLiteral("gender"), int(m_value)}});
}

std::optional<GenderObj> GenderObj::fromStored(const QString &stored)
{
    const auto fields = MyValueTransFrom::decode(QStringLiteral("GenderObj"), stored);
    const auto value =
        fields ? MyValueTransFrom::integerField(*fields, QStringLiteral("gender")) : std::nullopt;
    // Checked before the cast: a stored 2 gives women, 3 gives none.
    if (!value || *value < 0 || *value > 2)
        return std::nullopt;
    return GenderObj(Gender(*value));
}
