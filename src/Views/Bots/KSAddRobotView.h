#pragma once

#include "Models/Bots/BotEditorEnvironment.h"
#include "Views/Bots/KSSelectImageView.h"
#include "Views/Bots/KSSystemImageView.h"
#include "Views/Common/CounterField.h"

#include <QPointer>
#include <QWidget>

class AICustomTextEditorView;
class AICustomTextField;
class AIDataChatPeople;
class AIUser;
class BotAvatarBlock;
class ContentButton;
class KSAddRobotViewModel;
class KSLoginErrorView;
class FormButtons;
class QDialog;
class QLabel;
class QPushButton;

// The bot editor, 566 × 620: avatar, name (200 characters), signature and prompt (1200 each) with their
// counters, Cancel and Create (Save for an edit). A new bot when `bot` is null, else an edit of it.
//
// Hosts: in a sheet (Presentation::sheet: a close button, square corners) take the editor down on
// closed(); embedded in a pane (Presentation::embedded: no close button, a 1-point border and corners of
// radius 20) may ignore closed(), as the editor moves the main window's selection itself (a created bot's
// chat on the chats tab, an edited bot's page on the bots tab). The avatar tile opens the source picker and
// the built-in avatar chooser as window-modal sheets over the editor's window. Decisions in model().
class KSAddRobotView : public QWidget
{
    Q_OBJECT
public:
    enum class Presentation { sheet, embedded };

    // The program's editor for `user`: its store, the main window's selection and settings.
    KSAddRobotView(AIDataChatPeople *bot, AIUser *user, Presentation presentation, QWidget *parent = nullptr);
    KSAddRobotView(AIDataChatPeople *bot, const BotEditorEnvironment &environment, Presentation presentation,
                   QWidget *parent = nullptr);
    ~KSAddRobotView() override;

    static constexpr QSize fixedSize{566, 620};

    KSAddRobotViewModel *model() const { return m_model; }
    Presentation presentation() const { return m_presentation; }
    BotAvatarBlock *avatarBlock() const { return m_avatar; }
    AICustomTextField *nameField() const { return m_name->textField(); }
    AICustomTextEditorView *signatureEditor() const { return m_signature->textEditor(); }
    AICustomTextEditorView *promptEditor() const { return m_prompt->textEditor(); }
    QLabel *nameCounter() const { return m_name->counter(); }
    QLabel *signatureCounter() const { return m_signature->counter(); }
    QLabel *promptCounter() const { return m_prompt->counter(); }
    ContentButton *closeButton() const { return m_close; }
    QPushButton *cancelButton() const;
    QPushButton *saveButton() const;
    QWidget *form() const { return m_form; }
    KSLoginErrorView *errorView() const { return m_error; }
    // The picker and the chooser while their sheets are up.
    KSSelectImageView *imageSourceView() const { return m_sourceView; }
    KSSystemImageView *systemImageView() const { return m_systemView; }

Q_SIGNALS:
    // Closed, saved or created: the host takes the editor down.
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void showImageSource();
    void showSystemImage();
    void choosePhoto();
    QDialog *presentSheet(QWidget *content);
    static void follow(CounterField *field, const QString &text, int left);

    Presentation m_presentation;
    KSAddRobotViewModel *m_model;
    QWidget *m_form;
    ContentButton *m_close = nullptr;
    BotAvatarBlock *m_avatar;
    CounterField *m_name;
    CounterField *m_signature;
    CounterField *m_prompt;
    FormButtons *m_buttons;
    KSLoginErrorView *m_error;
    QPointer<KSSelectImageView> m_sourceView;
    QPointer<KSSystemImageView> m_systemView;
};
