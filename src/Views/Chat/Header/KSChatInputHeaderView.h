#pragma once

#include "Models/Chat/KSChatInputHeaderViewModel.h"

#include <QPointer>
#include <QWidget>

class AICustomTextEditorController;
class ChatHeaderIconButton;
class ContentButton;
class HeaderGPTSwitchView;
class HeaderModelSelectView;

// The row of tools above a chat input, 48 points high: the partner's selector (the model switch of a
// role-play bot, the default-bot picker of a group chat), the screenshot button (once the program has a
// screen-area capture), the image button and, in the side bar, New chat and History. Its decisions and
// actions are model()'s; showing it adopts the group's default bot.
class KSChatInputHeaderView : public QWidget
{
    Q_OBJECT
public:
    using Environment = KSChatInputHeaderViewModel::Environment;
    static constexpr int rowHeight = 48;

    // The program's shared status, managers and settings.
    static Environment sharedEnvironment();

    KSChatInputHeaderView(ContentInViewType inView, AIDataContact *contact, AIDataChatSession *session,
                          AICustomTextEditorController *controller, const Environment &environment,
                          QWidget *parent = nullptr);

    KSChatInputHeaderViewModel *model() const { return m_model; }
    // Another partner or session for the same input.
    void setChat(AIDataContact *contact, AIDataChatSession *session);

    HeaderGPTSwitchView *modelSwitch() const { return m_modelSwitch; }
    HeaderModelSelectView *modelPicker() const { return m_modelPicker; }
    ChatHeaderIconButton *screenshotButton() const { return m_screenshot; }
    ChatHeaderIconButton *imageButton() const { return m_image; }
    ContentButton *newChatButton() const { return m_newChat; }
    ChatHeaderIconButton *historyButton() const { return m_history; }

    // The image button's action: the picker opens on the side-bar panel or the main window.
    void uploadImage();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateSelector();
    QWidget *pickerWindow() const;

    KSChatInputHeaderViewModel *m_model;
    QPointer<AICustomTextEditorController> m_controller;
    QWidget *m_selectorSlot;
    QPointer<HeaderGPTSwitchView> m_modelSwitch;
    QPointer<HeaderModelSelectView> m_modelPicker;
    QWidget *m_screenshotSlot;
    ChatHeaderIconButton *m_screenshot;
    ChatHeaderIconButton *m_image;
    QWidget *m_sideBarButtons;
    ContentButton *m_newChat;
    ChatHeaderIconButton *m_history;
};
