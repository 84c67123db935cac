#pragma once

#include <QString>

#include <functional>

class AIDataChatPeople;
class AIUser;
class ListViewSelectDispatch;
class QWidget;

// The bots tab's views that the bots area builds, each made through a function that start-up registers.
// Every maker returns a new widget with the given parent. A pane whose maker is empty shows the "No Item"
// placeholder, and the list does not offer to open it.
struct BotsTabSeams
{
    static BotsTabSeams &shared()
    {
        static BotsTabSeams seams;
        return seams;
    }

    // The bot list of the bots tab's left column, for the current user; it chooses on the bots tab
    // through the dispatcher (select, create, discover). It offers "Create a bot" and "Discover bots" only
    // when told. Made again when the current user changes. Empty: nothing.
    struct ListRequest
    {
        AIUser *user = nullptr;
        ListViewSelectDispatch *dispatch = nullptr;
        bool offersCreate = false;
        bool offersDiscover = false;
    };
    std::function<QWidget *(const ListRequest &request, QWidget *parent)> contactList;

    // The profile of the chosen bot, laid out vertically for the tab; `edit` asks for its editor.
    struct ProfileRequest
    {
        AIUser *user = nullptr;
        AIDataChatPeople *bot = nullptr;
        std::function<void()> edit;
    };
    std::function<QWidget *(const ProfileRequest &request, QWidget *parent)> profile;

    // The bot editor for `bot`, or for a new bot when it is null; it starts from the avatar `avatarName`
    // (the editor fills a known bot's own fields and avatar itself).
    struct EditorRequest
    {
        AIUser *user = nullptr;
        AIDataChatPeople *bot = nullptr;
        QString avatarName;
    };
    std::function<QWidget *(const EditorRequest &request, QWidget *parent)> editor;

    // Bot discovery: an empty search, a filter strip `filterHeight` high, `columns` columns, no known bots.
    struct DiscoveryRequest
    {
        AIUser *user = nullptr;
        QString search;
        int filterHeight = 30;
        int columns = 3;
    };
    std::function<QWidget *(const DiscoveryRequest &request, QWidget *parent)> discovery;
};
