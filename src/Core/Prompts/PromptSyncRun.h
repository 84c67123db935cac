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
// deleted (the built-ins come back when none is left). A failed page or upload deletes nothing. The store
// steps run in background tasks of the store; replies and uploads on the main thread.
class PromptSyncRun : public QObject
{
    Q_OBJECT
public:
    PromptSyncRun(PersistenceController &store, QuickCommandModel &model, QObject *parent = nullptr);

    // Starts a run for `user` (a record of the view context); ignored while one runs.
    void start(AIUser *user);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The run ended; `ok` when every step succeeded (the deletion ran).
    void finished(bool ok);

private:
    void requestPage(int page);
    void mergePage(int page, const AINetwork::PromptRecords::ListPage &data);
    void requestOrder();
    void migrate();
    void uploadNext(QList<PromptSync::UploadRecord> records);
    void finish();
    void end(bool ok, const QString &why = QString());
    // Runs `step` with the user in a background context, then `next` on the main thread.
    void inBackground(std::function<void(AIUser *, ManagedObjectContext &)> step, std::function<void()> next);

    PersistenceController &m_store;
    QuickCommandModel &m_model;
    bool m_running = false;
    std::optional<ObjectId> m_user;
    PromptSync::OldPromptMap m_oldMap;
    QStringList m_syncIds;
};
