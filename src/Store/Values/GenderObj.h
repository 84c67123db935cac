#pragma once

#include <QString>

#include <optional>

// The gender of a user or a bot persona.
class GenderObj
{
public:
    enum class Gender { none = 0, men = 1, women = 2 };

    explicit GenderObj(Gender value)
        : m_value(value)
    {}

    Gender gender() const { return m_value; }

    QString toStored() const;
    // A missing or out-of-range field makes the whole value unreadable (none).
    static std::optional<GenderObj> fromStored(const QString &stored);

private:
    Gender m_value;
};
