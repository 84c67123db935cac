/*
 * Stores the kind of contact as two numbers and rebuilds it leniently, from raw numbers or from
 * stored text. An unknown number turns into a default instead of losing the contact.
 */
#include "Store/Values/PeopleObj.h"

#include "Store/Values/MyValueTransFrom.h"

namespace {
const QString className = QStringLiteral("PeopleObj");
}

PeopleObj PeopleObj::fromRaw(qint64 peopleType, std::optional<qint64> chatbotType)
{
    // The range is tested before the cast: 3 gives gpt4Bot, while 0, 8 or no value gives
    // rolePlayBot.
    const ChatbotType kind = chatbotType && *chatbotType >= 1 && *chatbotType <= 7 ? ChatbotType(*chatbotType)
                                                                                   : ChatbotType::rolePlayBot;
    return PeopleObj(peopleType == 0 ? PeopleType::people : PeopleType::robot, kind);
}

QString PeopleObj::toStored() const
{
    return MyValueTransFrom::encode(className, {{QStringLiteral("peopleType"), int(m_peopleType)},
                                                {QStringLiteral("chatbotType"), int(m_chatbotType)}});
}

std::optional<PeopleObj> PeopleObj::fromStored(const QString &stored)
{
    const auto fields = MyValueTransFrom::decode(className, stored);
    if (!fields)
        return std::nullopt;
    const auto people = MyValueTransFrom::integerField(*fields, QStringLiteral("peopleType"));
    const auto bot = MyValueTransFrom::integerField(*fields, QStringLiteral("chatbotType"));
    // Each field is judged alone: peopleType 0 with chatbotType 9 gives people and rolePlayBot,
    // and a missing peopleType gives robot.
    return PeopleObj(people && *people == 0 ? PeopleType::people : PeopleType::robot,
                     bot && *bot >= 1 && *bot <= 7 ? ChatbotType(*bot) : ChatbotType::rolePlayBot);
}
