/*
 * Stores a chat source as its number in a "source" field and reads it back, giving none when the
 * text cannot be decoded or the field yields no integer.
 */
#include "Store/Values/ChatSourceObj.h"

#include "Store/Values/MyValueTransFrom.h"

QString ChatSourceObj::toStored() const
{
    return MyValueTransFrom::encode(QStringLiteral("ChatSourceObj"),
                                    {{QStringLiteral("source"), int(m_value)}});
}

std::optional<ChatSourceObj> ChatSourceObj::fromStored(const QString &stored)
{
    const auto fields = MyValueTransFrom::decode(QStringLiteral("ChatSourceObj"), stored);
    const auto value =
        fields ? MyValueTransFrom::integerField(*fields, QStringLiteral("source")) : std::nullopt;
    // Checked before the cast to SourceType: 0 and 1 are accepted, 2 gives none.
    if (!value || *value < 0 || *value > 1)
        return std::nullopt;
    return ChatSourceObj(SourceType(*value));
}
