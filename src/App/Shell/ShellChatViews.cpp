/*
 * Sets the main window's chat-view factory; install() has to run before the window asks for its
 * first chat view.
 */
#include "App/Shell/ShellChatViews.h"

#include "Pages/ChatDetailView/KSChatView.h"
#include "Pages/Home/HomeViewSeams.h"

void ShellChatViews::install()
{
    HomeViewSeams::shared().chatView = [](const HomeViewSeams::ChatViewRequest &request, QWidget *parent) {
        return new KSChatView(request.chatManage, request.user, request.session, request.contact,
                              request.apiConfig, request.chatRightData, parent);
    };
}
