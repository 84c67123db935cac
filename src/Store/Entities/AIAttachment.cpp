#include "Store/Entities/AIAttachment.h"

EntityDescription AIAttachment::description()
{
    return {entityName(),
            QString(),
            {{QStringLiteral("id"), AttributeType::Text},
             {QStringLiteral("mimeType"), AttributeType::Text},
             {QStringLiteral("createTime"), AttributeType::Double},
             {QStringLiteral("fileType"), AttributeType::Data},
             {QStringLiteral("removed"), AttributeType::Bool},
             {QStringLiteral("remoteUrl"), AttributeType::Text}},
            {},
            {},
            {},
            [] { return new AIAttachment; }};
}
