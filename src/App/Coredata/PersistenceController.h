#pragma once

#include "App/Coredata/ManagedObjectContext.h"
#include "App/Coredata/PersistentStore.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class SerialQueue;

// Owns the store of the program: the file, the view context of the main thread, background contexts, and
// the merge of every other context's saves into the view context (queued to the main thread, once per save).
class PersistenceController : public QObject
{
    Q_OBJECT
public:
    PersistenceController(QString path, StoreModel model, QObject *parent = nullptr);
    ~PersistenceController() override;

    // Opens the store; false with a reason when it cannot be opened (the file is left as it is).
    bool load(QString *error);

    // "Kestrune/KestruneMacOS.sqlite" in the user's data folder.
    static QString defaultStorePath();

    PersistentStore *store() const { return m_store.get(); }
    // The main thread's context ("mainViewContext").
    ManagedObjectContext *viewContext() const { return m_viewContext; }
    // A context for the calling thread, used on that thread only.
    std::unique_ptr<ManagedObjectContext> newBackgroundContext();
    // Runs `task` on the store's background queue with a fresh context; the task saves by itself.
    void performBackgroundTask(std::function<void(ManagedObjectContext &)> task);
    // Waits until every background task queued so far has run (shutdown, tests).
    void drainBackgroundTasks();

    // What stops the program when its store cannot be opened; the app shell shows the message on screen.
    using FatalHandler = std::function<void(const QString &message)>;
    static void setFatalHandler(FatalHandler handler);
    static void fail(const QString &message);

private:
    std::unique_ptr<PersistentStore> m_store;
    QPointer<ManagedObjectContext> m_viewContext;
    std::unique_ptr<SerialQueue> m_backgroundQueue;
};
