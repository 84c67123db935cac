/*
 * Builds a self-contained world for settings tests and logs side effects as text. Constructing a
 * SettingsFixture loads a fresh store with one default user, then points the process-wide
 * SettingsEnvironment at the fixture's own members. From then on analytics events, posted
 * notifications and sign-in window requests all append to one list, so a test can compare their
 * relative order across the three sources. The destructor detaches the observers and empties the
 * shared environment again.
 */
#pragma once

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "App/Links/ShellManagers.h"
#include "App/Login/SignInRecord.h"
#include "FakeServiceProcess.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/MemorySecretStore.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/PublicConfigure.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"
#include "Views/Settings/SettingsEnvironment.h"
#include "Views/Settings/SettingsPageRegistry.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The sign-in window's opening as the context asks for it.
struct RecordingManagers : ShellManagers
{
    // Not owned. While null, sign-in requests are counted but leave no entry in the list.
    QStringList *order = nullptr;
    int signInShown = 0;
    int accessibilityGuideShown = 0;
    void showAccessibilityGuide() override { ++accessibilityGuideShown; }
    void showSignInWindow(const std::optional<ImportLoginInfo> &) override
    {
        ++signInShown;
        if (order)
            order->append(QStringLiteral("sign-in window"));
    }
};

// The settings window's surroundings: settings files with the sign-in suite, a keyring in memory, an app
// context, a store with a default user, a GlobalStatus of its own, the fake service as the service, and
// every analytics event and notification in `order` as it happens. Filled into SettingsEnvironment.
struct SettingsFixture
{
    // Declared first so it is destroyed last: the settings files and the store's database live
    // inside it and must be finished with before the directory is removed.
    QTemporaryDir dir;
    UserDefaultHelper defaults{dir.filePath(QStringLiteral("local.conf")),
                               dir.filePath(QStringLiteral("group.conf"))};
    MemorySecretStore keyring;
    RecordingManagers managers;
    AppContext context{defaults};
    GlobalStatus status{defaults.localStorage()};
    PersistenceController store{dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model()};
    // Belongs to the store's view context, so it must not be used after the store is gone.
    AIUser *user = nullptr;
    QStringList order;
    int observer = 0;
    QMetaObject::Connection notifications;

    explicit SettingsFixture(const FakeServiceProcess *service = nullptr)
    {
        // With a null service the variable keeps its current value, including one set by an
        // earlier fixture in the same process.
        if (service)
            qputenv("ORBEL_SERVICE_URL", service->baseUrl().toString().toUtf8());
        // These process-wide providers stay installed after the fixture ends; they capture
        // nothing, so they never refer back to it.
        AINetwork::PublicConfigure::shared().setDeviceIdProvider(
            [] { return QStringLiteral("device-under-test"); });
        AINetwork::PublicConfigure::shared().setAppVersionProvider([] { return QStringLiteral("2.3.4"); });
        StoreEnvironment::shared().deviceId = [] { return QStringLiteral("device-under-test"); };
        StoreEnvironment::shared().isProductionService = [] { return true; };
        QString error;
        // A constructor can't report a test failure to its caller, so a store that won't load ends
        // the whole run.
        if (!store.load(&error))
            qFatal("%s", qPrintable(error));
        user = store.viewContext()->insert<AIUser>();
        user->setId(QStringLiteral("user-1"));
        user->setDefault(true);
        user->setName(QStringLiteral("Ann Lee"));
        user->setEmail(QStringLiteral("ann@example.org"));
        user->setRegisterType(QStringLiteral("phone"));
        store.viewContext()->saveData();
        managers.order = &order;
        context.setSecretStore(&keyring);
        context.setManagers(&managers);

        SettingsEnvironment &environment = SettingsEnvironment::shared();
        // Replacing the whole value first drops anything left from before; fields not assigned
        // below stay at their defaults.
        environment = SettingsEnvironment();
        environment.context = &context;
        environment.status = &status;
        environment.store = &store;
        environment.standard = &defaults.localStorage();

        // Registered after the setup above, so events and notifications raised by that setup are
        // not in the list.
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                QStringList pairs;
                const QVariantMap map = parameters.value_or(QVariantMap());
                for (auto it = map.cbegin(); it != map.cend(); ++it)
                    pairs.append(it.key() + QStringLiteral(": ") + it.value().toString());
                // The map iterates by key, which makes the text predictable: "open" with tab=about
                // and from=menu becomes "open {from: menu, tab: about}". Missing or empty
                // parameters give the bare name.
                order.append(pairs.isEmpty() ? name
                                             : name + QStringLiteral(" {") +
                                                   pairs.join(QStringLiteral(", ")) + QLatin1Char('}'));
            });
        notifications = QObject::connect(
            &NotificationCenter::shared(), &NotificationCenter::posted,
            [this](const QString &name, const QVariant &payload) {
                // A valid payload that has no string form still adds the separating space, leaving
                // "post name " with a trailing blank.
                order.append(QStringLiteral("post ") + name +
                             (payload.isValid() ? QStringLiteral(" ") + payload.toString() : QString()));
            });
    }
    ~SettingsFixture()
    {
        // Both callbacks capture this fixture, and the connection has no receiver object to end it
        // automatically, so they must be removed while the list still exists.
        AnalyticsSink::instance().removeObserver(observer);
        QObject::disconnect(notifications);
        SettingsEnvironment::shared() = SettingsEnvironment();
    }

    // A stored account record with its token (the token goes to the keyring).
    void signIn(const QString &registerType = QStringLiteral("phone"))
    {
        // The id matches the stored default user, while the nickname "Ann" differs from that
        // user's "Ann Lee", so the two sources can be told apart.
        const QJsonObject json{{QStringLiteral("id"), QStringLiteral("user-1")},
                               {QStringLiteral("email"), QString()},
                               {QStringLiteral("phone"), QString()},
                               {QStringLiteral("avatar"), QString()},
                               {QStringLiteral("register_type"), registerType},
                               {QStringLiteral("nickname"), QStringLiteral("Ann")},
                               {QStringLiteral("token"),
                                QJsonObject{{QStringLiteral("token"), QStringLiteral("T1")},
                                            {QStringLiteral("expire_at"), qint64(4102444800)},
                                            {QStringLiteral("refresh_token"), QStringLiteral("R1")},
                                            {QStringLiteral("refresh_expire_at"), qint64(4102444800)}}}};
        context.saveUserLoginInfo(*SignInRecord::fromJson(json));
    }
    bool recordStored()
    {
        // Either half counts: false means the record is gone from the group settings and the
        // keyring alike.
        return !defaults.groupStorage()->userLoginInfo().isEmpty() ||
               keyring.value(QStringLiteral("userLoginInfo")).has_value();
    }
};
