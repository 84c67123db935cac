#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AIDataContact;
class AIUser;
class ChatHistoryEdits;
class ModalViewContainer;
class QWidget;

// The three layers a host of a chat with a history lays over its chat, each with a dimming mask: the
// history at the bottom, then the delete confirmation and the rename dialog, centred. They follow the
// host's ChatRightData; a click on a layer's mask closes it and clears its state. The layers' contents come
// from HomeViewSeams and are made anew at each opening.
class ChatHistoryLayers : public QObject
{
    Q_OBJECT
public:
    // The user and partner whose history is shown, asked at each opening.
    using UserSource = std::function<AIUser *()>;
    using PartnerSource = std::function<AIDataContact *()>;

    ChatHistoryLayers(QWidget *host, ChatHistoryEdits &edits, UserSource user, PartnerSource partner);

    ModalViewContainer *historyLayer() const { return m_history.container; }
    ModalViewContainer *deleteLayer() const { return m_delete.container; }
    ModalViewContainer *renameLayer() const { return m_rename.container; }

private:
    struct Layer
    {
        ModalViewContainer *container = nullptr;
        QWidget *slot = nullptr; // the container's content: holds the view made at each opening
    };

    Layer makeLayer(QWidget *host, Qt::Alignment alignment);
    void presentLayer(Layer &layer, bool presented, const std::function<QWidget *(QWidget *)> &make);
    void presentHistory();
    void presentDelete();
    void presentRename();

    QPointer<ChatHistoryEdits> m_edits;
    UserSource m_user;
    PartnerSource m_partner;
    Layer m_history;
    Layer m_delete;
    Layer m_rename;
};
