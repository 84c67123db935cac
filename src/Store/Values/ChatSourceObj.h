#pragma once

#include <QString>

#include <optional>

// Who wrote a stored message: the user (me) or an answering bot (other).
class ChatSourceObj
{
public:
    enum class SourceType { me = 0, other = 1 };

    explicit ChatSourceObj(SourceType value)
        : m_value(value)
    {}

    SourceType source() const { return m_value; }

    QString toStored() const;
    // A missing or out-of-range field makes the whole value unreadable (none).
    static std::optional<ChatSourceObj> fromStored(const QString &stored);

private:
    SourceType m_value;
};
