/*
 * Stores the chat route by its name, not its number, so reordering the enumerators leaves stored
 * text readable. Both directions share one spelling, the one in rawValue.
 */
#include "Store/Values/SupportApiObj.h"

#include "Store/Values/MyValueTransFrom.h"

namespace {
const QString className = QStringLiteral("SupportApiObj");
const QString key = QStringLiteral("supportApiType");
} // namespace

QString SupportApiObj::rawValue(SupportApiType type)
{
    // These texts are the stored form: after a change here, older rows no longer match and read as
    // defaultApi.
    switch (type) {
    case SupportApiType::defaultApi:
        return QStringLiteral("defaultApi");
    case SupportApiType::webApi:
        return QStringLiteral("webApi");
    case SupportApiType::customKeyApi:
        return QStringLiteral("customKeyApi");
    }
    return QString();
}

std::optional<SupportApiObj::SupportApiType> SupportApiObj::fromRawValue(const QString &text)
{
    // Searches by comparing with rawValue, case-sensitively. A new enumerator must be added to
    // this list as well as to the switch, or its stored text is not recognised.
    for (const auto type :
         {SupportApiType::defaultApi, SupportApiType::webApi, SupportApiType::customKeyApi}) {
        if (rawValue(type) == text)
            return type;
    }
    return std::nullopt;
}

QString SupportApiObj::toStored() const
{
    return MyValueTransFrom::encode(className, {{key, rawValue(m_value)}});
}

std::optional<SupportApiObj> SupportApiObj::fromStored(const QString &stored)
{
    const auto fields = MyValueTransFrom::decode(className, stored);
    if (!fields)
        return std::nullopt;
    const auto text = MyValueTransFrom::stringField(*fields, key);
    const auto type = text ? fromRawValue(*text) : std::nullopt;
    return SupportApiObj(type.value_or(SupportApiType::defaultApi));
}
