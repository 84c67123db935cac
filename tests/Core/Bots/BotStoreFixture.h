/*
 * Gives a bot test a loaded store in a temporary directory with one saved user, and points the
 * shared store environment and the analytics sink at its own fields. The constructor loads the
 * store, saves the user and then starts to collect events; the destructor waits for background
 * work before it stops collecting. The environment is one shared object, so a second fixture alive
 * at the same time would take over the first one's last chat id.
 */
#pragma once

#include "../../Service/ServiceTestSupport.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QJsonObject>
#include <QTemporaryDir>

// A temporary store with one user, a "LastChatRobotID" of its own and the usage events as logged
// ("name {key: value, ...}"), for the bots' requests, merge and sync against the fake service.
struct BotStoreFixture
{
    explicit BotStoreFixture()
        : controller(dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model())
    {
        StoreEnvironment &environment = StoreEnvironment::shared();
        environment.languageCode = [] { return QStringLiteral("en"); };
        environment.lastChatRobotID = [this] { return lastChat; };
        environment.saveLastChatRobotID = [this](const QString &id) { lastChat = id; };
        QString error;
        // A constructor cannot fail a test, so a store that does not load ends the whole run.
        if (!controller.load(&error))
            qFatal("%s", qPrintable(error));
        user = view()->insert<AIUser>();
        user->setId(QStringLiteral("user-1"));
        view()->saveData();
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                QStringList pairs;
                const QVariantMap map = parameters.value_or(QVariantMap());
                // The map is ordered by key, so the text does not depend on the order of logging:
                // type and error come out as "name {error: busy, type: deleteRobot}".
                for (auto it = map.cbegin(); it != map.cend(); ++it)
                    pairs.append(it.key() + QStringLiteral(": ") + it.value().toString());
                events.append(pairs.isEmpty() ? name : name + QStringLiteral(" {") + pairs.join(", ") + "}");
            });
    }
    ~BotStoreFixture()
    {
        // Background tasks may still use the store or log events, so they end before the observer
        // is removed and the members go.
        controller.drainBackgroundTasks();
        AnalyticsSink::instance().removeObserver(observer);
    }

    ManagedObjectContext *view() const { return controller.viewContext(); }

    // A bot of the user in the view context, not saved.
    AIDataChatPeople *bot(const QString &name)
    {
        auto *robot = view()->insert<AIDataChatPeople>();
        robot->setId(Store::newUuid());
        robot->setName(name);
        robot->setAdd(true);
        robot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::rolePlayBot));
        // storedBots() finds bots by their user, so a bot outside the user's contacts would be
        // missed.
        user->addContactsObject(robot);
        return robot;
    }

    // The user's bots as stored now, read in a fresh context (what background tasks saved included).
    QList<AIDataChatPeople *> storedBots(ManagedObjectContext &context) const
    {
        // The fixture's user belongs to the view context, so the predicate takes the same user
        // looked up by object id in the given one. That context has to outlive the use of the bots
        // returned.
        return context.fetch<AIDataChatPeople>(
            Predicate::eq(QStringLiteral("user"), context.object<AIUser>(user->objectID())));
    }

    // A record of the service's bot list.
    static QJsonObject record(qint64 botId, qint64 localId, const QString &name, qint64 updateTime)
    {
        return {{"bot_id", botId},
                {"local_id", localId},
                {"creator", 7},
                {"name", name},
                {"prompt", "p " + name},
                {"gender", 0},
                {"category", ""},
                {"avatar", ""},
                {"signature", "s " + name},
                {"bot_type", 1},
                {"first_command", ""},
                {"greeting", ""},
                {"update_time", updateTime},
                {"create_time", 1690000000}};
    }

    // Declared before the controller because the store file lies in it: members are destroyed in
    // reverse order, so the controller is gone before the directory is removed.
    QTemporaryDir dir;
    PersistenceController controller;
    AIUser *user = nullptr;
    std::optional<QString> lastChat;
    QStringList events;
    int observer = 0;
};
