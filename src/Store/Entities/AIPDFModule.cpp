/*
 * Describes a document conversation to the store and implements its links: one user above it, and
 * sets of documents and messages below it. Each accessor hands a relationship name to the base
 * class, which must match the one in description().
 */
#include "Store/Entities/AIPDFModule.h"

#include "Store/Entities/AIPDF.h"
#include "Store/Entities/AIPDFMessage.h"
#include "Store/Entities/AIUser.h"

EntityDescription AIPDFModule::description()
{
    // Both sets cascade, so deleting a module deletes its documents and messages; AIUser cascades
    // to its modules in the same way. "pdfmodule" is the inverse link that AIPDF and AIPDFMessage
    // declare.
    return {
        entityName(),
        QString(),
        attributeTable(),
        {{QStringLiteral("user"), QStringLiteral("AIUser")}},
        {{QStringLiteral("pdfs"), QStringLiteral("AIPDF"), QStringLiteral("pdfmodule"), DeleteRule::Cascade},
         {QStringLiteral("messages"), QStringLiteral("AIPDFMessage"), QStringLiteral("pdfmodule"),
          DeleteRule::Cascade}},
        {},
        [] { return new AIPDFModule; }};
}

AIUser *AIPDFModule::user() const
{
    return relatedAs<AIUser>(QStringLiteral("user"));
}

void AIPDFModule::setUser(const AIUser *value)
{
    setRelated(QStringLiteral("user"), value);
}

QList<AIPDF *> AIPDFModule::pdfs() const
{
    return relatedSetAs<AIPDF>(QStringLiteral("pdfs"));
}

void AIPDFModule::addPdfsObject(AIPDF *value)
{
    addRelated(QStringLiteral("pdfs"), value);
}

void AIPDFModule::removePdfsObject(AIPDF *value)
{
    removeRelated(QStringLiteral("pdfs"), value);
}

QList<AIPDFMessage *> AIPDFModule::messages() const
{
    return relatedSetAs<AIPDFMessage>(QStringLiteral("messages"));
}

void AIPDFModule::addMessagesObject(AIPDFMessage *value)
{
    addRelated(QStringLiteral("messages"), value);
}

void AIPDFModule::removeMessagesObject(AIPDFMessage *value)
{
    removeRelated(QStringLiteral("messages"), value);
}
