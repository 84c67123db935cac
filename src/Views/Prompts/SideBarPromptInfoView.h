#pragma once

#include "Views/Common/CounterField.h"

#include <QWidget>

class AICustomTextEditorView;
class AICustomTextField;
class AIPrompt;
class KSAlertView;
class KSPopViewModeifer;
class LoadingView;
class QLabel;
class QPushButton;
class QuickCommandModel;
class SideBarPromptInfoViewModel;

// The prompt info sheet, 320 wide: a new prompt, an edit, or a preset shown read-only. Title, the name and
// the text with their counters (not when read-only), Delete (an existing prompt that is no preset, after
// "Are you sure?"), Cancel and Create or Save. A failure shows its fixed message in the side-bar alert
// over the disabled sheet. Decisions in model(); the sheet closes on closeRequested.
class SideBarPromptInfoView : public QWidget
{
    Q_OBJECT
public:
    SideBarPromptInfoView(AIPrompt *command, bool readOnly, QuickCommandModel &model,
                          QWidget *parent = nullptr);
    ~SideBarPromptInfoView() override;

    SideBarPromptInfoViewModel *model() const { return m_model; }
    QLabel *titleLabel() const { return m_title; }
    AICustomTextField *nameField() const { return m_name->textField(); }
    AICustomTextEditorView *promptEditor() const { return m_prompt->textEditor(); }
    QLabel *nameCounter() const { return m_name->counter(); }
    QLabel *promptCounter() const { return m_prompt->counter(); }
    QWidget *bottomBar() const { return m_bottomBar; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *commitButton() const { return m_commit; }
    QPushButton *cancelButton() const { return m_cancel; }
    KSPopViewModeifer *deleteConfirmation() const { return m_confirmation; }
    KSAlertView *alert() const { return m_alert; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    QWidget *makeConfirmation();

    SideBarPromptInfoViewModel *m_model;
    QWidget *m_content;
    QLabel *m_title;
    CounterField *m_name;
    CounterField *m_prompt;
    QWidget *m_bottomBar;
    QPushButton *m_delete = nullptr;
    LoadingView *m_deleteSpinner = nullptr;
    KSPopViewModeifer *m_confirmation = nullptr;
    QPushButton *m_cancel;
    QPushButton *m_commit;
    LoadingView *m_commitSpinner;
    KSAlertView *m_alert = nullptr;
};
