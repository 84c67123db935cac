#pragma once

#include "Models/Chat/KSChatViewTopViewModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AIDataChatPeople;
class AIUser;
class AvatarView;
class ChatHeaderIconButton;
class ContentButton;
class QDialog;
class QLabel;

// The bar over the main window's chat: the partner's round avatar (a bot's opens its profile) and name,
// then New chat and History, and a line below. 62 points high plus the line.
class KSChatViewTopView : public QWidget
{
    Q_OBJECT
public:
    // The bot's profile and editor, made by the bots area once it exists; until then the avatar opens
    // nothing. `close` ends the sheet; the profile's `edit` opens the editor.
    struct Sheets
    {
        std::function<QWidget *(AIDataChatPeople *bot, AIUser *user, std::function<void()> edit,
                                std::function<void()> close, QWidget *parent)>
            profile;
        std::function<QWidget *(AIDataChatPeople *bot, AIUser *user, std::function<void()> close,
                                QWidget *parent)>
            editor;
    };
    static Sheets &sheets();

    static constexpr int barHeight = 62;
    static constexpr int avatarSide = 30;

    KSChatViewTopView(AIDataContact *contact, AIDataChatSession *session, AIUser *user,
                      ChatRightData *chatRightData, UserDefaultHelper &defaults, QWidget *parent = nullptr);
    ~KSChatViewTopView() override;

    KSChatViewTopViewModel *model() const { return m_model; }
    ContentButton *avatarButton() const { return m_avatarButton; }
    QLabel *nameLabel() const { return m_name; }
    ContentButton *newChatButton() const { return m_newChat; }
    ChatHeaderIconButton *historyButton() const { return m_history; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshContact();
    void elideName();
    // Shows or closes a sheet as its flag says.
    void followSheet(QPointer<QDialog> &sheet, bool shown, const std::function<QWidget *(QWidget *)> &make,
                     const std::function<void()> &closed);

    KSChatViewTopViewModel *m_model;
    QPointer<AIUser> m_user;
    ContentButton *m_avatarButton;
    AvatarView *m_avatar;
    QLabel *m_name;
    ContentButton *m_newChat;
    ChatHeaderIconButton *m_history;
    QPointer<QDialog> m_profileSheet;
    QPointer<QDialog> m_editorSheet;
};
