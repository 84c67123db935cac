#pragma once

#include <functional>

class UserDefaultHelper;

// The side bar's "Invite friends & earn rewards" banner: a click opens the invite panel; its close button
// hides it for good for this user.
class InviteBanner
{
public:
    InviteBanner(UserDefaultHelper &defaults, std::function<void()> showInviteWindow,
                 std::function<void()> hide);

    void open();
    void close();

private:
    UserDefaultHelper &m_defaults;
    std::function<void()> m_showInviteWindow;
    std::function<void()> m_hide;
};
