/*
 * Keeps the state of the invite panel and reports changes through changed(). The constructor loads
 * the reward counts and the link from the settings, and prepare() shows what is stored before it
 * asks the service for newer counts. A link travels from createLink() through applyLinkReply(),
 * which checks and stores it, to copyLink(), which puts it on the clipboard. The config request is
 * held in a member and cancelled when replaced or on destruction; link requests are held by their
 * own callbacks.
 */
#include "Models/Invite/InvitePanelModel.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/InviteEndpoints.h"
#include "Service/NetworkLog.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"

#include <QUrl>

namespace {
const QString kGpt35Key = QStringLiteral("invite_gpt35");
const QString kGpt40Key = QStringLiteral("invite_gpt40");

// Only an absolute http(s) address is kept and copied: a "javascript:" or "file:" link from the reply, or
// text that forms no address, counts as a failed request.
std::optional<QString> resolvedLink(const QString &link, const QUrl &webSite)
{
    // The web site's own path is dropped first, so a relative link hangs off the root: with a site
    // at /app/home, "i/abc" becomes /i/abc, not /app/i/abc. An absolute link replaces the site
    // altogether.
    const QUrl resolved = webSite.resolved(QUrl(QStringLiteral("/"))).resolved(QUrl(link));
    // An empty link needs its own test, as it would resolve to the site's root, which passes the
    // other checks.
    if (link.isEmpty() || !resolved.isValid() || resolved.host().isEmpty() ||
        (resolved.scheme() != QLatin1String("https") && resolved.scheme() != QLatin1String("http")))
        return std::nullopt;
    return resolved.toString(QUrl::FullyEncoded);
}
} // namespace

InvitePanelModel::InvitePanelModel(AppContext &context, PersistenceController *store,
                                   DelayScheduler &scheduler, Clipboard clipboard, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_store(store)
    , m_scheduler(scheduler)
    , m_clipboard(std::move(clipboard))
{
    SettingsStore &standard = m_context.defaults().localStorage();
    // contains() tells a stored 0 from a key never written; only the latter takes the default.
    m_gpt35 = standard.contains(kGpt35Key) ? standard.intValue(kGpt35Key) : 5;
    m_gpt40 = standard.contains(kGpt40Key) ? standard.intValue(kGpt40Key) : 1;
    m_inviteLink = m_context.defaults().inviteLink().value_or(QString());
    // A sign-in with an account brings the copy controls.
    m_context.loginState.subscribe(this, [this](const AppLoginState &state) {
        if (state == AppLoginState::accountLogin && m_needSignin) {
            m_needSignin = false;
            Q_EMIT changed();
        }
    });
}

InvitePanelModel::~InvitePanelModel()
{
    if (m_configRequest)
        m_configRequest->cancel();
}

InvitePanelModel::RewardMessage InvitePanelModel::rewardMessage() const
{
    RewardMessage message;
    message.gpt4 = tr("%1 GPT-4 Turbo").arg(m_gpt40);
    message.gpt35 = tr("%1 GPT-3.5 Turbo").arg(m_gpt35);
    // The two-argument arg() fills both places in one pass, and the text holds the very strings
    // returned in gpt4 and gpt35, so the panel can find them in it.
    message.text =
        tr("If you successfully refer a friend, you will both receive %1 and %2. The more you refer, "
           "the more you earn.")
            .arg(message.gpt4, message.gpt35);
    return message;
}

void InvitePanelModel::prepare()
{
    m_inviteLink = m_context.defaults().inviteLink().value_or(QString());
    // Set here, never cleared here: only a sign-in clears it.
    const AIUser *user = m_store ? m_store->currentUser() : nullptr;
    // The app state is looked at whenever this test fails, so it also decides when there is no
    // store, no user or an account-type user.
    if (user && !AIUser::isAccountType(user->registerType()))
        m_needSignin = true;
    else if (m_context.appstate.value() == AppState::unbing)
        m_needSignin = true;
    Q_EMIT changed();

    if (m_configRequest)
        m_configRequest->cancel();
    m_configRequest = AINetwork::inviteConfig();
    m_configRequest->responseDecodable<AINetwork::ResultNoDataModal<AINetwork::AppInviteConfig::ResultModel>>(
        this, [this](const ConfigReply &reply) {
            // Dropped before the reply is applied, so that a later prepare() or the destructor
            // does not cancel a request that has already answered.
            m_configRequest.reset();
            applyInviteConfig(reply);
        });
}

void InvitePanelModel::applyInviteConfig(const ConfigReply &reply)
{
    if (!reply.ok()) {
        qCDebug(lcNetwork()) << "invite config failed:" << reply.error().description;
        return;
    }
    // The code is not looked at: counts that came are shown.
    if (const auto &data = reply.value().data)
        setCounts(data->gpt3Dot5Count, data->gpt4Count);
}

void InvitePanelModel::setCounts(qint64 gpt35, qint64 gpt40)
{
    SettingsStore &standard = m_context.defaults().localStorage();
    // Compared with the members, so these must change only afterwards. With nothing stored, a
    // first reply of 5 and 2 writes just the GPT-4 key; the other still reads as its default 5.
    if (gpt35 != m_gpt35)
        standard.setValue(kGpt35Key, gpt35);
    if (gpt40 != m_gpt40)
        standard.setValue(kGpt40Key, gpt40);
    m_gpt35 = gpt35;
    m_gpt40 = gpt40;
    Q_EMIT changed();
}

QString InvitePanelModel::inviterName(const PersistenceController *store)
{
    const AIUser *user = store ? store->currentUser() : nullptr;
    if (!user)
        return {};
    return !user->name().isEmpty() ? user->name() : user->email();
}

void InvitePanelModel::createLink()
{
    m_loading = true;
    m_getLinkError = false;
    Q_EMIT changed();
    // Every press asks again; replies are applied in the order they come.
    std::shared_ptr<AINetwork::ServiceRequest> request =
        AINetwork::createInvite(QString(), inviterName(m_store));
    // The callback holds a reference to its request because no member does; a second press
    // therefore leaves the first request running.
    request->responseDecodable<AINetwork::ResultNoDataModal<AINetwork::AppInviteConfig::LinkResultModel>>(
        this, [this, request](const LinkReply &reply) { applyLinkReply(reply); });
}

void InvitePanelModel::applyLinkReply(const LinkReply &reply)
{
    m_loading = false;
    std::optional<QString> link;
    if (!reply.ok())
        qCDebug(lcNetwork()) << "invite link failed:" << reply.error().description;
    else if (reply.value().code == 0 && reply.value().data)
        link = resolvedLink(reply.value().data->link, m_context.webSiteURL());
    // A failure leaves the earlier link in place, both in the member and in the settings.
    if (!link) {
        m_getLinkError = true;
        Q_EMIT changed();
        return;
    }
    // Must be set before copyLink(), which reads it and whose changed() also announces the end of
    // loading.
    m_inviteLink = *link;
    m_context.defaults().setInviteLink(m_inviteLink);
    copyLink();
}

void InvitePanelModel::copyLink()
{
    m_clipboard(m_inviteLink);
    m_copied = true;
    Q_EMIT changed();
    Analytics::log(GAEvent::Setting_invite_copy);
    // Each copy schedules its own return to "Copy Link"; none is cancelled.
    m_scheduler.schedule(copiedMs, this, [this] {
        m_copied = false;
        Q_EMIT changed();
    });
}

void InvitePanelModel::signIn()
{
    m_context.presentSignInWindow();
}
