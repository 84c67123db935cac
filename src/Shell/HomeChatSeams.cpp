/*
 * Fills the main window's seams with factories for the chat screen, the chats list and the history
 * layers. Installing only stores the functions; each widget is built when its factory is called,
 * under the parent the caller gives. The chats list gets its dependencies from listEnvironment,
 * which the bots tab's list uses too. Choices made in the history view come back as signals and go
 * to the request's ChatRightData or to its callbacks.
 */
#include "Shell/HomeChatSeams.h"

#include "App/GlobalStatus.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Home/ChatRightData.h"
#include "Models/Home/PeopleListCellModel.h"
#include "Store/Entities/AIUser.h"
#include "Views/Chat/KSChatView.h"
#include "Views/Home/ChatPeopleList.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Sidebar/History/HistoryDeleteView.h"
#include "Views/Sidebar/History/HistoryEditView.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"

#include <QPointer>

// A null user is accepted and gives a null view context. The dispatcher is kept by address, so it
// must outlive the environment and its copies.
ChatListEnvironment HomeChatSeams::listEnvironment(AIUser *user, ListViewSelectDispatch &dispatch)
{
    ChatListEnvironment environment;
    environment.user = user;
    environment.viewContext = user ? user->managedObjectContext() : nullptr;
    environment.selectDispatch = &dispatch;
    environment.status = &GlobalStatus::shared();
    environment.defaults = &UserDefaultHelper::shared();
    // The lambda holds its own copy because the local is gone once this returns. The copy is taken
    // before the assignment, so it has the fields set above but not this deleteRobot.
    environment.deleteRobot = [environment](const QString &botId, AIDataChatPeople *bot) {
        PeopleListCellModel::deleteAtService(botId, bot, environment);
    };
    return environment;
}

void HomeChatSeams::install()
{
    HomeViewSeams &seams = HomeViewSeams::shared();
    seams.chatView = [](const HomeViewSeams::ChatViewRequest &request, QWidget *parent) -> QWidget * {
        return new KSChatView(request.chatActions, request.user, request.session, request.contact,
                              request.apiConfig, request.chatRightData, parent);
    };
    seams.peopleList = [](AIUser *user, ListViewSelectDispatch &dispatch, QWidget *parent) -> QWidget * {
        return new ChatPeopleList(listEnvironment(user, dispatch), parent);
    };
    seams.historyView = [](const HomeViewSeams::HistoryRequest &request, QWidget *parent) -> QWidget * {
        auto *history = new SideBarHistoryView(request.user, request.contact, parent);
        // The view may outlive the state object; the guarded pointer then turns null and a choice
        // is dropped.
        QPointer<ChatRightData> state = request.chatRightData;
        QObject::connect(history, &SideBarHistoryView::editSessionChosen, history,
                         [state](AIDataChatSession *session) {
                             if (state)
                                 state->setEditSession(session);
                         });
        QObject::connect(history, &SideBarHistoryView::deleteSessionChosen, history,
                         [state](AIDataChatSession *session) {
                             if (state)
                                 state->setDeleteSession(session);
                         });
        // Only a change to hidden closes the layer. The callback is copied out of the request,
        // which is a reference the later signal cannot rely on.
        QObject::connect(history, &SideBarHistoryView::showViewChanged, history,
                         [close = request.close](bool show) {
                             if (!show && close)
                                 close();
                         });
        return history;
    };
    seams.historyDeleteView = [](std::function<void(bool)> answer, QWidget *parent) -> QWidget * {
        return new HistoryDeleteView(std::move(answer), parent);
    };
    seams.historyEditView = [](const HomeViewSeams::HistoryEditRequest &request,
                               QWidget *parent) -> QWidget * {
        auto *rename = new HistoryEditView(request.title, request.answer, false, 0, parent);
        // With the view itself as context, the connection and its copied callback end with the
        // view.
        QObject::connect(rename, &HistoryEditView::titleChanged, rename,
                         [changed = request.titleChanged](const QString &title) {
                             if (changed)
                                 changed(title);
                         });
        return rename;
    };
}
