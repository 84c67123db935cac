#include "Store/Entities/AIPDFMessage.h"

#include "Store/Entities/AIPDFModule.h"

EntityDescription AIPDFMessage::description()
{
    return {entityName(),
            QString(),
            {{QStringLiteral("id"), AttributeType::Text},
             {QStringLiteral("ask"), AttributeType::Text},
             {QStringLiteral("questpar"), AttributeType::Text},
             {QStringLiteral("message"), AttributeType::Text},
             {QStringLiteral("resultMsg"), AttributeType::Text},
             {QStringLiteral("owner"), AttributeType::Bool},
             {QStringLiteral("state"), AttributeType::Integer},
             {QStringLiteral("messageType"), AttributeType::Integer},
             {QStringLiteral("messageFormat"), AttributeType::Integer},
             {QStringLiteral("createTime"), AttributeType::Double},
             {QStringLiteral("modifyTime"), AttributeType::Double}},
            {{QStringLiteral("pdfmodule"), QStringLiteral("AIPDFModule")}},
            {},
            {},
            [] { return new AIPDFMessage; }};
}

AIPDFModule *AIPDFMessage::pdfmodule() const
{
    return relatedAs<AIPDFModule>(QStringLiteral("pdfmodule"));
}

void AIPDFMessage::setPdfmodule(const AIPDFModule *value)
{
    setRelated(QStringLiteral("pdfmodule"), value);
}
