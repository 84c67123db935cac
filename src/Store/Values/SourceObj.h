#pragma once

#include <QString>

#include <optional>

// Where a bot comes from: built in or added by the user.
class SourceObj
{
public:
    enum class Source { system = 0, customAdd = 1 };

    explicit SourceObj(Source value)
        : m_value(value)
    {}

    Source source() const { return m_value; }

    QString toStored() const;
    // A missing or out-of-range field makes the whole value unreadable (none).
    static std::optional<SourceObj> fromStored(const QString &stored);

private:
    Source m_value;
};
