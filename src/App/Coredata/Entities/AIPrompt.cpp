/*
 * Tells the store engine which attributes and which relation a prompt record has, and how to
 * create an empty one. The accessors in the header reach the same attributes by name, while the
 * link to the user is read and written here, where the full user type is known.
 */
#include "App/Coredata/Entities/AIPrompt.h"

#include "App/Coredata/Entities/AIUser.h"

EntityDescription AIPrompt::description()
{
    // Each name has to match its accessors letter for letter, and each type the reader used: Text
    // goes with text(), Bool with flag(), Integer with integer(), Double with number().
    return {entityName(),
            QString(),
            {{QStringLiteral("uniqueId"), AttributeType::Text},
             {QStringLiteral("key"), AttributeType::Text},
             {QStringLiteral("name"), AttributeType::Text},
             {QStringLiteral("displayName"), AttributeType::Text},
             {QStringLiteral("shortName"), AttributeType::Text},
             {QStringLiteral("prompt"), AttributeType::Text},
             {QStringLiteral("placeholder"), AttributeType::Text},
             {QStringLiteral("parentKey"), AttributeType::Text},
             {QStringLiteral("hasChild"), AttributeType::Bool},
             {QStringLiteral("isTemplate"), AttributeType::Bool},
             {QStringLiteral("svgIconXml"), AttributeType::Text},
             {QStringLiteral("status"), AttributeType::Text},
             {QStringLiteral("inUse"), AttributeType::Text},
             {QStringLiteral("hide"), AttributeType::Bool},
             {QStringLiteral("barPin"), AttributeType::Bool},
             {QStringLiteral("barSortIndex"), AttributeType::Integer},
             {QStringLiteral("sortNumber"), AttributeType::Double}},
            {{QStringLiteral("user"), QStringLiteral("AIUser")}},
            {},
            {},
            [] { return new AIPrompt; }};
}

AIUser *AIPrompt::user() const
{
    return relatedAs<AIUser>(QStringLiteral("user"));
}

void AIPrompt::setUser(const AIUser *value)
{
    setRelated(QStringLiteral("user"), value);
}
