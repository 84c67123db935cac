#pragma once

#include <QString>

#include <optional>

// Whether a contact is a person or a bot, and for a bot the kind of bot.
class PeopleObj
{
public:
    enum class PeopleType { people = 0, robot = 1 };
    enum class ChatbotType {
        rolePlayBot = 1,
        chatAIBot,
        gpt4Bot,
        bardBot,
        claude2Bot,
        claudeInstant,
        gpt3Bot
    };

    PeopleObj(PeopleType peopleType, ChatbotType chatbotType)
        : m_peopleType(peopleType)
        , m_chatbotType(chatbotType)
    {}
    // 0 gives people, anything else robot; a bot kind outside 1..7, or none, gives rolePlayBot.
    static PeopleObj fromRaw(qint64 peopleType, std::optional<qint64> chatbotType);

    PeopleType peopleType() const { return m_peopleType; }
    ChatbotType chatbotType() const { return m_chatbotType; }

    QString toStored() const;
    // Unreadable fields fall back on their own (robot, rolePlayBot); only an unreadable root gives none.
    static std::optional<PeopleObj> fromStored(const QString &stored);

private:
    PeopleType m_peopleType;
    ChatbotType m_chatbotType;
};
