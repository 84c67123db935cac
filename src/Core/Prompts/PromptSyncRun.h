#pragma once

#include "Core/Prompts/PromptSync.h"
#include "Store/Engine/ObjectId.h"

#include <QObject>
#include <QStringList>

#include <optional>

class PersistenceController;
class QuickCommandModel;

// One synchronisation of the user's prompts with the service, step after step: the listed pages merged
// (each saved), the order asked for and applied, the local prompts migrated and uploaded one after
// another, and only when every page and every upload succeeded the prompts the service no longer lists
// deleted (the built-ins come back when none is left). A failed page or upload deletes nothing, and so does
// a listing that is not whole: a code-0 reply without its list, a page that adds nothing while more are
// promised, more than maxPages pages. The store steps run in background tasks of the store; replies and
// uploads on the main thread.
class PromptSyncRun : public QObject
{
    Q_OBJECT
public:
    // 100 prompts a page: 20,000 prompts at most.
    static constexpr int maxPages = 200;

    PromptSyncRun(PersistenceController &store, QuickCommandModel &model, QObject *parent = nullptr);

    // Starts a run for `user` (a record of the view context); ignored while one runs.
    void start(AIUser *user);
    // Only the order step for `user`: asked for, stored and applied; ignored while a run goes on.
    void startOrder(AIUser *user);
    bool isRunning() const { return m_running; }
    // Why the last run failed, and whether the service said so with a code (then trying again cannot help).
    const std::optional<ServiceError> &lastError() const { return m_lastError; }
    bool lastErrorIsServiceCode() const { return m_lastErrorIsServiceCode; }

Q_SIGNALS:
    // The run ended; `ok` when every step succeeded (the deletion ran).
    void finished(bool ok);

private:
    void requestPage(int page);
    void mergePage(int page, const AINetwork::PromptRecords::ListPage &data);
    // The page holds a prompt this run has not listed yet.
    bool addsPrompts(const AINetwork::PromptRecords::ListPage &data) const;
    void requestOrder();
    void migrate();
    void uploadNext(QList<PromptSync::UploadRecord> records);
    void finish();
    void afterOrder();
    void end(bool ok, const QString &why = QString());
    void fail(const ServiceError &error, bool serviceCode, const QString &why);
    // Runs `step` with the user in a background context, then `next` on the main thread.
    void inBackground(std::function<void(AIUser *, ManagedObjectContext &)> step, std::function<void()> next);

    PersistenceController &m_store;
    QuickCommandModel &m_model;
    bool m_running = false;
    std::optional<ObjectId> m_user;
    PromptSync::OldPromptMap m_oldMap;
    QStringList m_syncIds;
    bool m_orderOnly = false;
    std::optional<ServiceError> m_lastError;
    bool m_lastErrorIsServiceCode = false;
};
