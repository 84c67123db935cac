#pragma once

#include "Core/Bots/BotRequests.h"
#include "Models/Bots/BotEditorEnvironment.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Values/AvatarObj.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

// The bot editor's state and decisions (KSAddRobotView): a new bot (no bot given) or an edit of one. Name
// 200, signature and prompt 1200 user-perceived characters, cut after each change. Nothing is stored before
// the service has accepted: a new bot is then saved in a background task, added to the user's contacts and
// its chat opened; an edit changes the record only with the service's acceptance. A failure keeps the form
// and shows its fixed text. One request or avatar upload at a time. Main thread.
class KSAddRobotViewModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int nameLimit = 200;
    static constexpr int textLimit = 1200;
    // The avatar every editor starts from; it carries the "Change\nAvatar" label.
    static inline const QString placeholderAvatar = QStringLiteral("Cover-letter-avatar");

    KSAddRobotViewModel(AIDataChatPeople *bot, const BotEditorEnvironment &environment,
                        QObject *parent = nullptr);

    // Fills the form from the bot (edit) or empties it (new); run each time the editor is shown.
    void loadBot();

    bool isEdit() const { return m_isEdit; }
    AIDataChatPeople *bot() const { return m_bot; }
    QString name() const { return m_name; }
    QString signature() const { return m_signature; }
    QString prompt() const { return m_prompt; }
    // Each cuts the text to its limit; the form shows what these return.
    void setName(const QString &name);
    void setSignature(const QString &signature);
    void setPrompt(const QString &prompt);
    int nameLeft() const;
    int signatureLeft() const;
    int promptLeft() const;
    // "%1 characters left" and its colour name: "mac-input-error" once nothing is left.
    static QString counterText(int left);
    static QString counterColor(int left);

    AvatarObj avatar() const { return m_avatar; }
    bool showsChangeAvatarLabel() const;
    bool editAvatar() const { return m_editAvatar; }
    // The built-in avatar marked in the chooser.
    QString selectName() const { return m_selectName; }
    // The chooser's pick: that built-in image becomes the avatar, also when it is the one shown.
    void setSelectName(const QString &name);

    bool canSave() const;
    // Whether Create/Save takes a press now: canSave and no request or upload running.
    bool canPress() const;
    bool isProcess() const { return m_isProcess; }
    bool isUploadImage() const { return m_isUploadImage; }
    QString processError() const { return m_processError; }
    bool showProcessError() const { return m_showProcessError; }
    // The error card's close.
    void dismissError();

    // False while the bots tab shows the editor of a new bot.
    bool showsCancel() const;

    // Create or Save; ignored unless canPress.
    void saveBot();
    // Close or Cancel: nothing saved; the bots tab goes back to the edited bot's page.
    void closeEditor();

    // The avatar picker's tile: 0 asks for a photo (photoRequested), 1 for the chooser
    // (systemImageRequested); anything else does nothing.
    void chooseImageSource(int choice);
    // Uploads a photo already drawn as the service takes it (208 × 208 PNG); ignored during an upload.
    void uploadAvatar(const QByteArray &png);

Q_SIGNALS:
    void changed();
    // The editor is done (closed, saved or created): the host takes it down.
    void closeRequested();
    void photoRequested();
    void systemImageRequested();

private:
    bool hasServiceIdentity() const;
    void sendUpdate();
    void sendCreate();
    void applyUpdateResult(const std::optional<BotRequests::Robot> &record,
                           const std::optional<ServiceError> &error);
    void applyCreateResult(const std::optional<BotRequests::Robot> &record,
                           const std::optional<ServiceError> &error);
    void storeCreatedBot(const BotRequests::Robot &record);
    void takeUploadedAvatar(const std::optional<QString> &address, const std::optional<ServiceError> &error);
    // The form's values and the service's acceptance onto the edited record, saved.
    void saveEditedBot(const std::optional<BotRequests::Robot> &record);
    void fail(const QString &text);

    QPointer<AIDataChatPeople> m_bot;
    BotEditorEnvironment m_environment;
    bool m_isEdit = false;
    QString m_name;
    QString m_signature;
    QString m_prompt;
    QString m_originalName;
    QString m_originalSignature;
    QString m_originalPrompt;
    AvatarObj m_avatar;
    QString m_selectName;
    bool m_editAvatar = false;
    bool m_isProcess = false;
    bool m_isUploadImage = false;
    QString m_processError;
    bool m_showProcessError = false;
};
