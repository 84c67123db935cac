#pragma once

#include <QString>

#include <functional>

class AIApiConfig;
class AIDataChatPeople;
class ChatActions;
class AIDataChatSession;
class AIDataContact;
class AIUser;
class ChatRightData;
class KSAppHomeView;
class ListViewSelectDispatch;
class QWidget;

// The views that other areas build into the main window, each made through a function that start-up
// registers. A function left empty gives the main window's plain stand-in (see each member). Every maker
// returns a new widget with the given parent, or null for nothing.
struct HomeViewSeams
{
    static HomeViewSeams &shared()
    {
        static HomeViewSeams seams;
        return seams;
    }

    // The chat screen of one partner and conversation. Empty: a plain panel naming the conversation.
    struct ChatViewRequest
    {
        ChatActions *chatActions = nullptr; // may be null
        AIUser *user = nullptr;
        AIDataChatSession *session = nullptr;
        AIDataContact *contact = nullptr;
        AIApiConfig *apiConfig = nullptr;
        // The pane's history and dialog state: the top bar opens the history through it.
        ChatRightData *chatRightData = nullptr;
    };
    std::function<QWidget *(const ChatViewRequest &request, QWidget *parent)> chatView;

    // The chats list in the chats tab's left column, for the current user; it selects on the chats tab
    // through the dispatcher. Made again when the current user changes. Empty: nothing.
    std::function<QWidget *(AIUser *user, ListViewSelectDispatch &dispatch, QWidget *parent)> peopleList;

    // The conversation history of `contact`, shown at the bottom of the chat pane. It names a
    // conversation to rename or delete in `chatRightData` and calls `close` to close itself. It fills
    // the layer's width and 70 % of its height. Empty: nothing.
    struct HistoryRequest
    {
        AIUser *user = nullptr;
        AIDataContact *contact = nullptr;
        ChatRightData *chatRightData = nullptr;
        std::function<void()> close;
    };
    std::function<QWidget *(const HistoryRequest &request, QWidget *parent)> historyView;

    // The delete confirmation, centred; `answer(true)` deletes, `answer(false)` cancels. A fixed-size
    // widget stays at its size. Empty: nothing (the mask still closes the layer).
    std::function<QWidget *(std::function<void(bool confirmed)> answer, QWidget *parent)> historyDeleteView;

    // The rename dialog, centred: it starts with `title` (the conversation's name), reports each edit of
    // the field through `titleChanged` and answers with `answer(true)` (save) or `answer(false)`.
    struct HistoryEditRequest
    {
        QString title;
        std::function<void(const QString &title)> titleChanged;
        std::function<void(bool confirmed)> answer;
    };
    std::function<QWidget *(const HistoryEditRequest &request, QWidget *parent)> historyEditView;

    // The left navigation column, 68 points wide: it reads the tab items and the selected tab of `home`
    // and switches with KSAppHomeView::setSidebarSelectedIndex. Empty: an empty strip.
    std::function<QWidget *(KSAppHomeView &home, QWidget *parent)> leftColumn;

    // The bots tab, made once and kept for the life of the window; it follows the home view's current user
    // and dispatcher. Empty: an empty tab.
    std::function<QWidget *(KSAppHomeView &home, QWidget *parent)> contactTab;

    // The bot editor for a new bot, shown as a sheet over the main window; it calls `close` when done.
    // Empty: the new-bot button opens nothing.
    std::function<QWidget *(AIUser *user, std::function<void()> close, QWidget *parent)> addRobotEditor;

    // The bot editor for `bot`, shown as a sheet over a chats-list row; it calls `close` when done. Empty:
    // the row's edit opens nothing.
    std::function<QWidget *(AIDataChatPeople *bot, AIUser *user, std::function<void()> close, QWidget *parent)>
        editRobotEditor;

    // Opens the quick-ask panel unless it is open (the quick-ask manager's request). Empty: nothing.
    std::function<void()> showStatueAskWindow;
};
