#pragma once

#include "Service/AppInviteConfig.h"
#include "Service/Pipeline/RequestError.h"
#include "Service/Pipeline/ResultModal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AppContext;
class DelayScheduler;
class PersistenceController;
namespace AINetwork {
class ServiceRequest;
}

// The invite panel: what a referral earns, and the user's invitation link fetched, kept per user and
// copied. Main thread.
class InvitePanelModel : public QObject
{
    Q_OBJECT
public:
    using ConfigReply = RequestResult<AINetwork::ResultNoDataModal<AINetwork::AppInviteConfig::ResultModel>>;
    using LinkReply =
        RequestResult<AINetwork::ResultNoDataModal<AINetwork::AppInviteConfig::LinkResultModel>>;

    // The reward sentence and the two counts in it, which the panel shows in the premium colour.
    struct RewardMessage
    {
        QString text;
        QString gpt4;
        QString gpt35;
    };

    static constexpr int copiedMs = 1200;

    using Clipboard = std::function<void(const QString &text)>;

    // `clipboard` puts a text on the desktop's clipboard.
    InvitePanelModel(AppContext &context, PersistenceController *store, DelayScheduler &scheduler,
                     Clipboard clipboard, QObject *parent = nullptr);
    ~InvitePanelModel() override;

    QString inviteLink() const { return m_inviteLink; }
    bool loading() const { return m_loading; }
    bool getLinkError() const { return m_getLinkError; }
    qint64 gpt35() const { return m_gpt35; }
    qint64 gpt40() const { return m_gpt40; }
    // "Copied" shows on the copy button.
    bool copied() const { return m_copied; }
    // The panel offers "Sign in" in place of the copy controls.
    bool needSignin() const { return m_needSignin; }
    RewardMessage rewardMessage() const;

    // Each time the panel comes on screen: the stored link, whether a sign-in is needed, the reward counts.
    void prepare();
    void applyInviteConfig(const ConfigReply &reply);
    // "Copy Link": asks the service for the link every time.
    void createLink();
    void applyLinkReply(const LinkReply &reply);
    void copyLink();
    // "Sign in": the program's sign-in window.
    void signIn();

    // The name sent with a link request: the user's name, else e-mail, else "".
    static QString inviterName(const PersistenceController *store);

Q_SIGNALS:
    void changed();

private:
    void setCounts(qint64 gpt35, qint64 gpt40);

    AppContext &m_context;
    QPointer<PersistenceController> m_store;
    DelayScheduler &m_scheduler;
    Clipboard m_clipboard;
    QString m_inviteLink;
    bool m_loading = false;
    bool m_getLinkError = false;
    qint64 m_gpt35 = 5;
    qint64 m_gpt40 = 1;
    bool m_copied = false;
    bool m_needSignin = false;
    std::shared_ptr<AINetwork::ServiceRequest> m_configRequest;
};
