#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

class AIDataContact;
class AIUser;
class ChatInputCommandSheets;
class QWidget;
class QuickCommandModel;

// Shows a chat input's prompt sheets as its state says: the quick-command manager and the prompt form, each
// a window-modal sheet over the input's window shown without blocking. However a sheet closes (its own
// buttons, Escape, the window manager), the state follows.
class InputCommandSheets : public QObject
{
    Q_OBJECT
public:
    InputCommandSheets(ChatInputCommandSheets &state, QWidget *host, AIUser *user, AIDataContact *contact,
                       QuickCommandModel &model, QObject *parent = nullptr);

    ChatInputCommandSheets *state() const { return m_state; }
    QDialog *managerSheet() const { return m_manager; }
    QDialog *formSheet() const { return m_form; }

private:
    void follow();
    QDialog *sheet(QWidget *content, const QString &name);

    QWidget *m_host;
    QPointer<AIUser> m_user;
    QPointer<AIDataContact> m_contact;
    QuickCommandModel &m_model;
    ChatInputCommandSheets *m_state;
    QPointer<QDialog> m_manager;
    QPointer<QDialog> m_form;
};
