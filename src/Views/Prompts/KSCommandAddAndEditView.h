#pragma once

#include "Views/Common/CounterField.h"

#include <QPointer>
#include <QWidget>

class AICustomTextEditorView;
class AICustomTextField;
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
    AICustomTextField *nameField() const { return m_name->textField(); }
    AICustomTextEditorView *promptEditor() const { return m_prompt->textEditor(); }
    QLabel *nameCounter() const { return m_name->counter(); }
    QLabel *promptCounter() const { return m_prompt->counter(); }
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
    static void follow(CounterField *field, const QString &text, int left);

    KSCommandAddAndEditViewModel *m_model;
    QWidget *m_form;
    CounterField *m_name;
    CounterField *m_prompt;
    FormButtons *m_buttons;
    KSLoginErrorView *m_error;
};
