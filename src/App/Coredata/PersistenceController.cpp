/*
 * Ties one store file to a view context and to a serial queue for background work. A save in
 * another context is announced on the saving thread and passed on to the view context's thread,
 * where the changes are merged. Background tasks run one after another, each in a context of its
 * own. Teardown runs from the queue to the view context to the store, as the first two use the
 * store.
 */
#include "App/Coredata/PersistenceController.h"

#include "App/Context/SerialQueue.h"
#include "App/Coredata/StoreLog.h"

#include <QStandardPaths>

namespace {
// A static inside a function is built at first use, so a handler can be set however early the call
// comes.
PersistenceController::FatalHandler &fatalHandler()
{
    static PersistenceController::FatalHandler handler;
    return handler;
}
} // namespace

PersistenceController::PersistenceController(QString path, StoreModel model, QObject *parent)
    : QObject(parent)
    , m_store(std::make_unique<PersistentStore>(std::move(path), std::move(model)))
    , m_viewContext(new ManagedObjectContext(m_store.get(), ManagedObjectContext::Kind::View, this))
    , m_backgroundQueue(std::make_unique<SerialQueue>(QStringLiteral("store.background")))
{
    m_viewContext->setObjectName(QStringLiteral("mainViewContext"));
    // Registered before anything else can fail, so the view context never misses a background save.
    connect(
        m_store.get(), &PersistentStore::didSave, this,
        [view = m_viewContext](ManagedObjectContext *source, const ChangeSet &changes) {
            // The view context already holds what it saved itself, so merging its own save is
            // skipped.
            if (source == view.data() || !view)
                return;
            // The slot runs directly on the saving thread. The merge is therefore queued, and the
            // lambda takes its own copy of the change set.
            QMetaObject::invokeMethod(
                view.data(),
                [view, changes] {
                    if (view)
                        view->mergeChanges(changes);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

PersistenceController::~PersistenceController()
{
    // Background contexts and their connections go first, on their own thread.
    m_backgroundQueue.reset();
    // Left to QObject's child cleanup, the context would outlive m_store, because members are
    // destroyed before the base class.
    delete m_viewContext.data();
}

QString PersistenceController::defaultStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Kestrune/KestruneMacOS.sqlite");
}

bool PersistenceController::load(QString *error)
{
    return m_store->load(error);
}

std::unique_ptr<ManagedObjectContext> PersistenceController::newBackgroundContext()
{
    return std::make_unique<ManagedObjectContext>(m_store.get(), ManagedObjectContext::Kind::Background);
}

void PersistenceController::performBackgroundTask(std::function<void(ManagedObjectContext &)> task)
{
    m_backgroundQueue->post([store = m_store.get(), task = std::move(task)] {
        // Built inside the task so that it belongs to the queue's thread. It is gone when the task
        // returns, so the task must not keep a reference to it.
        ManagedObjectContext context(store, ManagedObjectContext::Kind::Background);
        task(context);
    });
}

void PersistenceController::drainBackgroundTasks()
{
    m_backgroundQueue->drain();
}

void PersistenceController::setFatalHandler(FatalHandler handler)
{
    fatalHandler() = std::move(handler);
}

void PersistenceController::fail(const QString &message)
{
    qCCritical(lcStore).noquote() << message;
    // The handler gets its turn before qFatal() ends the program; without one, the log line and
    // the abort remain.
    if (fatalHandler())
        fatalHandler()(message);
    qFatal("%s", qPrintable(message));
}
