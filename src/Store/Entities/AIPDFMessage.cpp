/*
 * Describes a document conversation's message to the store and links it to that conversation,
 * using the relationship name "pdfmodule" in description() and in both accessors.
 */
#include "Store/Entities/AIPDFMessage.h"

#include "Store/Entities/AIPDFModule.h"

EntityDescription AIPDFMessage::description()
{
    return {entityName(),
            QString(),
            attributeTable(),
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
