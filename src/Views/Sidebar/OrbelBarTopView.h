#pragma once

#include <QWidget>

#include <functional>

class AIUser;
class AppContext;
class ContentButton;
class KSHoverMessgaeViewModeifer;
class KSPopViewModeifer;
class OrbelManager;
class PinView;
class SpeedTagAddModifier;

// The strip across the top of the side-bar chat, 52 points high: the side bar's title image at the left;
// at the right the "more" button (the side bar's more menu in a popover, with the "new" badge while the
// quick-ask entry has never been chosen) and the account button (the user's avatar; the account popover).
// Without a compositor the side bar's pin sits left of them. Each button has a tip; a press closes its own tip, then opens or closes its popover. A button shows once
// the content of its popover is registered (pieces()).
class OrbelBarTopView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int topBarHeight = 52;

    // The popovers' contents, registered at start-up by the areas that make them.
    struct Pieces
    {
        std::function<QWidget *(AIUser *user, OrbelManager &manager)> moreMenu;
        std::function<QWidget *(AIUser *user)> accountMenu;
    };
    static Pieces &pieces();

    // `context` null: the program's.
    OrbelBarTopView(AIUser *user, OrbelManager &manager, QWidget *parent = nullptr,
                    AppContext *context = nullptr);

    ContentButton *moreButton() const { return m_moreButton; }
    ContentButton *accountButton() const { return m_accountButton; }
    KSPopViewModeifer *morePopover() const { return m_morePop; }
    KSPopViewModeifer *accountPopover() const { return m_accountPop; }
    KSHoverMessgaeViewModeifer *moreTip() const { return m_moreTip; }
    KSHoverMessgaeViewModeifer *accountTip() const { return m_accountTip; }
    SpeedTagAddModifier *moreTag() const { return m_moreTag; }
    // The pin, shown here only where it has no window of its own.
    PinView *pin() const { return m_pin; }

private:
    PinView *m_pin = nullptr;
    ContentButton *m_moreButton = nullptr;
    ContentButton *m_accountButton = nullptr;
    KSPopViewModeifer *m_morePop = nullptr;
    KSPopViewModeifer *m_accountPop = nullptr;
    KSHoverMessgaeViewModeifer *m_moreTip = nullptr;
    KSHoverMessgaeViewModeifer *m_accountTip = nullptr;
    SpeedTagAddModifier *m_moreTag = nullptr;
};
