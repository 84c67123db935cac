#pragma once

#include "Models/Home/ChatListEnvironment.h"
#include "Service/Pipeline/ServiceError.h"
#include "Store/Engine/ObjectId.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class AIDataChatPeople;
class AIDataContact;
class ManagedObjectContext;

// The decisions of a chat partner's row (PeopleListCell), on the chats tab or the bots tab: what it shows,
// what its click and its menu do to the store and the selection.
class PeopleListCellModel
{
    Q_DECLARE_TR_FUNCTIONS(PeopleListCell)
public:
    using Tab = TabIndex;

    enum class MenuItem { pin, botInfo, deleteChat, deleteBot };
    struct MenuEntry
    {
        MenuItem item;
        QString icon;
        QString text;              // translated
        QString color;             // named colour of the text
        bool templateIcon = false; // drawn in the text's colour
    };

    // Makes sure a bot has an open conversation (one of its own: an id naming none of them counts as absent;
    // a new saved one when it has none), then selects the partner on the tab. Groups are left as they are.
    static void openChat(AIDataContact *contact, ManagedObjectContext *context,
                         ListViewSelectDispatch *selection, Tab tab);
    // The second line; none when the row shows the name alone.
    static std::optional<QString> subtitle(const AIDataContact *contact, Tab tab);
    // The name as the row shows it: isolated, so that direction marks in it (a right-to-left override)
    // reorder nothing outside it.
    static QString displayName(const AIDataContact *contact);
    static QList<MenuEntry> menu(const AIDataContact *contact, Tab tab);
    // Whether the partner is the one selected on the tab.
    static bool isFocus(const AIDataContact *contact, const ListViewSelectDispatch *selection, Tab tab);

    // The click: opens the chat, remembers the last chatted partner (chats tab), logs, tells the chat view.
    static void selectRow(AIDataContact *contact, const ChatListEnvironment &environment, Tab tab);
    static void togglePin(AIDataContact *contact);

    static QString deleteAlertTitle(const AIDataContact *contact, Tab tab);
    static std::optional<QString> deleteAlertMessage(Tab tab);
    // The confirmation's ok: "Delete chat" takes the partner off the chats list; "Delete bot" deletes a
    // bot (at once when the service cannot name it, else hidden until the service confirms).
    static void confirmDelete(AIDataContact *contact, const ChatListEnvironment &environment, Tab tab);
    // What a list's host sets as the environment's deleteRobot: asks the service to delete the bot and hands
    // the reply to handleDeleteBotResult on the main thread.
    static void deleteAtService(const QString &botId, AIDataChatPeople *bot,
                                const ChatListEnvironment &environment);
    // Confirmed: the bot leaves the store by the one rule of bot deletion, and the tabs that showed it show
    // nothing. Failed: it stays hidden and removed (the next sync asks again), with a warning and an event.
    static void handleDeleteBotResult(const std::optional<ServiceError> &error, const ObjectId &bot,
                                      const ChatListEnvironment &environment);

    static bool isRolePlayBot(const AIDataContact *contact);
};
