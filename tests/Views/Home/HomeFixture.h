#pragma once

#include "../../Core/Chat/ChatEngineFixture.h"

#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/HomeViewSeams.h"
#include "Models/Home/ListViewSelectDispatch.h"

#include <QSqlQuery>

// The main window's surroundings for a test: a store file with a chat engine streaming from the fake
// service (ChatEngineFixture), a dispatcher of its own, and users, bots and conversations made to order.
// The view seams are cleared when it goes.
struct HomeFixture : ChatEngineFixture
{
    ~HomeFixture() { HomeViewSeams::shared() = HomeViewSeams(); }

    AIUser *user(bool withApiConfig = true, bool isDefault = true, double updateTime = 1)
    {
        auto *made = view()->insert<AIUser>();
        made->setId(Store::newUuid());
        made->setDefault(isDefault);
        made->setUpdateTime(updateTime);
        if (withApiConfig)
            made->addApiConfigsObject(view()->insert<AIApiConfig>());
        view()->saveData();
        return made;
    }

    AIDataChatPeople *partner(AIUser *owner, const QString &model = QStringLiteral("gpt-3.5-turbo"))
    {
        AIDataChatPeople *robot = bot(model);
        robot->setUser(owner);
        robot->setName(QStringLiteral("Bot"));
        view()->saveData();
        return robot;
    }

    // A conversation of `contact` made at `creationTime`; `open` makes it the contact's open one.
    AIDataChatSession *conversation(AIDataContact *contact, double creationTime, const QString &name = {},
                                    bool open = false)
    {
        AIDataChatSession *made = session(contact);
        made->setCreationTime(creationTime);
        if (!name.isEmpty())
            made->setName(name);
        if (open)
            contact->setChatSessionId(made->id());
        view()->saveData();
        return made;
    }

    // A new user's bot with one conversation, open and named `name`, chosen on the chats tab.
    AIDataChatSession *chosenConversation(const QString &name)
    {
        AIDataChatPeople *contact = partner(user());
        AIDataChatSession *open = conversation(contact, 1, name, true);
        dispatch.select(contact, TabIndex::chat);
        return open;
    }

    // Rows of the store file, whatever the contexts hold.
    int rows(const QString &sql)
    {
        QSqlQuery query(store->store()->connection());
        if (!query.exec(sql) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    ListViewSelectDispatch dispatch;
};
