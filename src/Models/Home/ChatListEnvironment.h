#pragma once

#include "App/TabIndex.h"
#include "Models/Home/ListViewSelectDispatch.h"

#include <QPointer>

#include <functional>

class AIDataChatPeople;
class AIUser;
class GlobalStatus;
class ManagedObjectContext;
class UserDefaultHelper;

// What the chats list and its rows take from their host: the user whose partners they show, the view
// context, the main window's selection, the app-wide interface state and the settings.
struct ChatListEnvironment
{
    QPointer<AIUser> user;
    QPointer<ManagedObjectContext> viewContext;
    QPointer<ListViewSelectDispatch> selectDispatch;
    GlobalStatus *status = nullptr;
    UserDefaultHelper *defaults = nullptr;
    // Asks the service to delete a bot it knows by its service id (PeopleListCellModel::deleteAtService).
    std::function<void(const QString &botId, AIDataChatPeople *bot)> deleteRobot;
};
