/*
 * Describes a document record to the store and links it to its conversation. "pdfmodule" must be
 * spelled alike in description(), the getter and the setter.
 */
#include "Store/Entities/AIPDF.h"

#include "Store/Entities/AIPDFModule.h"

EntityDescription AIPDF::description()
{
    return {entityName(),
            QString(),
            attributeTable(),
            {{QStringLiteral("pdfmodule"), QStringLiteral("AIPDFModule")}},
            {},
            {},
            [] { return new AIPDF; }};
}

AIPDFModule *AIPDF::pdfmodule() const
{
    return relatedAs<AIPDFModule>(QStringLiteral("pdfmodule"));
}

void AIPDF::setPdfmodule(const AIPDFModule *value)
{
    setRelated(QStringLiteral("pdfmodule"), value);
}
