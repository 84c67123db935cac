/*
 * Drives a synchronisation as a chain of asynchronous steps: each service reply or finished store
 * task starts the next one, and `end` is where a started run stops. Pages are merged until the
 * pager promises no more, then come the order, the migration, the uploads and last the deletion.
 * What a background task produces comes back through a shared pointer read on the main thread, so
 * the run's own fields are used on the main thread only.
 */
#include "Core/Prompts/PromptSyncRun.h"

#include "Core/Prompts/DefaultPrompts.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/PromptEndpoints.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace AINetwork;

PromptSyncRun::PromptSyncRun(PersistenceController &store, QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_model(model)
{}

void PromptSyncRun::start(AIUser *user)
{
    if (m_running || !user)
        return;
    m_running = true;
    m_orderOnly = false;
    m_lastError.reset();
    m_user = user->objectID();
    // Read before the first page is merged, because merging changes the prompts whose earlier pins
    // and places this map holds.
    m_oldMap = PromptSync::buildOldPromptMap(user);
    m_syncIds.clear();
    // Opened before the first request, so a prompt created while pages are still arriving is known
    // to the deletion step. `startOrder` opens none, as it deletes nothing.
    PromptSync::openCreatedRecord();
    requestPage(1);
}

void PromptSyncRun::startOrder(AIUser *user)
{
    if (m_running || !user)
        return;
    m_running = true;
    m_orderOnly = true;
    m_lastError.reset();
    m_user = user->objectID();
    requestOrder();
}

void PromptSyncRun::afterOrder()
{
    if (m_orderOnly)
        end(true);
    else
        migrate();
}

// The error is stored before `end`, so a slot connected directly to `finished` already reads it
// from `lastError`.
void PromptSyncRun::fail(const ServiceError &error, bool serviceCode, const QString &why)
{
    m_lastError = error;
    m_lastErrorIsServiceCode = serviceCode;
    end(false, why);
}

// `step` runs even when the run is destroyed meanwhile, so it must capture values and never
// `this`; saving is left to it. `next` may hold a bare `this`, because it is dropped once the run
// is gone. The user travels as an id, since a managed object belongs to its own context.
void PromptSyncRun::inBackground(std::function<void(AIUser *, ManagedObjectContext &)> step,
                                 std::function<void()> next)
{
    QPointer<PromptSyncRun> self(this);
    m_store.performBackgroundTask([self, user = *m_user, step = std::move(step),
                                   next = std::move(next)](ManagedObjectContext &context) {
        step(context.object<AIUser>(user), context);
        // Posted to the application object because the run may be gone by now; the weak pointer is
        // tested on the main thread, just before the call.
        QMetaObject::invokeMethod(
            qApp,
            [self, next] {
                if (self)
                    next();
            },
            Qt::QueuedConnection);
    });
}

void PromptSyncRun::requestPage(int page)
{
    // Page 200 is still asked for; page 201 fails here before a request is sent.
    if (page > maxPages) {
        fail(ServiceError{QStringLiteral("The prompt list has more than %1 pages").arg(maxPages), 0}, false,
             QStringLiteral("prompt list failed: more than %1 pages").arg(maxPages));
        return;
    }
    using Page = PromptRecords::ListPage;
    PromptEndpoints::listAllPrompts(page)->responseDecodable<ResultNoDataModal<Page>>(
        this, [this, page](const RequestResult<ResultNoDataModal<Page>> &result) {
            const PromptRecords::Outcome<Page> outcome = PromptRecords::outcome<Page>(result);
            if (const auto *error = std::get_if<ServiceError>(&outcome)) {
                fail(*error, result.ok(),
                     QStringLiteral("prompt list failed: %1 %2").arg(error->domain).arg(error->code));
                return;
            }
            // Without its list a reply says nothing of what the service holds: deleting by it would
            // remove every prompt.
            const std::optional<Page> &data = std::get<0>(outcome);
            if (!data) {
                fail(ServiceError{QStringLiteral("The prompt list came without its list"), 0}, false,
                     QStringLiteral("prompt list failed: code 0 without a list"));
                return;
            }
            // A page that brings no prompt not seen before while the pager promises more never ends the
            // listing (a page size of 0, a service that ignores the page), and leaves it incomplete.
            if (data->hasMore() && !addsPrompts(*data)) {
                fail(ServiceError{QStringLiteral("The prompt list ended before its count"), 0}, false,
                     QStringLiteral("prompt list failed: page %1 adds nothing").arg(page));
                return;
            }
            mergePage(page, *data);
        });
}

// One new id is enough: with "1" and "2" seen, a page of 2 and 3 counts as progress, a page of 1
// and 2 or an empty one does not.
bool PromptSyncRun::addsPrompts(const PromptRecords::ListPage &data) const
{
    const QSet<QString> seen(m_syncIds.cbegin(), m_syncIds.cend());
    return std::any_of(data.list.cbegin(), data.list.cend(), [&seen](const PromptRecords::Prompt &record) {
        return !seen.contains(QString::number(record.id));
    });
}

void PromptSyncRun::mergePage(int page, const PromptRecords::ListPage &data)
{
    // Written by the step and read by `next`, which is queued only after the step has returned, so
    // the two threads never use the list together. The ids join `m_syncIds` before the next page
    // is asked for, as `addsPrompts` compares with them.
    auto ids = std::make_shared<QStringList>();
    inBackground(
        [map = m_oldMap, list = data.list, ids](AIUser *user, ManagedObjectContext &context) {
            *ids = PromptSync::syncServerPrompts(user, map, list);
            context.saveData();
        },
        [this, page, more = data.hasMore(), ids] {
            m_syncIds += *ids;
            if (more)
                requestPage(page + 1);
            else
                requestOrder();
        });
}

void PromptSyncRun::requestOrder()
{
    SettingsStore *group = PromptSync::defaults().groupStorage();
    // A stored chat order that is present but empty is applied at once. Its `next` does nothing,
    // because the request below goes out in either case and carries the run on; calling
    // `afterOrder` here too would advance the run twice.
    if (group && group->contains(PromptSync::chatOrderKey()) &&
        group->value(PromptSync::chatOrderKey()).toStringList().isEmpty()) {
        inBackground(
            [map = m_oldMap](AIUser *user, ManagedObjectContext &context) {
                PromptSync::applyPromptOrder(user, map, {});
                context.saveData();
            },
            [] {});
    }
    using Order = PromptRecords::Order;
    PromptEndpoints::getPromptOrder()->responseDecodable<ResultNoDataModal<Order>>(
        this, [this](const RequestResult<ResultNoDataModal<Order>> &result) {
            const PromptRecords::Outcome<Order> outcome = PromptRecords::outcome<Order>(result);
            const auto *data = std::get_if<std::optional<Order>>(&outcome);
            // An order-only run has no other work, so a service error fails it. A full run goes on
            // below, since its deletion depends on pages and uploads, not on places.
            if (m_orderOnly && !data) {
                const ServiceError &error = std::get<ServiceError>(outcome);
                fail(error, result.ok(), QStringLiteral("prompt order failed: %1 %2").arg(error.domain).arg(error.code));
                return;
            }
            if (!data || !*data) {
                // The order is asked for again by the next run; the prompts go on.
                DebugLine::print(QStringLiteral("prompt order not applied"));
                afterOrder();
                return;
            }
            const Order &order = **data;
            SettingsStore *suite = PromptSync::defaults().groupStorage();
            if (suite && order.read)
                suite->setValue(PromptSync::readOrderKey(), *order.read);
            if (suite && order.write)
                suite->setValue(PromptSync::writeOrderKey(), *order.write);
            if (!order.chat) {
                afterOrder();
                return;
            }
            // An empty chat list is replaced by the default key order, and the replacement is both
            // stored and applied.
            const QStringList chat = order.chat->isEmpty()
                                         ? DefaultPrompts::defaultKeyOrders().value(QStringLiteral("chat"))
                                         : *order.chat;
            if (suite)
                suite->setValue(PromptSync::chatOrderKey(), chat);
            // The places are saved before the run moves on, because `migrateLocalPrompts` sorts
            // its upload records by sortNumber.
            inBackground(
                [map = m_oldMap, chat](AIUser *user, ManagedObjectContext &context) {
                    PromptSync::applyPromptOrder(user, map, chat);
                    context.saveData();
                },
                [this] { afterOrder(); });
        });
}

void PromptSyncRun::migrate()
{
    auto records = std::make_shared<QList<PromptSync::UploadRecord>>();
    inBackground(
        [records](AIUser *user, ManagedObjectContext &context) {
            *records = PromptSync::migrateLocalPrompts(user, context);
        },
        [this, records] { uploadNext(*records); });
}

// Sends one record per call and hands the rest to the reply: with A and B, A goes out with B left
// over, then B with nothing left, and the empty list leads to `finish`. An error breaks the chain
// before the deletion.
void PromptSyncRun::uploadNext(QList<PromptSync::UploadRecord> records)
{
    if (records.isEmpty()) {
        finish();
        return;
    }
    const PromptSync::UploadRecord record = records.takeFirst();
    QPointer<PromptSyncRun> self(this);
    m_model.uploadLocalPrompt(
        record, [self, records](const std::optional<QString> &, const std::optional<ServiceError> &error) {
            if (!self)
                return;
            // Errors the model makes itself carry code 0, so only another code counts as the
            // service's answer.
            if (error)
                self->fail(*error, error->code != 0,
                           QStringLiteral("addCommand: %1 %2").arg(error->domain).arg(error->code));
            else
                self->uploadNext(records);
        });
}

void PromptSyncRun::finish()
{
    // `m_syncIds` holds listed ids only; prompts just uploaded are kept through the created
    // record, which therefore stays open until `end`.
    inBackground(
        [ids = m_syncIds](AIUser *user, ManagedObjectContext &context) {
            if (PromptSync::deletePromptsNotIn(user, ids)) {
                DefaultPrompts::insertDefaultPrompts(user, &context);
                DebugLine::print(QStringLiteral("add default prompts"));
            }
            // Stores the built-ins, which come in after the save inside `deletePromptsNotIn`.
            context.saveData();
        },
        [this] {
            m_oldMap.clear();
            end(true);
        });
}

void PromptSyncRun::end(bool ok, const QString &why)
{
    if (!why.isEmpty())
        DebugLine::print(why);
    if (!m_orderOnly)
        PromptSync::closeCreatedRecord();
    // Cleared before the signal, so a slot may start the next run straight away.
    m_running = false;
    Q_EMIT finished(ok);
}
