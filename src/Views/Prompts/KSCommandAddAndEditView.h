#pragma once

#include <QPointer>
#include <QWidget>

class AICustomTextEditorController;
class AICustomTextEditorView;
class AICustomTextField;
class AICustomTextFieldStateData;
class AIDataContact;
class AIPrompt;
class KSCommandAddAndEditViewModel;
class KSLoginErrorView;
class FormButtons;
class QLabel;
class QPushButton;
class QuickCommandModel;

// The form in which the user writes a new prompt or changes one, 380 × 464: the name (200 characters) and
// the text (1500), each with its counter, Cancel and Create (Save when editing). A failure shows its fixed
// message in the error card and keeps the texts. Decisions in model(); the sheet closes on
// closeRequested.
class KSCommandAddAndEditView : public QWidget
{
    Q_OBJECT
public:
    KSCommandAddAndEditView(AIPrompt *command, AIDataContact *contact, QuickCommandModel &model,
                            QWidget *parent = nullptr);
    ~KSCommandAddAndEditView() override;

    KSCommandAddAndEditViewModel *model() const { return m_model; }
    AICustomTextField *nameField() const { return m_nameField; }
    AICustomTextEditorView *promptEditor() const { return m_promptEditor; }
    QLabel *nameCounter() const { return m_nameCounter; }
    QLabel *promptCounter() const { return m_promptCounter; }
    QPushButton *commitButton() const;
    QPushButton *cancelButton() const;
    KSLoginErrorView *errorView() const { return m_error; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    static void setCounter(QLabel *label, int left);

    KSCommandAddAndEditViewModel *m_model;
    AICustomTextFieldStateData *m_nameState;
    AICustomTextEditorController *m_controller;
    QWidget *m_form;
    QWidget *m_nameBox;
    QWidget *m_promptBox;
    AICustomTextField *m_nameField;
    AICustomTextEditorView *m_promptEditor;
    QLabel *m_nameCounter;
    QLabel *m_promptCounter;
    FormButtons *m_buttons;
    KSLoginErrorView *m_error;
};
