/*
 * Declares the stored record of one message in a document conversation. Its plain values come from
 * the attribute macro, and its place in a conversation is a separate to-one link to AIPDFModule,
 * so a message belongs to one conversation at most.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIPDFModule;

// AIPDFMessage's stored attributes (see Store/Engine/AttributeTable.h).
#define AIPDFMessage_ATTRIBUTES(A)                                                                           \
    A(QString, id, Id)                                                                                       \
    A(QString, ask, Ask)                                                                                     \
    A(QString, questpar, Questpar)                                                                           \
    A(QString, message, Message)                                                                             \
    A(QString, resultMsg, ResultMsg)                                                                         \
    A(bool, owner, Owner)                                                                                    \
    A(qint64, state, State)                                                                                  \
    A(qint64, messageType, MessageType)                                                                      \
    A(qint64, messageFormat, MessageFormat)                                                                  \
    A(double, createTime, CreateTime)                                                                        \
    A(double, modifyTime, ModifyTime)

// A message of a document conversation (part of the model; no records are made).
class AIPDFMessage : public ManagedObject
{
public:
    // The "messages" relationship of AIPDFModule refers to the entity by this literal name, so the
    // two must change together.
    static QString entityName() { return QStringLiteral("AIPDFMessage"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIPDFMessage_ATTRIBUTES)

    AIPDFModule *pdfmodule() const;
    // Sets the inverse of AIPDFModule::messages(). That relationship has a Cascade rule, so a
    // linked message is deleted with its module.
    void setPdfmodule(const AIPDFModule *value);
};
