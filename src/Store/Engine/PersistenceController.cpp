/*
 * Opens the program's store, decides which user is current and applies sign-in records to that
 * user. shared() builds the controller, then load() must succeed before start() reads the users.
 * The view context serves the main thread, while other work runs on a serial background queue with
 * a fresh context per task. A background save comes back through the store's didSave signal as a
 * merge queued to the view context. While the first user is being written in the background,
 * m_firstUserPending holds sign-in refreshes back, and they are replayed in arrival order
 * afterwards.
 */
#include "Store/Engine/PersistenceController.h"

#include "Foundation/Log/DebugLine.h"
#include "Foundation/SerialQueue.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Engine/StoreLog.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

#include <QStandardPaths>

namespace {
PersistenceController::FatalHandler &fatalHandler()
{
    static PersistenceController::FatalHandler handler;
    return handler;
}

PersistenceController *g_shared = nullptr;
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
            // This runs on the saving thread because the connection is direct. The view context's
            // own saves are skipped, since it already holds those values.
            if (source == view.data() || !view)
                return;
            // The merge is posted with its own copy of the changes, because the view context may
            // be touched on its own thread only.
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
    // Deleted by hand because it holds a raw pointer to m_store, and members are destroyed before
    // the QObject base would delete this child.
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
        // The context lives on the stack of the queue's thread and ends with the task, so a task
        // must hand out an ObjectId and not a pointer to a record.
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
    // The handler is called first so it can show the message; when it returns, qFatal still ends
    // the program, so callers need no path after a failure.
    if (fatalHandler())
        fatalHandler()(message);
    qFatal("%s", qPrintable(message));
}

PersistenceController &PersistenceController::shared()
{
    if (!g_shared) {
        // The pointer is set before load() and start(), so a nested call to shared() while they
        // run gets this same controller and not a second one.
        g_shared = new PersistenceController(defaultStorePath(), KestruneModel::model(),
                                             QCoreApplication::instance());
        QString error;
        if (!g_shared->load(&error))
            fail(QStringLiteral("Unresolved error ") + error);
        g_shared->start();
    }
    return *g_shared;
}

void PersistenceController::setShared(PersistenceController *controller)
{
    g_shared = controller;
}

AIUser *PersistenceController::currentUser() const
{
    return m_currentUser.data();
}

void PersistenceController::setCurrentUser(AIUser *user)
{
    if (m_currentUser == user)
        return;
    m_currentUser = user;
    Q_EMIT currentUserChanged();
}

void PersistenceController::start()
{
    StoreError error;
    QList<AIUser *> users = m_viewContext->fetch<AIUser>({}, {}, &error);
    if (error.code != 0) {
        // The merge observer is already registered, so the view context stays current all the same.
        qCCritical(lcStore).noquote() << error.message;
        return;
    }
    if (users.isEmpty()) {
        createFirstUser();
        return;
    }
    // Newest first, so the first default user found below is the latest one: with update times 5,
    // 9 and 7 and defaults on 5 and 7, the order is 9, 7, 5 and the user with 7 is chosen.
    std::stable_sort(users.begin(), users.end(),
                     [](AIUser *a, AIUser *b) { return a->updateTime() > b->updateTime(); });
    const auto chosen = std::find_if(users.cbegin(), users.cend(), [](AIUser *u) { return u->isDefault(); });
    AIUser *user = chosen != users.cend() ? *chosen : AIUser::createDefaultUser(m_viewContext);
    setCurrentUser(user);
    upgradeUserData(user);
}

void PersistenceController::createFirstUser()
{
    // A sign-in refresh must not look for the user before it is written, or it makes a second one.
    m_firstUserPending = true;
    QPointer<PersistenceController> self(this);
    performBackgroundTask([self](ManagedObjectContext &context) {
        AIUser *user = AIUser::createDefaultUser(&context);
        context.saveData();
        // Only the id crosses to the main thread; the record belongs to the background context,
        // which ends with this task.
        const ObjectId id = user->objectID();
        QMetaObject::invokeMethod(
            qApp,
            [self, id] {
                if (!self)
                    return;
                // A current user set in the meantime is kept. Otherwise the view context loads the
                // new record by id, and a null result, as after a failed save, leaves no current
                // user.
                if (auto *made = self->m_currentUser ? nullptr : self->m_viewContext->object<AIUser>(id)) {
                    self->setCurrentUser(made);
                    StoreEnvironment::shared().startUserDataManager(made);
                }
                // Cleared even when no user was loaded, so waiting refreshes do not get stuck, and
                // cleared before the replay, so a refresh started from a callback runs at once.
                self->m_firstUserPending = false;
                const auto waiting = std::exchange(self->m_waitingRefreshes, {});
                for (const auto &[record, done] : waiting) {
                    self->applyRefresh(record);
                    if (done)
                        done();
                }
            },
            Qt::QueuedConnection);
    });
}

// `done` also runs when applyRefresh() gave up on a failed fetch, so it signals the end of the
// attempt and not its success.
void PersistenceController::refreshUser(const SignInFields &record, std::function<void()> done)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_firstUserPending) {
        m_waitingRefreshes.append({record, std::move(done)});
        return;
    }
    applyRefresh(record);
    if (done)
        done();
}

void PersistenceController::applyRefresh(const SignInFields &record)
{
    StoreError error;
    const QList<AIUser *> users = m_viewContext->fetch<AIUser>({}, {}, &error);
    if (error.code != 0) {
        DebugLine::print(QStringLiteral("refresh user error: ") + error.message);
        return;
    }
    auto withId = [&users](const QString &id) -> AIUser * {
        const auto it =
            std::find_if(users.cbegin(), users.cend(), [&id](AIUser *u) { return u->id() == id; });
        return it == users.cend() ? nullptr : *it;
    };
    const QString deviceId = StoreEnvironment::shared().deviceId();
    AIUser *user = withId(record.id);
    if (!user)
        user = withId(deviceId);
    if (!user) {
        user = AIUser::createDefaultUser(m_viewContext);
        StoreEnvironment::shared().clearListSelection();
    }
    user->setEmail(record.email);
    user->setPhone(record.phone);
    const QUrl avatar(record.avatar, QUrl::StrictMode);
    // An empty or malformed avatar leaves the old picture, while the other fields are overwritten
    // even by empty values.
    if (!record.avatar.isEmpty() && avatar.isValid())
        user->setAvatar(AvatarObj::url(avatar));
    user->setRegisterType(record.registerType);
    user->setName(record.nickName);
    // The guest user stays named by the device id: the first account sign-in then finds it, with its
    // chats, whatever id the service gave the device's sign-in.
    user->setId(record.isDeviceSignIn() ? deviceId : record.id);
    user->setUpdateTime(Store::now());
    user->setDefault(true);
    upgradeUserData(user);
    m_viewContext->saveData();
    if (m_currentUser == user)
        return;
    setCurrentUser(user);
    StoreEnvironment::shared().restartUserDataManager(user);
}

void PersistenceController::upgradeUserData(AIUser *user)
{
    ManagedObjectContext *context = user ? user->managedObjectContext() : nullptr;
    if (!context)
        return;
    const QList<AIDataChatPeople *> bots = user->chatPeople();
    const auto legacy = std::find_if(bots.cbegin(), bots.cend(), [](AIDataChatPeople *bot) {
        return bot->localId() == AIDataChatPeople::defaultRobotLocalId;
    });
    if (legacy != bots.cend()) {
        const ObjectId id = (*legacy)->objectID();
        context->perform([context, id] { AIDataContact::convertLegacyBotToGroup(context, id); });
    }
    const QList<AIDataChatGroup *> groups = user->chatGroups();
    if (groups.isEmpty() || groups.first()->people().size() > 1)
        return;
    QPointer<AIDataChatGroup> group(groups.first());
    context->perform([context, group] {
        if (group)
            group->addAllRobots(context);
    });
}

bool PersistenceController::deleteObject(const QUrl &uri)
{
    const auto id = m_store->objectIdForUri(uri);
    ManagedObject *object = id ? m_viewContext->existingObject(*id) : nullptr;
    if (!object)
        return false;
    m_viewContext->deleteObject(object);
    // After a failed save the deletion stays pending in the view context, and the next save writes
    // it again.
    return m_viewContext->saveData();
}
