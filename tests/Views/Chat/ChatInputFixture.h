/*
 * Gives tests a small working data world: a store and settings in a temporary directory,
 * ready-made partners, and recorders for shell requests and analytics events. Tests build partners
 * with `bot` and `group`, open a chat with `session`, and compare what was recorded or stored. New
 * objects sit in the view context until `session` or `addMessage` saves, and the save takes
 * everything pending along with it. `storedText` reads through a separate context, so it shows
 * what was saved and not what is merely set in memory.
 */
#pragma once

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/GlobalStatus.h"
#include "App/Links/ShellManagers.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/KestruneModel.h"

#include <QTemporaryDir>

// Records what the row asks of the side bar and the screen-area capture.
class RecordingManagers : public ShellManagers
{
public:
    // Each value is appended, so a test can check the order and number of calls and not just the
    // last state.
    void setProhibitionClose(bool value) override { prohibitionClose.append(value); }
    bool hasScreenAreaCapture() const override { return captureRegistered; }
    void startScreenAreaCapture(AIDataContact *contact, bool sideBar) override
    {
        captures.append({contact, sideBar});
    }

    QList<bool> prohibitionClose;
    // False by default: a test that wants the capture to be offered has to set it first.
    bool captureRegistered = false;
    QList<std::pair<AIDataContact *, bool>> captures;
};

// Partners of a chat input in a temporary store, settings of their own, a GlobalStatus of their own, the
// recording managers and every logged event ("name" or "name:<name parameter>").
struct ChatInputFixture
{
    using Kind = PeopleObj::ChatbotType;

    // Members are initialised in the order of their declaration, not of this list. `dir` must come
    // first, since the settings and the store take their paths from it, and `defaults` must
    // precede `status`, which uses its local storage.
    ChatInputFixture()
        : defaults(dir.filePath(QStringLiteral("std.conf")), dir.filePath(QStringLiteral("group.conf")))
        , status(defaults.localStorage())
        , store(dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model())
    {
        QString error;
        // A constructor can't return a failure, and without a store every later step would
        // mislead, so the test program is aborted with the error text.
        if (!store.load(&error))
            qFatal("%s", qPrintable(error));
        // The observer captures `this` and is registered with an application-wide sink, so the
        // fixture must stay in place. The returned number is needed to remove it again.
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                // Missing parameters count as an empty map, which yields an empty string and so
                // the bare event name.
                const QString robot =
                    parameters.value_or(QVariantMap()).value(QStringLiteral("name")).toString();
                events.append(robot.isEmpty() ? name : name + QLatin1Char(':') + robot);
            });
    }
    // This runs before the members are destroyed, so no event can reach `events` after it is gone.
    ~ChatInputFixture() { AnalyticsSink::instance().removeObserver(observer); }

    ManagedObjectContext *view() { return store.viewContext(); }

    // An empty `localId` leaves the field unset instead of storing an empty text. The bot isn't
    // saved here.
    AIDataChatPeople *bot(const QString &name, Kind kind, const QString &localId = {})
    {
        auto *robot = view()->insert<AIDataChatPeople>();
        robot->setId(Store::newUuid());
        robot->setName(name);
        if (!localId.isEmpty())
            robot->setLocalId(localId);
        robot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, kind));
        return robot;
    }

    // The model bots that group chats offer.
    struct ModelBots
    {
        AIDataChatPeople *gpt3;
        AIDataChatPeople *claude;
        AIDataChatPeople *bard;
        AIDataChatPeople *gpt4;
    };
    ModelBots modelBots()
    {
        // Values in a braced list are evaluated from left to right, so the bots are inserted in
        // the order of the struct's fields.
        return {bot(QStringLiteral("GPT-3.5"), Kind::gpt3Bot, QStringLiteral("1005")),
                bot(QStringLiteral("Claude"), Kind::claude2Bot, QStringLiteral("1003")),
                bot(QStringLiteral("Bard"), Kind::bardBot, QStringLiteral("1004")),
                bot(QStringLiteral("GPT-4"), Kind::gpt4Bot, QStringLiteral("1001"))};
    }

    AIDataChatGroup *group(const QList<AIDataChatPeople *> &members, const QString &defaultRobotId = {})
    {
        auto *made = view()->insert<AIDataChatGroup>();
        made->setId(Store::newUuid());
        made->setName(QStringLiteral("Group"));
        for (AIDataChatPeople *member : members)
            made->addPeopleObject(member);
        // A group made without this argument has no default robot set, which is different from one
        // set to an empty id.
        if (!defaultRobotId.isEmpty())
            made->setDefaultRobotId(defaultRobotId);
        return made;
    }

    // The partner's current session, saved with everything made so far.
    AIDataChatSession *session(AIDataContact *contact)
    {
        AIDataChatSession *made = AIDataContact::createSession(view(), contact);
        view()->saveData();
        return made;
    }

    void addMessage(AIDataChatSession *to)
    {
        auto *message = view()->insert<AIDataChatMessage>();
        message->setId(Store::newUuid());
        message->setMessage(QStringLiteral("hello"));
        message->setSession(to);
        // Saved at once, so unlike a new bot or group the message is in the file when this
        // returns.
        view()->saveData();
    }

    // A stored value as a fresh context of the file reads it.
    QString storedText(const ManagedObject *object, const QString &key)
    {
        // A new context holds none of the view's unsaved changes. An object that isn't found gives
        // "<missing>", which keeps it apart from an object whose value is empty.
        std::unique_ptr<ManagedObjectContext> fresh = store.newBackgroundContext();
        const ManagedObject *read = fresh->object<ManagedObject>(object->objectID());
        return read ? read->value(key).toString() : QStringLiteral("<missing>");
    }

    // Declared first and so destroyed last: the directory is removed only after the store and the
    // settings that use its files are gone.
    QTemporaryDir dir;
    UserDefaultHelper defaults;
    GlobalStatus status;
    RecordingManagers managers;
    PersistenceController store;
    QStringList events;
    int observer = 0;
};
