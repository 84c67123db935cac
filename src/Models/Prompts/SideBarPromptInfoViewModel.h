#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AIPrompt;
class QuickCommandModel;

// The prompt info sheet's state and decisions (SideBarPromptInfoView): a new prompt (none given), an edit,
// or a read-only view of a preset. Name 200 and text 1500 user-perceived characters, cut after each change.
// A new prompt is a value until the service has created it; an edit changes the record only when the save
// succeeded; a failure keeps the texts and shows its fixed message. Main thread.
class SideBarPromptInfoViewModel : public QObject
{
    Q_OBJECT
public:
    enum class Mode { New, Edit, View };

    static constexpr int nameLimit = 200;
    static constexpr int promptLimit = 1500;

    SideBarPromptInfoViewModel(AIPrompt *command, bool readOnly, QuickCommandModel &model,
                               QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isEdit() const { return m_mode != Mode::New; }
    bool readOnly() const { return m_mode == Mode::View; }
    QString title() const;
    QString commitText() const;
    // Delete is offered for an existing prompt that is no preset.
    bool canDelete() const;

    QString name() const { return m_name; }
    QString prompt() const { return m_prompt; }
    void setName(const QString &name);
    void setPrompt(const QString &prompt);
    bool canCommit() const;

    // A prompt's text as shown (localized; the translate preset names the interface language in place of
    // its placeholder), here and on its card.
    static QString shownPrompt(const AIPrompt &prompt);
    // "37/200", in "mac-input-error" once the limit is reached.
    static QString counterText(const QString &text, int limit);
    static QString counterColor(const QString &text, int limit);

    bool isProcess() const { return m_isProcess; }
    bool isDeleting() const { return m_isDeleting; }
    QString processError() const { return m_processError; }
    bool showProcessError() const { return m_showProcessError; }
    void dismissError();

    // The sheet came on screen: a preset shown read-only is logged, once per showing.
    void shown();
    // Create or Save; ignored while a request runs, while the failure shows, or with nothing to commit.
    void commit();
    // The confirmed Delete; ignored while a request runs.
    void confirmDelete();
    void close();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    void fail(const QString &message);

    QPointer<AIPrompt> m_command;
    QuickCommandModel &m_model;
    Mode m_mode;
    QString m_name;
    QString m_prompt;
    QString m_tmpName;
    QString m_tmpPrompt;
    bool m_isProcess = false;
    bool m_isDeleting = false;
    QString m_processError;
    bool m_showProcessError = false;
};
