/*
 * Runs the two callbacks given at construction and logs an event for each press; closing also
 * stores the shown flag before the banner is hidden, while opening stores nothing.
 */
#include "Models/Invite/InviteBanner.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/UserDefaultHelper.h"

InviteBanner::InviteBanner(UserDefaultHelper &defaults, std::function<void()> showInviteWindow,
                           std::function<void()> hide)
    : m_defaults(defaults)
    , m_showInviteWindow(std::move(showInviteWindow))
    , m_hide(std::move(hide))
{}

void InviteBanner::open()
{
    m_showInviteWindow();
    Analytics::log(GAEvent::orbelbar_open_invite);
}

void InviteBanner::close()
{
    Analytics::log(GAEvent::orbelbar_close_invite);
    m_defaults.setShowedAdBar(true);
    m_hide();
}
