#pragma once

#include "Service/PromptRecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class AIPrompt;
class AIUser;
class ManagedObjectContext;
class PersistenceController;
class UserDefaultHelper;

// The steps that keep a user's prompts in step with the service: merging listed pages, deleting what the
// service no longer lists, applying an order, migrating prompts made on this machine, storing a prompt the
// service has just created, and sending a new order. The store steps work on the context they are given
// (the user's own context) and run on its thread; PromptSyncRun drives them in order.
class PromptSync
{
public:
    using Record = AINetwork::PromptRecords::Prompt;
    // Service key or uniqueId → {"pined": the earlier barPin, "sortIndex": the earlier place}.
    using OldPromptMap = QHash<QString, QVariantMap>;
    // "name", "key", "prompt", "objectID" (the row's object URI), "pined" ("true" or "false").
    using UploadRecord = QMap<QString, QString>;

    // The settings the steps read and write: the translate pin flag (standard) and the stored orders
    // (app-group suite). UserDefaultHelper::shared() unless tests install their own.
    static UserDefaultHelper &defaults();
    static void setDefaults(UserDefaultHelper *defaults);

    static QString translatePinnedKey() { return QStringLiteral("QuickQuery.Inited.prompt.translate"); }
    static QString chatOrderKey() { return QStringLiteral("PromptList.order.chat"); }
    static QString readOrderKey() { return QStringLiteral("PromptList.order.read"); }
    static QString writeOrderKey() { return QStringLiteral("PromptList.order.write"); }

    // Copies a service record into a stored prompt; "ask" is offered as "<<chat>>".
    static void update(AIPrompt &prompt, const Record &record);
    static QString inUseFor(const QStringList &use);

    // A new prompt for `record` in `context`, pinned by the earlier state (key, then id) or, for the first
    // translate prompt ever listed, pinned once.
    static AIPrompt *insertServerPrompt(const QString &uniqueId, const Record &record,
                                        ManagedObjectContext &context, const OldPromptMap &map, AIUser *user);
    // Merges one listed page into the user's prompts (a later record of one id wins); the page's ids.
    // Does not save.
    static QStringList syncServerPrompts(AIUser *user, const OldPromptMap &map,
                                         const std::optional<QList<Record>> &records);
    // Deletes the user's prompts whose uniqueId is neither in `uniqueIds` nor stored by a create during
    // the running sync; saves; true when the user has no prompt left.
    static bool deletePromptsNotIn(AIUser *user, const QStringList &uniqueIds);
    // Places the prompts `order` names (key first, then uniqueId); the formatting prompt goes last.
    // Does not save.
    static void applyPromptOrder(AIUser *user, const OldPromptMap &map, const QStringList &order);
    // Drops the legacy set and unchanged built-ins, saves, and gives the upload records of the rest:
    // edited built-ins, then the prompts without uniqueId, each by sortNumber.
    static QList<UploadRecord> migrateLocalPrompts(AIUser *user, ManagedObjectContext &context);
    static UploadRecord uploadRecord(const AIPrompt &prompt);
    // The earlier pin and place of the user's prompts, under the service key a built-in turns into; empty
    // for the legacy set and for a user without the formatting built-in.
    static OldPromptMap buildOldPromptMap(AIUser *user);

    // The service's new prompt, first in every list and offered in chat, into `context` (not saved).
    static AIPrompt *insertCreated(ManagedObjectContext &context, AIUser *user, const Record &record,
                                   bool pin);
    // insertCreated for the current user in a background task, saved there; `committed` runs on the main
    // thread once the save is in (also when nothing was inserted).
    static void insertCreatedPrompt(PersistenceController &store, const std::optional<Record> &record,
                                    bool pin, std::function<void()> committed = {});

    // While a sync runs, the ids of prompts the service created in that time (uploads and creates) are
    // kept, so its deletion step keeps them though its listing never saw them.
    static void openCreatedRecord();
    static void closeCreatedRecord();
    static void noteCreated(const QString &uniqueId);
    static QStringList createdDuringRun();

    // Stores `order` as the chat order and sends it; the reply is only traced.
    static void savePromptOrder(const QStringList &order);
};
