#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AIDataContact;
class AIPrompt;
class QuickCommandModel;

// The prompt form's state and decisions (KSCommandAddAndEditView): a new prompt (no prompt given) or an
// edit. The name holds 200 user-perceived characters, the text 1500, cut after each change. A new prompt is
// a value until the service has created it; an edit changes the record only when the save succeeded. A
// failure keeps the texts and shows its fixed message. Main thread.
class KSCommandAddAndEditViewModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int nameLimit = 200;
    static constexpr int promptLimit = 1500;

    KSCommandAddAndEditViewModel(AIPrompt *command, AIDataContact *contact, QuickCommandModel &model,
                                 QObject *parent = nullptr);

    bool isEdit() const { return m_isEdit; }
    QString name() const { return m_name; }
    QString prompt() const { return m_prompt; }
    // Each cuts the text to its limit; the form shows what these return.
    void setName(const QString &name);
    void setPrompt(const QString &prompt);

    bool canCommit() const;
    bool isProcess() const { return m_isProcess; }
    QString processError() const { return m_processError; }
    bool showProcessError() const { return m_showProcessError; }
    // The popup's close.
    void dismissError();

    int nameLeft() const;
    int promptLeft() const;
    // "%1 characters left" and its colour name: "mac-input-error" when nothing is left.
    static QString counterText(int left);
    static QString counterColor(int left);

    // Create or Save; ignored while a request runs or when nothing may be committed.
    void commit();
    // Close, Cancel, or after success: nothing of a new prompt stays behind.
    void close();

Q_SIGNALS:
    void changed();
    // The sheet goes down.
    void closeRequested();

private:
    void finished(const QString &failure);

    QPointer<AIPrompt> m_command;
    QPointer<AIDataContact> m_contact;
    QuickCommandModel &m_model;
    bool m_isEdit;
    QString m_name;
    QString m_prompt;
    QString m_tmpName;
    QString m_tmpPrompt;
    bool m_isProcess = false;
    QString m_processError;
    bool m_showProcessError = false;
};
