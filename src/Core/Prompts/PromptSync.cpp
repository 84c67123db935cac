/*
 * Brings a user's stored prompts in line with the service's and carries over pins and order from
 * the local ones. buildOldPromptMap() has to read the local prompts before migrateLocalPrompts()
 * deletes the unchanged ones and returns the rest as upload records. syncServerPrompts() then
 * updates or inserts the service's prompts, its ids tell deletePromptsNotIn() what to keep, and
 * applyPromptOrder() numbers the result. Prompts created meanwhile are noted in a record shared
 * between threads, so that the deletion spares them. Syncing and ordering do not save; their
 * caller must.
 */
#include "Core/Prompts/PromptSync.h"

#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/PromptLookup.h"
#include "Core/Prompts/PromptQueries.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/PromptEndpoints.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>

#include <algorithm>

namespace {
// Not owned; null selects the shared helper. It is read without a lock, so it should be set before
// other threads use this class.
UserDefaultHelper *g_defaults = nullptr;

// Ids of the prompts inserted while the record is open. The mutex guards both `open` and `ids`,
// because insertCreatedPrompt() adds from a background task.
struct CreatedRecord
{
    QMutex mutex;
    bool open = false;
    QSet<QString> ids;
};

CreatedRecord &createdRecord()
{
    static CreatedRecord record;
    return record;
}

// The cast is unchecked, so pass only the results of requests for the AIPrompt entity.
QList<AIPrompt *> promptsOf(const QList<ManagedObject *> &objects)
{
    QList<AIPrompt *> prompts;
    for (ManagedObject *object : objects)
        prompts.append(static_cast<AIPrompt *>(object));
    return prompts;
}

// Sort numbers are on this millisecond scale, which leaves room for steps of 10 between
// neighbours.
double nowMilliseconds()
{
    return Store::now() * 1000;
}
} // namespace

UserDefaultHelper &PromptSync::defaults()
{
    return g_defaults ? *g_defaults : UserDefaultHelper::shared();
}

void PromptSync::setDefaults(UserDefaultHelper *defaults)
{
    g_defaults = defaults;
}

// "ask" is stored as chat, so "ask" and "write" give "<<chat>>,<<write>>". Other names are wrapped
// unchanged, known or not.
QString PromptSync::inUseFor(const QStringList &use)
{
    QStringList pieces;
    for (const QString &scene : use)
        pieces.append(scene == QLatin1String("ask") ? AIPrompt::rawValue(AIPrompt::PromptUseScene::chat)
                                                    : QStringLiteral("<<") + scene + QStringLiteral(">>"));
    return pieces.join(QLatin1Char(','));
}

// Overwrites what the service owns and leaves uniqueId, pin, both sort fields and owner alone, so
// repeated syncs keep the user's pins and order.
void PromptSync::update(AIPrompt &prompt, const Record &record)
{
    prompt.setName(record.name);
    prompt.setPrompt(record.content);
    prompt.setShortName(record.shortName);
    prompt.setDisplayName(record.displayName);
    prompt.setKey(record.key);
    prompt.setPlaceholder(record.placeholder);
    prompt.setHasChild(record.hasChild);
    prompt.setParentKey(record.parentKey);
    prompt.setSvgIconXml(record.icon);
    prompt.setIsTemplate(record.isTemplate);
    prompt.setStatus(record.status);
    prompt.setInUse(inUseFor(record.use));
}

AIPrompt *PromptSync::insertServerPrompt(const QString &uniqueId, const Record &record,
                                         ManagedObjectContext &context, const OldPromptMap &map, AIUser *user)
{
    auto *prompt = context.insert<AIPrompt>();
    prompt->setUniqueId(uniqueId);
    update(*prompt, record);
    // Former built-ins are in the map under their service key and other prompts under their
    // uniqueId, so the key is tried first. A record with key "translate" thus inherits the pin of
    // local prompt "-6".
    const auto earlier = map.constFind(map.contains(record.key) ? record.key : uniqueId);
    if (earlier != map.constEnd()) {
        const QVariant pinned = earlier->value(QStringLiteral("pined"));
        // Only a real bool counts; a text such as "true" leaves the prompt unpinned.
        prompt->setBarPin(pinned.typeId() == QMetaType::Bool && pinned.toBool());
    } else if (record.key == QLatin1String("translate")) {
        // With no earlier state, translate is pinned once. The stored flag stops a later insert
        // from pinning it again after the user has removed the pin.
        SettingsStore &standard = defaults().localStorage();
        if (!standard.boolValue(translatePinnedKey())) {
            prompt->setBarPin(true);
            standard.setValue(translatePinnedKey(), true);
        }
    }
    // Without an owner the prompt stays outside every list, since those select by user.
    if (user)
        user->addPromptsObject(prompt);
    return prompt;
}

// Returns the ids of the page, and an empty list when there is no page, user or context. A caller
// must tell a missing page from an empty one before handing the result to deletePromptsNotIn(),
// which keeps only the ids given and those noted as created.
QStringList PromptSync::syncServerPrompts(AIUser *user, const OldPromptMap &map,
                                          const std::optional<QList<Record>> &records)
{
    ManagedObjectContext *context = user ? user->managedObjectContext() : nullptr;
    if (!records || !context)
        return {};
    QHash<QString, Record> byId;
    QStringList ids; // in first-seen order, so inserts follow the page
    for (const Record &record : *records) {
        const QString id = QString::number(record.id);
        if (!byId.contains(id))
            ids.append(id);
        // A repeated id keeps its first place but takes its last record: ids 5, 7, 5 give the
        // order 5, 7 with the second record for 5.
        byId.insert(id, record);
    }
    const QList<AIPrompt *> stored =
        promptsOf(context->execute(PromptQueries::fetchRequestIncluding(user, ids)));
    QSet<QString> left(ids.cbegin(), ids.cend());
    for (AIPrompt *prompt : stored) {
        // remove() succeeds once per id, so what remains in `left` afterwards is exactly what has
        // to be inserted.
        if (left.remove(prompt->uniqueId()))
            update(*prompt, byId.value(prompt->uniqueId()));
    }
    for (const QString &id : ids) {
        if (left.contains(id))
            insertServerPrompt(id, byId.value(id), *context, map, user);
    }
    return ids;
}

// True means that the user has no prompts left after the deletion; a missing user or context gives
// false.
bool PromptSync::deletePromptsNotIn(AIUser *user, const QStringList &uniqueIds)
{
    ManagedObjectContext *context = user ? user->managedObjectContext() : nullptr;
    if (!context)
        return false;
    // A prompt created during the sync may be absent from a page fetched earlier, and would be
    // deleted without this addition.
    const QStringList kept = uniqueIds + createdDuringRun();
    for (AIPrompt *prompt : promptsOf(context->execute(PromptQueries::fetchRequestExcluding(user, kept)))) {
        user->removePromptsObject(prompt);
        context->deleteObject(prompt);
    }
    // Commits whatever else is pending in this context as well, such as the changes of
    // syncServerPrompts().
    context->saveData();
    return user->prompts().isEmpty();
}

// `order` may mix keys and uniqueIds. Prompts it does not name keep their numbers, except the
// formatting prompt.
void PromptSync::applyPromptOrder(AIUser *user, const OldPromptMap &map, const QStringList &order)
{
    if (!user)
        return;
    // Read once, so all new numbers share a base: index 2 gets t + 20 and bar index 2.
    const double t = nowMilliseconds();
    const QList<AIPrompt *> prompts = user->prompts();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString &text = order.at(i);
        AIPrompt *prompt = PromptLookup::findPrompt(prompts, text);
        if (!prompt) {
            DebugLine::print(QStringLiteral("not in %1 %2").arg(text).arg(i));
            // An unknown entry still uses up its index; the gap does not disturb the order of the
            // others.
            continue;
        }
        const auto earlier = map.constFind(text);
        if (earlier != map.constEnd()) {
            const QVariant index = earlier->value(QStringLiteral("sortIndex"));
            // The map must hold a double here; any other type puts the prompt at 0, ahead of the
            // rest.
            prompt->setSortNumber(index.typeId() == QMetaType::Double ? index.toDouble() : 0);
            prompt->setBarSortIndex(qint64(prompt->sortNumber()));
        } else {
            prompt->setBarSortIndex(i);
            prompt->setSortNumber(t + double(i) * 10);
        }
    }
    // Done after the loop so that it overrides any place given there. With 9 prompts, formatting
    // gets bar index 9 and t + 90, behind indices 0 to 8.
    const auto formatting = std::find_if(prompts.cbegin(), prompts.cend(),
                                         [](AIPrompt *prompt) { return prompt->isFormatting(); });
    if (formatting != prompts.cend()) {
        const qsizetype count = prompts.size();
        (*formatting)->setBarSortIndex(count);
        (*formatting)->setSortNumber(t + double(count) * 10);
    }
}

PromptSync::UploadRecord PromptSync::uploadRecord(const AIPrompt &prompt)
{
    // An absent key is replaced by one made from the current time, while a key that is present is
    // sent as it is.
    const std::optional<QString> key = prompt.keyValue();
    const QString storeId =
        prompt.managedObjectContext() ? prompt.managedObjectContext()->store()->storeId() : QString();
    return {{QStringLiteral("name"), prompt.name()},
            {QStringLiteral("key"), key ? *key : AINetwork::PromptEndpoints::customKey(Store::now())},
            {QStringLiteral("prompt"), prompt.prompt()},
            {QStringLiteral("objectID"), prompt.objectID().uriRepresentation(storeId).toString()},
            {QStringLiteral("pined"), prompt.barPin() ? QStringLiteral("true") : QStringLiteral("false")}};
}

// Deletes built-ins whose text is unchanged, since the service supplies their replacements, and
// returns the edited ones and the user's own for upload. The deletions are saved before the
// records are built.
QList<PromptSync::UploadRecord> PromptSync::migrateLocalPrompts(AIUser *user, ManagedObjectContext &context)
{
    if (!user)
        return {};
    QList<AIPrompt *> all = user->prompts();
    const auto legacy = std::find_if(
        all.cbegin(), all.cend(), [](AIPrompt *prompt) { return prompt->uniqueId() == QLatin1String("-2"); });
    // This name on "-2" marks an older built-in set. All prompts with a uniqueId go then, and only
    // the user's own, which have none, remain to be uploaded.
    if (legacy != all.cend() && (*legacy)->name() == QLatin1String("Similar pages")) {
        for (AIPrompt *prompt : all) {
            if (prompt->uniqueId().isEmpty())
                continue;
            user->removePromptsObject(prompt);
            context.deleteObject(prompt);
        }
    }
    QList<AIPrompt *> uploads;
    const QList<AIPrompt *> builtIns = promptsOf(
        context.execute(PromptQueries::fetchRequestIncluding(user, DefaultPrompts::defaultPromptIds())));
    for (AIPrompt *prompt : builtIns) {
        const QList<DefaultPrompts::Row> &rows = DefaultPrompts::defaultPrompts();
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [prompt](const DefaultPrompts::Row &r) {
            return r.uniqueId == prompt->uniqueId();
        });
        // The comparison is exact, so a single changed character makes a built-in count as edited
        // and be uploaded.
        if (row != rows.cend() && (prompt->prompt() == row->prompt ||
                                   prompt->prompt() == DefaultPrompts::previousFormattingTemplate())) {
            user->removePromptsObject(prompt);
            context.deleteObject(prompt);
        } else {
            uploads.append(prompt);
        }
    }
    QList<AIPrompt *> unsent;
    for (AIPrompt *prompt : user->prompts()) {
        if (prompt->uniqueId().isEmpty())
            unsent.append(prompt);
    }
    // In list order, so a failed upload always stops at the same place.
    std::stable_sort(unsent.begin(), unsent.end(),
                     [](AIPrompt *a, AIPrompt *b) { return a->sortNumber() < b->sortNumber(); });
    // Edited built-ins go first, already sorted by the fetch, followed by the user's own.
    uploads += unsent;
    context.saveData();
    QList<UploadRecord> records;
    for (const AIPrompt *prompt : std::as_const(uploads))
        records.append(uploadRecord(*prompt));
    return records;
}

// Records pin and place of each local prompt for the service prompts that follow. The result is
// empty for the older set and when "-8" is missing, and then nothing is inherited.
PromptSync::OldPromptMap PromptSync::buildOldPromptMap(AIUser *user)
{
    if (!user)
        return {};
    QList<AIPrompt *> prompts = user->prompts();
    auto withId = [&prompts](const QString &id) {
        return std::find_if(prompts.cbegin(), prompts.cend(),
                            [&id](AIPrompt *prompt) { return prompt->uniqueId() == id; });
    };
    const auto legacy = withId(QStringLiteral("-2"));
    if (legacy != prompts.cend() && (*legacy)->name() == QLatin1String("Similar pages"))
        return {};
    if (withId(QStringLiteral("-8")) == prompts.cend())
        return {};
    // Largest first, because local numbers run backwards: Translate has the highest, so it becomes
    // index 0 and leads the ascending lists afterwards.
    std::stable_sort(prompts.begin(), prompts.end(),
                     [](AIPrompt *a, AIPrompt *b) { return a->sortNumber() > b->sortNumber(); });
    const double now = nowMilliseconds();
    OldPromptMap map;
    for (qsizetype i = 0; i < prompts.size(); ++i) {
        const AIPrompt *prompt = prompts.at(i);
        const QString key =
            DefaultPrompts::defaultKeysByUniqueId().value(prompt->uniqueId(), prompt->uniqueId());
        // The value types matter: readers accept only a bool for the pin and a double for the
        // index, so an integer index would be read as 0.
        map.insert(key, {{QStringLiteral("pined"), prompt->barPin()},
                         {QStringLiteral("sortIndex"), now + double(i) * 10}});
    }
    return map;
}

AIPrompt *PromptSync::insertCreated(ManagedObjectContext &context, AIUser *user, const Record &record,
                                    bool pin)
{
    const QList<AIPrompt *> prompts = user->prompts();
    // The new prompt goes 10 below the smallest number and so leads the lists: with a smallest of
    // 5000 it gets 4990. Without prompts the current time is the base.
    double smallest = prompts.isEmpty() ? nowMilliseconds() : prompts.first()->sortNumber();
    for (const AIPrompt *prompt : prompts)
        smallest = std::min(smallest, prompt->sortNumber());
    auto *prompt = context.insert<AIPrompt>();
    prompt->setUniqueId(QString::number(record.id));
    update(*prompt, record);
    prompt->setSortNumber(smallest - 10);
    prompt->setBarSortIndex(prompts.size() + 2);
    prompt->setBarPin(pin);
    // Has to follow update(), which sets the scenes from the record; a created prompt is offered
    // in chat whatever the record says.
    prompt->setInUse(AIPrompt::rawValue(AIPrompt::PromptUseScene::chat));
    user->addPromptsObject(prompt);
    // Noted before the caller saves, so once the row is visible to a deletion in an open run, its
    // id is already among those kept.
    noteCreated(prompt->uniqueId());
    return prompt;
}

// `committed` is called on every path, also when nothing was inserted, so it signals the end of
// the attempt and not its success.
void PromptSync::insertCreatedPrompt(PersistenceController &store, const std::optional<Record> &record,
                                     bool pin, std::function<void()> committed)
{
    AIUser *user = store.currentUser();
    auto finish = [committed = std::move(committed)] {
        // Queued on the application's thread, so the callback does not run inside this call even
        // when made from that thread.
        if (committed)
            QMetaObject::invokeMethod(qApp, committed, Qt::QueuedConnection);
    };
    if (!record || !user) {
        finish();
        return;
    }
    // The task carries the user's id and looks the user up again in its own context, as managed
    // objects belong to the context that loaded them. If the user is gone, the insert is skipped.
    store.performBackgroundTask(
        [userId = user->objectID(), record = *record, pin, finish](ManagedObjectContext &context) {
            if (auto *owner = context.object<AIUser>(userId)) {
                insertCreated(context, owner, record, pin);
                context.saveData();
            }
            finish();
        });
}

// Call before the page is requested, so that prompts created while waiting are noted. Ids from an
// earlier run are dropped.
void PromptSync::openCreatedRecord()
{
    CreatedRecord &record = createdRecord();
    QMutexLocker lock(&record.mutex);
    record.open = true;
    record.ids.clear();
}

// Call after the deletion; clearing the ids earlier would leave new prompts unprotected.
void PromptSync::closeCreatedRecord()
{
    CreatedRecord &record = createdRecord();
    QMutexLocker lock(&record.mutex);
    record.open = false;
    record.ids.clear();
}

void PromptSync::noteCreated(const QString &uniqueId)
{
    CreatedRecord &record = createdRecord();
    QMutexLocker lock(&record.mutex);
    if (record.open)
        record.ids.insert(uniqueId);
}

// Returns a copy made under the lock, so the caller can use it while inserts go on.
QStringList PromptSync::createdDuringRun()
{
    CreatedRecord &record = createdRecord();
    QMutexLocker lock(&record.mutex);
    return QStringList(record.ids.cbegin(), record.ids.cend());
}

// The order is stored locally before the request is sent, and the answer is only logged, so a
// failed request leaves the local order in place.
void PromptSync::savePromptOrder(const QStringList &order)
{
    if (SettingsStore *group = defaults().groupStorage())
        group->setValue(chatOrderKey(), order);
    const auto request = AINetwork::PromptEndpoints::savePromptOrder(
        AIPrompt::rawValue(AIPrompt::PromptUseScene::chat), order.join(QLatin1Char(',')));
    DebugLine::print(QStringLiteral("requestSavePromptOrder: ") + order.join(QLatin1Char(',')));
    request->responseDecodable<AINetwork::ResultNoDataModal<AINetwork::AnyJson>>(
        nullptr, [](const RequestResult<AINetwork::ResultNoDataModal<AINetwork::AnyJson>> &result) {
            if (!result.ok())
                DebugLine::print(QStringLiteral("savePromptOrders failed: ") + result.error().description);
            else if (result.value().code == 0)
                DebugLine::print(QStringLiteral("savePromptOrders success: ") + result.value().msg);
        });
}
