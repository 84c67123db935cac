#pragma once

#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/PersistentStore.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AIUser;
class SerialQueue;

// The fields of a sign-in record that the store takes over into the user.
struct SignInFields
{
    QString id;
    QString email;
    QString phone;
    QString avatar;
    QString registerType;
    QString nickName;

    // A guest sign-in of the device (the register type begins with "device").
    bool isDeviceSignIn() const { return registerType.startsWith(QLatin1String("device")); }
};

// Owns the store of the program: the file, the view context of the main thread, background contexts, and
// the merge of every other context's saves into the view context (queued to the main thread, once per save).
class PersistenceController : public QObject
{
    Q_OBJECT
public:
    PersistenceController(QString path, StoreModel model, QObject *parent = nullptr);
    ~PersistenceController() override;

    // The program's store at defaultStorePath(), made and started on first use; a store that cannot be
    // opened stops the program (fail()). Tests install their own with setShared().
    static PersistenceController &shared();
    static void setShared(PersistenceController *controller);

    // Opens the store; false with a reason when it cannot be opened (the file is left as it is).
    bool load(QString *error);
    // Chooses the current user (making the first one on an empty store). Main thread, after load().
    void start();

    // The user whose data the program shows and writes: a record of the view context, or none.
    AIUser *currentUser() const;
    // Takes over a sign-in record: the record's user, or else the device's guest user (which keeps its
    // chats), gets the record's fields and becomes current. The guest user keeps the device id as its id,
    // so the first account sign-in finds it. While the first user of an empty store is still being made,
    // the refresh waits for it. `done` runs on the main thread once the refresh has run. Main thread.
    void refreshUser(const SignInFields &record, std::function<void()> done = {});
    // Queues the repairs of an older user's contacts on the user's context.
    void upgradeUserData(AIUser *user);
    // Deletes the record that a URI of this store names; URIs of anything else are ignored.
    bool deleteObject(const QUrl &uri);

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

Q_SIGNALS:
    void currentUserChanged();

private:
    void setCurrentUser(AIUser *user);
    void createFirstUser();
    void applyRefresh(const SignInFields &record);

    std::unique_ptr<PersistentStore> m_store;
    QPointer<ManagedObjectContext> m_viewContext;
    std::unique_ptr<SerialQueue> m_backgroundQueue;
    QPointer<AIUser> m_currentUser;
    // Refreshes that came while the first user of an empty store was being made, in arrival order.
    bool m_firstUserPending = false;
    QList<std::pair<SignInFields, std::function<void()>>> m_waitingRefreshes;
};
