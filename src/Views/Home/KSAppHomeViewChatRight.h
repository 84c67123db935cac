#pragma once

#include <QPointer>
#include <QWidget>

class ChatActions;
class AIUser;
class ChatHistoryLayers;
class KSAppHomeViewChatRightModel;
class ListViewSelectDispatch;
class ManagedObjectContext;
class ModalViewContainer;

// The chats tab's right pane: the chosen partner's open conversation in the chat screen, or "No Message"
// over a spaceship when there is none, and over it three layers with a dimming mask: the history at the
// bottom, then the delete confirmation and the rename dialog, centred. A click on a layer's mask closes it
// and clears its state. The layers' contents and the chat screen come from HomeViewSeams.
class KSAppHomeViewChatRight : public QWidget
{
    Q_OBJECT
public:
    KSAppHomeViewChatRight(ListViewSelectDispatch &dispatch, ManagedObjectContext *viewContext,
                           ChatActions *chatActions, QWidget *parent = nullptr);
    ~KSAppHomeViewChatRight() override;

    // The current user, for the history list.
    void setUser(AIUser *user);
    KSAppHomeViewChatRightModel &model() const { return *m_model; }

    // What the pane shows under its layers: the chat screen or the placeholder.
    QWidget *contentView() const { return m_contentView; }
    bool showsPlaceholder() const;
    ModalViewContainer *historyLayer() const;
    ModalViewContainer *deleteLayer() const;
    ModalViewContainer *renameLayer() const;

private:
    void showContent();

    KSAppHomeViewChatRightModel *m_model;
    QPointer<AIUser> m_user;
    QWidget *m_contentHost;
    QPointer<QWidget> m_contentView;
    ChatHistoryLayers *m_layers;
};
