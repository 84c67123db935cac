#pragma once

#include "App/TabIndex.h"
#include "Core/Bots/BotRequests.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DelayScheduler;
class ListViewSelectDispatch;
class UserDefaultHelper;

// The decisions of a bot's profile card (KSProfilePopverView): the header's colours and name, whether the
// bot is one of the user's bots, the prompt's copy toast, and the card's actions: close, edit, "Chat Now"
// and "Add Bot". Every state change happens on the main thread.
class KSProfilePopverViewModel : public QObject
{
    Q_OBJECT
public:
    // Sends "v1/bots/add" for a directory bot's service id; the completion runs on `context`'s thread. A
    // decoded reply with code 0 gives the record (none without "data") and no error; anything else an error.
    using AddBot =
        std::function<void(const QString &botId, QObject *context, BotRequests::RobotCompletion completion)>;

    // What the card takes from its host.
    struct Host
    {
        TabIndex showInTab = TabIndex::contact;
        // Shown as a popover, sheet or dialog the card may close (true), or embedded in a pane (false).
        bool closable = false;
        // The shown bot exists only for this card (a directory bot): it is the host's record outside the
        // user's store context, and only a successful add stores a copy of it.
        bool needDelete = false;
        // The host's reaction to closing, editing or chatting.
        std::function<void()> closeAction;
        // The host's editor opener; none hides the edit button.
        std::function<void(AIDataChatPeople *bot)> editProfile;
    };

    // The card's collaborators; empty members take the program's own (BotRequests::addRobot for addBot).
    struct Environment
    {
        ListViewSelectDispatch *selectDispatch = nullptr;
        UserDefaultHelper *defaults = nullptr;
        DelayScheduler *scheduler = nullptr;
        AddBot addBot;
    };

    KSProfilePopverViewModel(AIDataChatPeople *people, AIUser *user, Host host, Environment environment,
                             QObject *parent = nullptr);
    ~KSProfilePopverViewModel() override;

    // Header colours by bot kind; a bot that is gone draws the default.
    static QString backgroundColorName(const AIDataChatPeople *bot);
    static QString nameColorName(const AIDataChatPeople *bot);
    // "Chat AI" for exactly "VeltorGPT", else the name.
    static QString displayName(const AIDataChatPeople *bot);
    // 22 points when the stored name holds a CJK ideograph, else 24.
    static int nameFontSize(const AIDataChatPeople *bot);
    // The first of the user's bots that is the shown one: same service id, a built-in bot's number as its
    // local number, or the same record id. Group chats are skipped.
    static AIDataChatPeople *findFriend(const AIUser *user, const AIDataChatPeople *bot);

    AIDataChatPeople *people() const { return m_people; }
    AIUser *user() const { return m_user; }
    const Host &host() const { return m_host; }
    // The bot is gone (deleted, or about to be deleted by this card).
    bool isGone() const;

    bool showView() const { return m_showView; }
    bool isFriend() const { return m_isFriend; }
    bool isProcess() const { return m_isProcess; }
    bool needDelete() const { return m_host.needDelete; }
    bool peopleDelete() const { return m_peopleDelete; }
    bool showCopySuccessfully() const { return m_showCopySuccessfully; }
    bool showProcessError() const { return m_showProcessError; }
    QString processError() const { return m_processError; }

    // A persona bot shows the prompt it was created with.
    bool showsPrompt() const;
    // Only for one of the user's persona bots, and only when the host can open the editor.
    bool showsEditButton() const;
    QString mainButtonText() const;
    QString promptText() const;

    // The card came on screen: whether the bot is one of the user's.
    void appear();
    // The copy button: the toast shows for a second from the first press; returns the text to copy.
    QString copyPrompt();
    void close();
    void edit();
    // "Chat Now" for one of the user's bots, else "Add Bot".
    void chatOrAdd();
    void dismissError();

    struct PendingAdd;

    static constexpr int toastMs = 1000;
    static constexpr int deleteDelayMs = 300;

Q_SIGNALS:
    void changed();
    // The card asks its host to take it away (closable hosts only).
    void showViewChanged(bool show);

private:
    void setShowView(bool show);
    void chatNow();
    void addBot();
    void deleteIfNeeded();

    QPointer<AIDataChatPeople> m_people;
    QPointer<AIUser> m_user;
    Host m_host;
    Environment m_environment;
    bool m_showView;
    bool m_isFriend = false;
    bool m_isProcess = false;
    bool m_peopleDelete = false;
    bool m_showCopySuccessfully = false;
    bool m_showProcessError = false;
    QString m_processError;
    std::shared_ptr<PendingAdd> m_pendingAdd;
};
