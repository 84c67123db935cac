/*
 * Carries prompt changes to the service and writes the store once the service has accepted them;
 * rows known only on this machine skip the request, and so does reordering. Requests pass through
 * `send`, which turns a reply, an unreadable body or a failed request into one kind of outcome.
 * Creating and uploading commit in a background task before reporting success on the main thread.
 * Deleting has two halves: `deletePrompt` asks the service, `handlePromptDeleteResult` removes the
 * row.
 */
#include "Core/Prompts/QuickCommandModel.h"

#include "Core/Prompts/PromptLookup.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Service/NetworkLog.h"
#include "Service/Pipeline/LogRedaction.h"
#include "Service/PromptEndpoints.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUrl>

using namespace AINetwork;

namespace {
using PromptOutcome = PromptRecords::Outcome<PromptRecords::Prompt>;
using AnyOutcome = PromptRecords::Outcome<AnyJson>;

// Sends `request`, writes the exchange to the network log (the body redacted, never a header) and hands
// the outcome of the prompt reply rule to `handle` on the main thread.
template <class T>
void send(const std::shared_ptr<ServiceRequest> &request, QObject *context,
          std::function<void(const PromptRecords::Outcome<T> &)> handle)
{
    // Asks for the raw reply so that the body can be logged whether or not it decodes. Each of the
    // three ways out calls `handle` once, and `why` takes the reason when the envelope cannot be
    // read.
    request->response(context, [handle = std::move(handle)](const RequestResult<RawReply> &result) {
        if (result.ok()) {
            const RawReply &reply = result.value();
            qCDebug(lcNetwork).noquote() << "prompt reply" << reply.request.url().path() << reply.httpStatus
                                         << redactedForLog(reply.body);
            QString why;
            std::optional<ResultNoDataModal<T>> envelope = ResultNoDataModal<T>::fromJson(reply.body, &why);
            if (envelope)
                handle(PromptRecords::outcome<T>(RequestResult<ResultNoDataModal<T>>(std::move(*envelope))));
            else
                handle(PromptRecords::outcome<T>(
                    RequestResult<ResultNoDataModal<T>>(RequestError::decoding(why))));
        } else {
            qCDebug(lcNetwork).noquote() << "prompt request failed" << result.error().description;
            handle(PromptRecords::outcome<T>(RequestResult<ResultNoDataModal<T>>(result.error())));
        }
    });
}

template <class T> std::optional<ServiceError> errorOf(const PromptRecords::Outcome<T> &outcome)
{
    if (const auto *error = std::get_if<ServiceError>(&outcome))
        return *error;
    return std::nullopt;
}

// Runs `work` on a later turn of the main thread.
void later(QObject *context, std::function<void()> work)
{
    // Queued, so a completion does not run inside the call that asked for it, just as with a
    // service reply; Qt drops the call when `context` is destroyed first.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}
} // namespace

QuickCommandModel &QuickCommandModel::shared()
{
    // Made on first use and never deleted, so it stays valid while the process shuts down.
    static QuickCommandModel *model = new QuickCommandModel();
    return *model;
}

QuickCommandModel::QuickCommandModel(PersistenceController *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{}

PersistenceController &QuickCommandModel::store() const
{
    // Looked up on each use, so building a model without a store does not touch the shared one.
    return m_store ? *m_store : PersistenceController::shared();
}

bool QuickCommandModel::isLocalRow(const AIPrompt &prompt)
{
    return PromptEndpoints::serviceId(prompt.uniqueId()) < 0;
}

// Nothing is stored when the service refuses. An accepted reply without a record still completes
// without an error, but with an empty id, which `handlePromptSaveResult` treats as no id.
void QuickCommandModel::createPrompt(const PromptText &text, const std::optional<QString> &key,
                                     CreateCompletion done)
{
    const QString sentKey = key ? *key : PromptEndpoints::customKey(Store::now());
    QPointer<QuickCommandModel> self(this);
    send<PromptRecords::Prompt>(PromptEndpoints::createPrompt({text.name, text.prompt}, sentKey), this,
                                [self, done = std::move(done)](const PromptOutcome &outcome) {
                                    if (const std::optional<ServiceError> error = errorOf(outcome)) {
                                        done(std::nullopt, error);
                                        return;
                                    }
                                    const std::optional<PromptRecords::Prompt> record = std::get<0>(outcome);
                                    const QString id = record ? QString::number(record->id) : QString();
                                    if (!self)
                                        return;
                                    PromptSync::insertCreatedPrompt(self->store(), record, true,
                                                                    [done, id] { done(id, std::nullopt); });
                                });
}

void QuickCommandModel::editPrompt(AIPrompt *prompt, const PromptText &text, Completion done)
{
    // The row may be deleted while the request is under way; `apply` then does nothing.
    QPointer<AIPrompt> target(prompt);
    auto apply = [target, text] {
        if (!target)
            return;
        // The cards and the sheet show the display name: it follows the new name.
        target->setName(text.name);
        target->setDisplayName(text.name);
        target->setPrompt(text.prompt);
        if (ManagedObjectContext *context = target->managedObjectContext())
            context->saveData();
    };
    // The null test comes first, as the others read the prompt. These rows change at once, while
    // the completion still comes on a later turn.
    if (!prompt || prompt->isPreset() || isLocalRow(*prompt)) {
        apply();
        later(this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    send<AnyJson>(PromptEndpoints::editPrompt(prompt->uniqueId(), {text.name, text.prompt}), this,
                  [apply, done = std::move(done)](const AnyOutcome &outcome) {
                      const std::optional<ServiceError> error = errorOf(outcome);
                      // Applied before `done`, so the completion sees the new text; after a
                      // refusal the row keeps the old one.
                      if (!error)
                          apply();
                      done(error);
                  });
}

// Leaves the store alone: the row stays until `handlePromptDeleteResult` gets the outcome. No
// prompt, or a local row, counts as a success without a request.
void QuickCommandModel::deletePrompt(AIPrompt *prompt, Completion done)
{
    if (!prompt || isLocalRow(*prompt)) {
        later(this, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    send<AnyJson>(PromptEndpoints::deletePrompt(prompt->uniqueId()), this,
                  [done = std::move(done)](const AnyOutcome &outcome) { done(errorOf(outcome)); });
}

void QuickCommandModel::uploadLocalPrompt(const PromptSync::UploadRecord &record, UploadCompletion done)
{
    // These four fields are required, and the first one missing is named in an error with code 0.
    // "pined" may be absent, which reads as not pinned.
    for (const QString &key : {QStringLiteral("objectID"), QStringLiteral("name"), QStringLiteral("prompt"),
                               QStringLiteral("key")}) {
        if (!record.contains(key)) {
            later(this, [done, key] {
                done(std::nullopt, ServiceError{QStringLiteral("upload record without \"%1\"").arg(key), 0});
            });
            return;
        }
    }
    const bool pin = record.value(QStringLiteral("pined")) == QLatin1String("true");
    const QString name = record.value(QStringLiteral("name"));
    QPointer<QuickCommandModel> self(this);
    send<PromptRecords::Prompt>(
        PromptEndpoints::createPrompt({name, record.value(QStringLiteral("prompt"))},
                                      record.value(QStringLiteral("key"))),
        this, [self, record, pin, name, done = std::move(done)](const PromptOutcome &outcome) {
            if (const std::optional<ServiceError> error = errorOf(outcome)) {
                done(std::nullopt, error);
                return;
            }
            if (!self)
                return;
            const std::optional<PromptRecords::Prompt> created = std::get<0>(outcome);
            // Accepted without its record: the local row is all there is of the prompt, so it stays (the
            // run then deletes nothing) until a reply brings the service's record.
            if (!created) {
                done(std::nullopt,
                     ServiceError{QStringLiteral("The service kept no record of the uploaded prompt"), 0});
                return;
            }
            const QString id = QString::number(created->id);
            PersistenceController &store = self->store();
            AIUser *user = store.currentUser();
            // The row and the user go into the background task as ids, because their objects
            // belong to another context.
            const std::optional<ObjectId> local = store.store()->objectIdForUri(
                QUrl(record.value(QStringLiteral("objectID")), QUrl::StrictMode));
            const std::optional<ObjectId> userId = user ? std::optional(user->objectID()) : std::nullopt;
            // The local row goes and the service's comes in one save: a quit in between loses neither and
            // never uploads the prompt twice.
            store.performBackgroundTask(
                [local, userId, created, pin, name, id, done](ManagedObjectContext &context) {
                    AIUser *owner = userId ? context.object<AIUser>(*userId) : nullptr;
                    // The entity is checked before the id is read as a prompt, and the row is
                    // deleted only when it belongs to this user; both pointers come from the same
                    // context, so they can be compared directly. A row already gone does not stop
                    // the insertion below.
                    if (local && local->entity() == AIPrompt::entityName()) {
                        auto *row = context.object<AIPrompt>(*local);
                        if (row && owner && row->user() == owner) {
                            owner->removePromptsObject(row);
                            context.deleteObject(row);
                        }
                    }
                    if (owner)
                        PromptSync::insertCreated(context, owner, *created, pin);
                    context.saveData();
                    // Posted after the save and to the application object, so the completion finds
                    // the change committed and does not depend on the model still being there.
                    QMetaObject::invokeMethod(
                        qApp,
                        [name, id, done] {
                            Analytics::log(GAEvent::settings_prompts_newprompt,
                                           QVariantMap{{QStringLiteral("name"), name}});
                            done(id, std::nullopt);
                        },
                        Qt::QueuedConnection);
                });
        });
}

void QuickCommandModel::handlePromptSaveResult(const std::optional<QString> &id,
                                               const std::optional<ServiceError> &error,
                                               const Completion &done, AIDataContact *partner)
{
    // createPrompt completes once the new prompt has committed, so the lookup finds it now.
    if (!error && partner) {
        // An id such as "57" is looked up as it is; the empty id of a reply without a record
        // becomes no id.
        const std::optional<QString> uniqueId = id && !id->isEmpty() ? id : std::nullopt;
        partner->setAiprompt(PromptLookup::fetchByUniqueId(store(), uniqueId));
        if (ManagedObjectContext *context = partner->managedObjectContext())
            context->saveData();
    }
    // Runs with or without an error, and after the partner is saved; on an error the partner keeps
    // the prompt it had.
    done(error);
}

void QuickCommandModel::handlePromptDeleteResult(const std::optional<ServiceError> &error,
                                                 const Completion &done, AIPrompt *prompt)
{
    if (error) {
        DebugLine::print(QStringLiteral("delete prompt failed: ") + error->domain);
        done(error);
        return;
    }
    DebugLine::print(QStringLiteral("delete prompt succeeded"));
    // The completion runs first and the row goes on a later turn, so the completion can still use
    // the prompt. Both pointers are weak because either object may be gone by then.
    done(std::nullopt);
    QPointer<AIPrompt> target(prompt);
    QPointer<QuickCommandModel> self(this);
    later(this, [self, target] {
        if (!self || !target)
            return;
        ManagedObjectContext *context = target->managedObjectContext();
        // The owner's contacts that use this prompt are cleared first, so none of them is left
        // pointing at a removed row.
        if (AIUser *owner = target->user()) {
            for (AIDataContact *contact : owner->contacts()) {
                if (contact->aiprompt() == target)
                    contact->setAiprompt(nullptr);
            }
        }
        if (AIUser *current = self->store().currentUser())
            current->removePromptsObject(target);
        else if (context)
            context->deleteObject(target);
        if (context)
            context->saveData();
    });
}

// Only the moved row gets a new number, which relies on `list` being in ascending order;
// `destination` counts places before the move. With 1, 2 and 3, moving the last row to 1 gives (1
// + 2) * 0.5 = 1.5, moving it to 0 gives 0.9, and moving the first row to 3, the end, gives 3.1.
void QuickCommandModel::reorderPrompts(const QList<int> &rows, int destination, const QList<AIPrompt *> &list)
{
    if (rows.isEmpty())
        return;
    const int n = int(list.size());
    const int from = rows.first();
    // An empty list ends here too, since no row is in range when `n` is 0, so `first` and `last`
    // below have a row to read. Of `rows`, only the first is moved.
    if (from < 0 || from >= n || destination < 0)
        return;
    AIPrompt *moved = list.at(from);
    // Dropping a row where it already is keeps the order: with 1, 2 and 3, the middle row gets 1.5
    // at destination 1 and 2.5 at destination 2, still between its neighbours.
    if (destination < n) {
        moved->setSortNumber(
            destination == 0
                ? list.first()->sortNumber() - 0.1
                : (list.at(destination - 1)->sortNumber() + list.at(destination)->sortNumber()) * 0.5);
    } else if (destination == n) {
        moved->setSortNumber(list.last()->sortNumber() + 0.1);
    } else {
        return;
    }
    if (ManagedObjectContext *context = moved->managedObjectContext())
        context->saveData();
}
