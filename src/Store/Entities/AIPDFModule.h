/*
 * Declares the stored document conversation, which sits between a user and the documents and
 * messages that belong to it. Its own values are in the attribute macro, while the links are
 * declared as accessors and described in description().
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIPDF;
class AIPDFMessage;
class AIUser;

// AIPDFModule's stored attributes (see Store/Engine/AttributeTable.h).
#define AIPDFModule_ATTRIBUTES(A)                                                                            \
    A(QString, id, Id)                                                                                       \
    A(QString, cid, Cid)                                                                                     \
    A(QString, lastMsg, LastMsg)                                                                             \
    A(qint64, chatState, ChatState)                                                                          \
    A(double, createTime, CreateTime)                                                                        \
    A(double, modifyTime, ModifyTime)

// A document conversation (part of the model; no records are made).
class AIPDFModule : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIPDFModule"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIPDFModule_ATTRIBUTES)

    AIUser *user() const;
    // The inverse of AIUser::pdfmodules(), through which deleting the user also deletes the
    // conversation.
    void setUser(const AIUser *value);
    // The getters return a list by value, so changing that list does not change the relationship;
    // use the add and remove methods for that.
    QList<AIPDF *> pdfs() const;
    void addPdfsObject(AIPDF *value);
    void removePdfsObject(AIPDF *value);
    QList<AIPDFMessage *> messages() const;
    void addMessagesObject(AIPDFMessage *value);
    void removeMessagesObject(AIPDFMessage *value);
};
