/*
 * Gives a test a working store in a temporary folder, with builders that insert linked records
 * into it. The constructor points the process-wide store environment at this fixture's settings,
 * loads the store, saves one user and then starts recording usage events. The builders leave their
 * records unsaved, so a test calls save() when it needs them written. Partners come first, then
 * sessions on a partner, then messages on a session.
 */
#pragma once

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/GlobalStatus.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"
#include "Models/Home/ChatListEnvironment.h"

#include <QHash>
#include <QPointer>
#include <QTemporaryDir>

// A temporary store with one user, settings of its own (the last chatted partner among them), a GlobalStatus,
// the main window's per-tab commands (a dispatcher of its own) and the usage events as logged ("name" or
// "name {key: value, ...}").
struct ChatStoreFixture
{
    using Kind = PeopleObj::ChatbotType;

    ChatStoreFixture()
        : defaults(dir.filePath(QStringLiteral("local.conf")), QString())
        , status(defaults.localStorage())
        , controller(dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model())
    {
        // The environment is shared by the process, so a fixture made later replaces these
        // functions. The two for the last partner reach into this fixture and depend on it being
        // alive.
        StoreEnvironment &environment = StoreEnvironment::shared();
        environment.deviceId = [] { return QStringLiteral("DEVICE-1"); };
        environment.languageCode = [] { return QStringLiteral("en"); };
        environment.isProductionService = [] { return true; };
        environment.lastChatRobotID = [this] { return defaults.lastChatRobotID(); };
        environment.saveLastChatRobotID = [this](const QString &id) { defaults.saveLastChatRobotID(id); };
        QString error;
        // Nothing can be tested without a store, so a failed load ends the process.
        if (!controller.load(&error))
            qFatal("%s", qPrintable(error));
        user = view()->insert<AIUser>();
        user->setId(QStringLiteral("user-1"));
        save();
        // Registered after the user is saved, so events from the setup itself are not recorded.
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                QStringList pairs;
                const QVariantMap map = parameters.value_or(QVariantMap());
                // The map is sorted by key, which makes the text predictable: b = 2 and a = 1 are
                // logged as "name {a: 1, b: 2}". Missing and empty parameters both leave the bare
                // name.
                for (auto it = map.cbegin(); it != map.cend(); ++it)
                    pairs.append(it.key() + QStringLiteral(": ") + it.value().toString());
                events.append(pairs.isEmpty() ? name
                                              : name + QStringLiteral(" {") +
                                                    pairs.join(QStringLiteral(", ")) + QLatin1Char('}'));
            });
    }
    // The observer writes to the events list, so it is removed here, before the members are
    // destroyed.
    ~ChatStoreFixture() { AnalyticsSink::instance().removeObserver(observer); }

    ManagedObjectContext *view() const { return controller.viewContext(); }
    void save() { view()->saveData(); }

    // The result is a copy, but its pointers lead to this fixture's members: environments taken
    // from one fixture share the selection, status and settings, and must not outlive it.
    ChatListEnvironment environment()
    {
        ChatListEnvironment env;
        env.user = user;
        env.viewContext = view();
        env.selectDispatch = &selection;
        env.status = &status;
        env.defaults = &defaults;
        return env;
    }

    // A partner of the user on the chats list, not yet saved.
    template <class T> T *contact(const QString &name, double recentChatTime, double creationTime)
    {
        auto *record = view()->template insert<T>();
        record->setId(Store::newUuid());
        record->setName(name);
        record->setAdd(true);
        record->setRecentChatTime(recentChatTime);
        record->setCreationTime(creationTime);
        // Links the record to the user; until then it is just a loose object in the context.
        user->addContactsObject(record);
        return record;
    }
    AIDataChatPeople *bot(const QString &name, double recentChatTime = 0, double creationTime = 0,
                          Kind kind = Kind::rolePlayBot)
    {
        auto *robot = contact<AIDataChatPeople>(name, recentChatTime, creationTime);
        robot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, kind));
        return robot;
    }
    AIDataChatGroup *group(const QString &name, double recentChatTime = 0, double creationTime = 0)
    {
        return contact<AIDataChatGroup>(name, recentChatTime, creationTime);
    }

    AIDataChatSession *session(AIDataContact *partner, double creationTime, double modifyTime = 0)
    {
        auto *conversation = view()->insert<AIDataChatSession>();
        conversation->setId(Store::newUuid());
        conversation->setCreationTime(creationTime);
        // Zero stands for "not given": with a creation time of 100 and no modify time both become
        // 100, while a modify time of 150 is kept.
        conversation->setModifyTime(modifyTime ? modifyTime : creationTime);
        partner->addSessionsObject(conversation);
        return conversation;
    }
    AIDataChatMessage *message(AIDataChatSession *conversation, const QString &text, double creationTime,
                               qint64 format = 0)
    {
        auto *entry = view()->insert<AIDataChatMessage>();
        entry->setMessage(text);
        entry->setCreationTime(creationTime);
        entry->setMessageFormat(format);
        conversation->addMessagesObject(entry);
        return entry;
    }

    // The user's group chats in the store (a fresh query).
    int groupCount() const
    {
        return int(view()->fetch<AIDataChatGroup>(Predicate::eq(QStringLiteral("user"), user)).size());
    }

    // Declared first, so the folder exists before the settings and the store are opened in it and
    // is removed only after they are destroyed.
    QTemporaryDir dir;
    UserDefaultHelper defaults;
    GlobalStatus status;
    PersistenceController controller;
    AIUser *user = nullptr;
    ListViewSelectDispatch selection;
    QStringList events;
    int observer = 0;
};
