/*
 * Declares the attachment entity from one macro list: each row gives an attribute's type, key and
 * capitalised name, and the class hands the whole list to ORBEL_ATTRIBUTES.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

// AIAttachment's stored attributes (see Store/Engine/AttributeTable.h).
#define AIAttachment_ATTRIBUTES(A)                                                                           \
    A(QString, id, Id)                                                                                       \
    A(QString, mimeType, MimeType)                                                                           \
    A(double, createTime, CreateTime)                                                                        \
    A(QByteArray, fileType, FileType)                                                                        \
    A(bool, removed, Removed)                                                                                \
    A(QString, remoteUrl, RemoteUrl)

// An attachment (part of the model; no records are made).
class AIAttachment : public ManagedObject
{
public:
    // description() uses this same name for the entity, and StoreModel finds entities by it, so
    // the two cannot drift apart.
    static QString entityName() { return QStringLiteral("AIAttachment"); }
    static EntityDescription description();

    ORBEL_ATTRIBUTES(AIAttachment_ATTRIBUTES)
};
