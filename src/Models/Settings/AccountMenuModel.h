#pragma once

#include <QObject>

#include <functional>

class AppContext;

// The account popover's actions. Each logs the event of the host it is shown in (the main window or the
// side bar), closes the popover ("PopViewCloseName" with "accoutview_pop") and hands over: the sign-in
// window, the invite window (opened before the popover closes) or the sign-out. Main thread only.
class AccountMenuModel : public QObject
{
    Q_OBJECT
public:
    enum class FromType { main, orbel };
    static constexpr const char *popoverIdentifier = "accoutview_pop";

    // `showInvite` empty: no invitation is offered.
    AccountMenuModel(FromType fromType, AppContext &context, std::function<void()> showInvite,
                     QObject *parent = nullptr);

    FromType fromType() const { return m_fromType; }
    bool offersInvite() const { return bool(m_showInvite); }

    void invite();
    void signIn();
    void signOut();

private:
    void closePopover();

    FromType m_fromType;
    AppContext &m_context;
    std::function<void()> m_showInvite;
};
