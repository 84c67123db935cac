/*
 * Runs the three actions of the account popover, each logged under an event chosen by the host
 * that m_fromType names. The popover is closed by a posted notification and not by a direct call,
 * so this model holds no pointer to it.
 */
#include "Models/Settings/AccountMenuModel.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"

AccountMenuModel::AccountMenuModel(FromType fromType, AppContext &context, std::function<void()> showInvite,
                                   QObject *parent)
    : QObject(parent)
    , m_fromType(fromType)
    , m_context(context)
    , m_showInvite(std::move(showInvite))
{}

void AccountMenuModel::invite()
{
    // Without an invite function nothing is logged and the popover is not closed.
    if (!m_showInvite)
        return;
    Analytics::log(m_fromType == FromType::orbel ? GAEvent::sidebar_account_window_invite
                                                 : GAEvent::main_window_account_window_invite);
    m_showInvite();
    closePopover();
}

void AccountMenuModel::signIn()
{
    Analytics::log(m_fromType == FromType::orbel ? GAEvent::sidebar_account_window_login
                                                 : GAEvent::main_account_window_login);
    closePopover();
    NotificationCenter::shared().post(QStringLiteral("ShowLoginNotificationName"));
}

void AccountMenuModel::signOut()
{
    Analytics::log(m_fromType == FromType::orbel ? GAEvent::sidebar_account_window_sign_out
                                                 : GAEvent::main_window_account_window_sign_out);
    // The popover is told to close first, so the request goes out before the context changes its
    // sign-in state.
    closePopover();
    m_context.signOut();
}

void AccountMenuModel::closePopover()
{
    NotificationCenter::shared().post(PopViewClose::name, QString::fromLatin1(popoverIdentifier));
}
