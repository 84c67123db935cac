#pragma once

#include <QString>

#include <optional>

// Which chat route a stored message went through.
class SupportApiObj
{
public:
    enum class SupportApiType { defaultApi, webApi, customKeyApi };

    explicit SupportApiObj(SupportApiType value)
        : m_value(value)
    {}

    SupportApiType supportApiType() const { return m_value; }
    static QString rawValue(SupportApiType type);
    static std::optional<SupportApiType> fromRawValue(const QString &text);

    QString toStored() const;
    // An unreadable field gives defaultApi; only an unreadable root gives none.
    static std::optional<SupportApiObj> fromStored(const QString &stored);

private:
    SupportApiType m_value;
};
