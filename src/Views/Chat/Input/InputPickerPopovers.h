#pragma once

#include "Models/Chat/KSChatInputPicking.h"

#include <QObject>
#include <QPointer>

#include <functional>

class AICustomTextEditorController;
class AIUser;
class KSChatInputView;
class KSPopViewModeifer;
class KSRobotListView;
class QWidget;

// The two lists of a chat input, each in a popover below the caret: the group's bots while a mention is
// typed, and the prompt picker while a prompt is typed. Picks go through KSChatInputPicking.
class InputPickerPopovers : public QObject
{
    Q_OBJECT
public:
    // What the prompt picker is made with; it closes itself through model->setShowPrompts(false) and
    // publishes its choice on promptData->selectComplete.
    struct PromptPickerRequest
    {
        KSChatInputViewModel *model = nullptr;
        AICustomTextEditorController *controller = nullptr;
        OrbelBarPromptData *promptData = nullptr;
        AIUser *user = nullptr;
        AIDataContact *contact = nullptr;
    };
    // The prompt picker, registered by the prompts area once it exists; until then "/" opens nothing.
    static std::function<QWidget *(const PromptPickerRequest &request)> &promptPicker();

    InputPickerPopovers(KSChatInputView &input, AIUser *user);
    ~InputPickerPopovers() override;

    KSChatInputPicking *picking() const { return m_picking; }
    KSPopViewModeifer *robotPopover() const { return m_robotPopover; }
    KSPopViewModeifer *promptPopover() const { return m_promptPopover; }
    KSRobotListView *robotList() const;

private:
    class ControllerEditor;

    QWidget *makeRobotList();
    QWidget *makePromptPicker();
    void present(KSPopViewModeifer *popover, bool show);

    KSChatInputView &m_input;
    QPointer<AIUser> m_user;
    std::unique_ptr<ControllerEditor> m_editor;
    KSChatInputPicking *m_picking;
    QWidget *m_anchor;
    KSPopViewModeifer *m_robotPopover;
    KSPopViewModeifer *m_promptPopover;
    QPointer<KSRobotListView> m_robotList;
};
