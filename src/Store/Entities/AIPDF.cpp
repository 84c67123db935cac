#include "Store/Entities/AIPDF.h"

#include "Store/Entities/AIPDFModule.h"

EntityDescription AIPDF::description()
{
    return {entityName(),
            QString(),
            {{QStringLiteral("id"), AttributeType::Text},
             {QStringLiteral("eid"), AttributeType::Text},
             {QStringLiteral("name"), AttributeType::Text},
             {QStringLiteral("fileName"), AttributeType::Text},
             {QStringLiteral("fileType"), AttributeType::Text},
             {QStringLiteral("fileSize"), AttributeType::Integer},
             {QStringLiteral("pages"), AttributeType::Integer},
             {QStringLiteral("author"), AttributeType::Text},
             {QStringLiteral("producer"), AttributeType::Text},
             {QStringLiteral("md5"), AttributeType::Text},
             {QStringLiteral("thumb"), AttributeType::Data},
             {QStringLiteral("sourcePath"), AttributeType::Data},
             {QStringLiteral("txtPath"), AttributeType::Data},
             {QStringLiteral("failureData"), AttributeType::Data},
             {QStringLiteral("state"), AttributeType::Integer},
             {QStringLiteral("progress"), AttributeType::Double},
             {QStringLiteral("uploadResultMsg"), AttributeType::Text},
             {QStringLiteral("shouldUploadFacade"), AttributeType::Bool},
             {QStringLiteral("detectioned"), AttributeType::Bool},
             {QStringLiteral("createTime"), AttributeType::Double}},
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
