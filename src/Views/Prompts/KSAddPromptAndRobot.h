#pragma once

#include <QPointer>
#include <QWidget>

class AICustomTextEditorController;
class KSChatInputViewModel;
class ContentButton;

// The chat input's prompt and mention buttons: each types a space and its trigger ("/" or "@") at the
// editor's caret, in place of a selection, so that the input's own handling offers prompts or bots. The
// mention button only in a group chat; both disabled while an image is attached; a 1 x 14 divider after
// them. Tips "Prompts" and "Mention bot" above the buttons.
class KSAddPromptAndRobot : public QWidget
{
    Q_OBJECT
public:
    KSAddPromptAndRobot(AICustomTextEditorController *controller, KSChatInputViewModel *model,
                        QWidget *parent = nullptr);

    ContentButton *promptButton() const { return m_prompt; }
    ContentButton *robotButton() const { return m_robot; }

    // Types " " + trigger in place of the editor's selection and focuses the editor; nothing without a text
    // view. The caret ends behind the trigger.
    static bool typeTrigger(AICustomTextEditorController *controller, KSChatInputViewModel *model,
                            QChar trigger);

private:
    void refresh();

    QPointer<AICustomTextEditorController> m_controller;
    QPointer<KSChatInputViewModel> m_model;
    ContentButton *m_prompt;
    ContentButton *m_robot;
    QWidget *m_promptGap;
};
