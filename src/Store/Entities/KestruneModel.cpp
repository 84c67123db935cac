/*
 * Pairs the entity descriptions with the SQL that creates their tables; model() collects both into
 * one StoreModel, taking the scripts from migrations(). The two sides are written separately and
 * must agree: a new stored attribute needs a column of the same name, added by a script. In
 * AIUser, for instance, the attribute read as isDefault carries the stored name "default", and
 * that is its column. Attribute columns for numbers and flags are NOT NULL with default 0, while
 * those for texts and blobs may be null, as may the to-one relationships.
 */
#include "Store/Entities/KestruneModel.h"

#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIAttachment.h"
#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatModel.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPDF.h"
#include "Store/Entities/AIPDFMessage.h"
#include "Store/Entities/AIPDFModule.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

// Version 1. Columns are named after the attributes; to-one relationships hold the target's pk; sub-entities
// of AIDataContact share its table; many-to-many relationships have join tables.
static const char *const schemaVersion1 = R"sql(
CREATE TABLE "AIUser" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "name" TEXT, "email" TEXT, "phone" TEXT, "registerType" TEXT, "career" TEXT, "signature" TEXT, "avatar" TEXT, "gender" TEXT, "default" INTEGER NOT NULL DEFAULT 0, "creationTime" REAL NOT NULL DEFAULT 0, "updateTime" REAL NOT NULL DEFAULT 0);
CREATE TABLE "AIDataContact" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "name" TEXT, "latinIndexedName" TEXT, "chatSessionId" TEXT, "recentChatText" TEXT, "recentChatTime" REAL NOT NULL DEFAULT 0, "recentChatQuoteText" TEXT, "recentChatImageData" BLOB, "recentChatImageUploading" INTEGER NOT NULL DEFAULT 0, "recentChatImageId" TEXT, "recentChatImageUrl" TEXT, "autoLanguage" TEXT, "top" INTEGER NOT NULL DEFAULT 0, "add" INTEGER NOT NULL DEFAULT 0, "saved" INTEGER NOT NULL DEFAULT 0, "removed" INTEGER NOT NULL DEFAULT 0, "canbeDeleted" INTEGER NOT NULL DEFAULT 0, "creationTime" REAL NOT NULL DEFAULT 0, "modifyTime" REAL NOT NULL DEFAULT 0, "prompt" TEXT, "signature" TEXT, "career" TEXT, "firstCommand" TEXT, "greeting" TEXT, "botId" TEXT, "localId" TEXT, "abstract" TEXT, "language" TEXT, "chatModel" TEXT, "like" INTEGER NOT NULL DEFAULT 0, "creatorNum" INTEGER NOT NULL DEFAULT 0, "gender" TEXT, "avatar" TEXT, "peopleType" TEXT, "source" TEXT, "defaultRobotId" TEXT, "user" INTEGER REFERENCES "AIUser"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, "aiprompt" INTEGER REFERENCES "AIPrompt"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED, "serviceModel" INTEGER REFERENCES "AIDataChatModel"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIDataChatSession" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "name" TEXT, "nameEdited" INTEGER NOT NULL DEFAULT 0, "chatStatus" TEXT, "myAipCid" TEXT, "inputDraft" TEXT, "recentMsgIds" TEXT, "customAipCid" TEXT, "webCid" TEXT, "creationTime" REAL NOT NULL DEFAULT 0, "modifyTime" REAL NOT NULL DEFAULT 0, "chatRecipient" INTEGER REFERENCES "AIDataContact"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIDataChatMessage" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "messageId" TEXT, "message" TEXT, "chatStatus" TEXT, "creationTime" REAL NOT NULL DEFAULT 0, "messageFormat" INTEGER NOT NULL DEFAULT 0, "isError" INTEGER NOT NULL DEFAULT 0, "errorType" INTEGER NOT NULL DEFAULT 0, "searchKeywords" TEXT, "searchSnippets" TEXT, "quoteText" TEXT, "quoteImageUrl" TEXT, "quoteImageId" TEXT, "quoteImageOcr" INTEGER NOT NULL DEFAULT 0, "promptLanguage" TEXT, "chatModel" TEXT, "supportApiType" TEXT, "sourceType" TEXT, "session" INTEGER REFERENCES "AIDataChatSession"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, "relatedRecipient" INTEGER REFERENCES "AIDataContact"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED, "askMessage" INTEGER REFERENCES "AIDataChatMessage"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED, "prompt" INTEGER REFERENCES "AIPrompt"(pk) ON DELETE SET NULL DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIDataChatCategory" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "name" TEXT);
CREATE TABLE "AIDataChatModel" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "name" TEXT, "identity" TEXT, "level" INTEGER NOT NULL DEFAULT 0);
CREATE TABLE "AIAttachment" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "mimeType" TEXT, "createTime" REAL NOT NULL DEFAULT 0, "fileType" BLOB, "removed" INTEGER NOT NULL DEFAULT 0, "remoteUrl" TEXT);
CREATE TABLE "AIApiConfig" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "serviceMethod" TEXT, "useCustomAddress" INTEGER NOT NULL DEFAULT 0, "customChatAddress" TEXT, "chatGPTApiKey" TEXT, "webUseModelData" BLOB, "user" INTEGER REFERENCES "AIUser"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIPDFModule" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "cid" TEXT, "lastMsg" TEXT, "chatState" INTEGER NOT NULL DEFAULT 0, "createTime" REAL NOT NULL DEFAULT 0, "modifyTime" REAL NOT NULL DEFAULT 0, "user" INTEGER REFERENCES "AIUser"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIPDF" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "eid" TEXT, "name" TEXT, "fileName" TEXT, "fileType" TEXT, "fileSize" INTEGER NOT NULL DEFAULT 0, "pages" INTEGER NOT NULL DEFAULT 0, "author" TEXT, "producer" TEXT, "md5" TEXT, "thumb" BLOB, "sourcePath" BLOB, "txtPath" BLOB, "failureData" BLOB, "state" INTEGER NOT NULL DEFAULT 0, "progress" REAL NOT NULL DEFAULT 0, "uploadResultMsg" TEXT, "shouldUploadFacade" INTEGER NOT NULL DEFAULT 0, "detectioned" INTEGER NOT NULL DEFAULT 0, "createTime" REAL NOT NULL DEFAULT 0, "pdfmodule" INTEGER REFERENCES "AIPDFModule"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIPDFMessage" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "id" TEXT, "ask" TEXT, "questpar" TEXT, "message" TEXT, "resultMsg" TEXT, "owner" INTEGER NOT NULL DEFAULT 0, "state" INTEGER NOT NULL DEFAULT 0, "messageType" INTEGER NOT NULL DEFAULT 0, "messageFormat" INTEGER NOT NULL DEFAULT 0, "createTime" REAL NOT NULL DEFAULT 0, "modifyTime" REAL NOT NULL DEFAULT 0, "pdfmodule" INTEGER REFERENCES "AIPDFModule"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIPrompt" (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, "uniqueId" TEXT, "key" TEXT, "name" TEXT, "displayName" TEXT, "shortName" TEXT, "prompt" TEXT, "placeholder" TEXT, "parentKey" TEXT, "hasChild" INTEGER NOT NULL DEFAULT 0, "isTemplate" INTEGER NOT NULL DEFAULT 0, "svgIconXml" TEXT, "status" TEXT, "inUse" TEXT, "hide" INTEGER NOT NULL DEFAULT 0, "barPin" INTEGER NOT NULL DEFAULT 0, "barSortIndex" INTEGER NOT NULL DEFAULT 0, "sortNumber" REAL NOT NULL DEFAULT 0, "user" INTEGER REFERENCES "AIUser"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);
CREATE TABLE "AIDataChatCategoryPeople" ("category" INTEGER NOT NULL REFERENCES "AIDataChatCategory"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, "chatPeople" INTEGER NOT NULL REFERENCES "AIDataContact"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, PRIMARY KEY ("category", "chatPeople"));
CREATE INDEX "AIDataChatCategoryPeople_chatPeople" ON "AIDataChatCategoryPeople" ("chatPeople");
CREATE TABLE "AIDataChatGroupPeople" ("chatGroup" INTEGER NOT NULL REFERENCES "AIDataContact"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, "chatPeople" INTEGER NOT NULL REFERENCES "AIDataContact"(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED, PRIMARY KEY ("chatGroup", "chatPeople"));
CREATE INDEX "AIDataChatGroupPeople_chatPeople" ON "AIDataChatGroupPeople" ("chatPeople");
CREATE INDEX "AIDataContact_user" ON "AIDataContact" ("user", "entity");
CREATE INDEX "AIDataChatSession_chatRecipient" ON "AIDataChatSession" ("chatRecipient");
CREATE INDEX "AIDataChatMessage_session_creationTime" ON "AIDataChatMessage" ("session", "creationTime");
CREATE INDEX "AIDataChatMessage_askMessage" ON "AIDataChatMessage" ("askMessage");
CREATE INDEX "AIDataChatMessage_relatedRecipient" ON "AIDataChatMessage" ("relatedRecipient");
CREATE INDEX "AIPrompt_user" ON "AIPrompt" ("user");
CREATE INDEX "AIApiConfig_user" ON "AIApiConfig" ("user");
CREATE INDEX "AIPDFModule_user" ON "AIPDFModule" ("user");
CREATE INDEX "AIPDF_pdfmodule" ON "AIPDF" ("pdfmodule");
CREATE INDEX "AIPDFMessage_pdfmodule" ON "AIPDFMessage" ("pdfmodule")
)sql";

// Version 2. The answers an earlier run left open are looked up at every start: by their status, not by
// reading every message.
static const char *const schemaVersion2 = R"sql(
CREATE INDEX "AIDataChatMessage_chatStatus" ON "AIDataChatMessage" ("chatStatus"))sql";

// The order of the list matters: the second script indexes the AIDataChatMessage table that the
// first one creates, so it would fail if it ran first. Neither script says IF NOT EXISTS, so
// running one a second time on the same database fails as well, at its first statement. An empty
// database therefore needs both scripts in this order, and one that already holds the version 1
// tables needs just the second.
QStringList KestruneModel::migrations()
{
    // Column order decides what the indexes in these scripts can serve. ("user", "entity") on
    // AIDataContact helps a search by user, or by user and entity, but not one by entity alone.
    // ("session", "creationTime") on AIDataChatMessage gives one session's messages in time order
    // without a separate sort. In the join tables the primary key stops the same pair from being
    // stored twice and serves searches that start from the category or group; the extra index on
    // "chatPeople" serves the opposite direction.
    return {QString::fromUtf8(schemaVersion1), QString::fromUtf8(schemaVersion2)};
}

// Fourteen descriptions stand against twelve entity tables, because AIDataChatPeople and
// AIDataChatGroup have none of their own: their rows lie in AIDataContact, which has an "entity"
// column to tell them apart. For the same reason both columns of AIDataChatGroupPeople refer to
// AIDataContact. The foreign keys there prove that a row exists, not that it is of the right kind,
// so the code that writes the pairs has to keep groups and people in their own columns. The two
// join tables have no description in this list.
StoreModel KestruneModel::model()
{
    // With foreign keys enforced, deleting a user takes its contacts, prompts, AIApiConfig rows
    // and PDF modules, and a deleted module takes its PDFs and PDF messages. A deleted session
    // takes its messages. A deleted contact leaves its sessions in place with a null
    // "chatRecipient", and a deleted message leaves those that named it in "askMessage", now null.
    // The checks are deferred to the commit, so one transaction may insert a message before its
    // session, provided the session exists by the end.
    return StoreModel({AIUser::description(), AIDataContact::description(), AIDataChatPeople::description(),
                       AIDataChatGroup::description(), AIDataChatSession::description(),
                       AIDataChatMessage::description(), AIDataChatCategory::description(),
                       AIDataChatModel::description(), AIAttachment::description(),
                       AIApiConfig::description(), AIPDFModule::description(), AIPDF::description(),
                       AIPDFMessage::description(), AIPrompt::description()},
                      migrations());
}
