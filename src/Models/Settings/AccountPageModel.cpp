/*
 * Carries out the account actions and keeps three flags for the page: confirming, deleting and
 * showing an error. A deletion runs from askToDelete through confirmDelete to the service; a
 * successful reply clears the local account through the context, and either outcome reaches
 * deletionAnswered if the page still exists. The error notice takes itself down through the
 * scheduler.
 */
#include "Models/Settings/AccountPageModel.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceRequest.h"
#include "Service/UserEndpoints.h"

#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcAccount, "orbel.settings.account")
}

AccountPageModel::AccountPageModel(AppContext &context, Hooks hooks, DelayScheduler &scheduler,
                                   QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_hooks(std::move(hooks))
    , m_scheduler(scheduler)
{}

void AccountPageModel::signIn()
{
    NotificationCenter::shared().post(QStringLiteral("ShowLoginNotificationName"));
    Analytics::log(GAEvent::main_account_window_login);
}

void AccountPageModel::invite()
{
    if (!m_hooks.showInvite)
        return;
    m_hooks.showInvite();
    Analytics::log(GAEvent::main_window_account_window_invite);
}

void AccountPageModel::signOut()
{
    if (m_hooks.closeSettings)
        m_hooks.closeSettings();
    m_context.signOut();
    Analytics::log(GAEvent::main_window_account_window_sign_out);
}

void AccountPageModel::askToDelete()
{
    m_confirming = true;
    Q_EMIT changed();
}

void AccountPageModel::cancelDelete()
{
    m_confirming = false;
    Q_EMIT changed();
}

void AccountPageModel::confirmDelete()
{
    // Only the request is guarded: a second confirmation still closes the question below.
    if (!m_deleting) {
        m_deleting = true;
        using Reply = AINetwork::ResultNoDataModal<AINetwork::AnyJson>;
        // The reply is handled on the context's side: an account deleted on the service loses its record
        // here also when the settings window (and this page) closed meanwhile.
        AINetwork::deleteUser()->responseDecodable<Reply>(
            &m_context, [self = QPointer<AccountPageModel>(this), context = &m_context,
                         closeSettings = m_hooks.closeSettings](const RequestResult<Reply> &result) {
                if (!result.ok())
                    qCWarning(lcAccount) << "deleting the account failed:" << result.error().description;
                // Both the transport and the service must report success: a reply that arrives
                // with a code other than 0 counts as a failure, though only a failed request is
                // logged.
                const bool succeeded = result.ok() && result.value().code == 0;
                if (succeeded)
                    finishDeletion(*context, closeSettings);
                // Checked only now, because the page may be gone already or may go when
                // finishDeletion closes the settings window. For the same reason the callback
                // holds its own copy of closeSettings.
                if (self)
                    self->deletionAnswered(succeeded);
            });
    }
    m_confirming = false;
    Q_EMIT changed();
}

void AccountPageModel::finishDeletion(AppContext &context, const std::function<void()> &closeSettings)
{
    // Through the context, so the keyring's secrets go with the stored record.
    context.saveUserLoginInfo(std::nullopt);
    Analytics::log(GAEvent::Sign_track_event,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("delete")}});
    context.presentSignInWindow();
    if (closeSettings)
        closeSettings();
}

void AccountPageModel::dismissError()
{
    m_error = false;
    Q_EMIT changed();
}

void AccountPageModel::deletionAnswered(bool succeeded)
{
    m_deleting = false;
    if (succeeded)
        return;
    m_error = true;
    // Ties the timer to this one notice. After failures at 0 s and 1.5 s the first timer fires at
    // 2 s with generation 1 against 2 and does nothing; the second takes the notice down at 3.5 s.
    const int generation = ++m_errorGeneration;
    m_scheduler.schedule(errorNoticeMs, this, [this, generation] {
        if (generation == m_errorGeneration && m_error)
            dismissError();
    });
    Q_EMIT changed();
}
