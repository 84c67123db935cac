#pragma once

#include "Views/Sidebar/OrbelBarChatView.h"

#include <QPointer>
#include <QWidget>

class ChatHistoryLayers;
class ManagedObjectContext;
class OrbelBarModel;
class SideBarHotKey;

// The side bar proper, for the default user's first group chat: the chat of the group's open conversation
// (choosing one when none is open), the history and its rename and delete dialogs over it, and the side
// bar's hot key, which lives exactly as long as this view. The chat (top bar, page, input) is made when the
// side bar first opens, not with the hidden panel at start. A show or hide of the side bar closes the
// history; "orbelShowHistory" opens it.
class OrbelBarView : public QWidget
{
    Q_OBJECT
public:
    struct Environment
    {
        OrbelBarChatView::Environment chat;
        ManagedObjectContext *viewContext = nullptr;
        std::function<void()> toggleSideBar;
    };

    OrbelBarView(AIUser *user, AIDataContact *contact, const Environment &environment,
                 QWidget *parent = nullptr);
    ~OrbelBarView() override;

    OrbelBarModel &model() const { return *m_model; }
    SideBarHotKey &hotKey() const { return *m_hotKey; }
    ChatHistoryLayers &layers() const { return *m_layers; }
    // The chat of the open conversation, or null while none is chosen or the side bar has not opened yet.
    OrbelBarChatView *chatView() const { return m_chatView; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSession();
    void notificationPosted(const QString &name);

    Environment m_environment;
    OrbelBarModel *m_model;
    SideBarHotKey *m_hotKey;
    QWidget *m_area;
    ChatHistoryLayers *m_layers;
    QPointer<OrbelBarChatView> m_chatView;
    int m_appearSubscription = 0;
};
