/*
 * Builds the strip in one pass: the title image, a stretch, then the pin and up to two buttons. A
 * button is made only if its content maker stands in pieces() when the constructor runs, so
 * registration has to come before the first bar; otherwise its accessors stay null. Each button
 * gets a popover and a hover tip, and onPress() ties the two together through the tip's id. After
 * construction the bar itself only reacts to the pin attaching or detaching and to presses.
 */
#include "Views/Sidebar/OrbelBarTopView.h"

#include "App/AppContext.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Store/Entities/AIUser.h"
#include "Views/Common/AvatarView.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/PinView.h"
#include "Views/Sidebar/PinViewModel.h"
#include "Views/Sidebar/SideBarTip.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Modifiers/SpeedTagAddModifier.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {
constexpr int buttonSide = 28;
constexpr int avatarSide = 18;

// The two kinds differ only in distance and type: a popover gets space 12 and an offset of (0,
// 10), a tip gets space 6 and no offset. The id is what a PopViewClose post names, so it has to be
// distinct for each popover and tip.
KSParameter parameters(const QString &id, KSParameter::PopType type)
{
    KSParameter p;
    p.id = id;
    const bool pop = type == KSParameter::PopType::pop;
    p.space = pop ? 12 : 6;
    p.offset = pop ? QPointF(0, 10) : QPointF(0, 0);
    p.alignment = KSParameter::Alignment::bottom;
    p.secondAlignment = KSParameter::SecondAlignment::middle;
    p.popType = type;
    p.closeWhenOutsideWindowClick = true;
    p.closeWhenOutsideArea = false;
    p.isFliped = false;
    p.inwardContraction = QPointF(0, 0);
    return p;
}

ContentButton *button(const QString &name, QWidget *parent)
{
    auto *made = new ContentButton(parent);
    made->setObjectName(name);
    made->setFixedSize(buttonSide, buttonSide);
    made->setCursor(Qt::PointingHandCursor);
    new HoverModifer(made);
    return made;
}

// A press closes the button's own tip first, then opens or closes its popover.
void onPress(ContentButton *pressed, const QString &tipId, KSPopViewModeifer *popover)
{
    // The popover is the connection's context object, so the connection ends with it and the
    // captured pointer is not used after its destruction. The id is captured by value because the
    // caller's string is a temporary.
    QObject::connect(pressed, &QAbstractButton::clicked, popover, [tipId, popover] {
        NotificationCenter::shared().post(PopViewClose::name, tipId);
        popover->setIsPresented(!popover->isPresented());
    });
}
} // namespace

OrbelBarTopView::Pieces &OrbelBarTopView::pieces()
{
    // Constructed on the first call, so start-up code in other files can register without
    // depending on the order of static initialisation. Every bar reads this one object.
    static Pieces registered;
    return registered;
}

OrbelBarTopView::OrbelBarTopView(AIUser *user, OrbelManager &manager, QWidget *parent, AppContext *context)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrbelBarTopView"));
    setFixedHeight(topBarHeight);
    // A plain QWidget subclass does not paint its style sheet's background or border without this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The selector is the object name set above, which keeps the border off the child widgets;
    // rename both together.
    ThemedStyleSheet::apply(this, QStringLiteral("#OrbelBarTopView { background: @mac-bg-light; "
                                                 "border-bottom: 1px solid @mac-stroke-light; }"));
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the row clear of the border line.
    row->setContentsMargins(16, 0, 16, 1);
    row->setSpacing(6);
    row->addWidget(new NamedImageLabel(QStringLiteral("orbel_title_icon"), {}, this), 0, Qt::AlignVCenter);
    row->addSpacing(16);
    row->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    row->addLayout(buttons);

    // Without a compositor the pin cannot stand over the bar's edge in a window of its own: it is here.
    m_pin = new PinView(manager.pin(), false, this);
    // Run once now and again on each attachedChanged, so the pin comes and goes without rebuilding
    // the bar. The lambda holds the manager by reference, so the manager has to live as long as
    // its pin model emits.
    const auto placePin = [this, &manager] { m_pin->setVisible(manager.pin().embedded()); };
    placePin();
    connect(&manager.pin(), &PinViewModel::attachedChanged, this, placePin);
    buttons->addWidget(m_pin);

    // The content makers are called later than this constructor, perhaps after the user is
    // deleted. The guarded pointer then hands them null, so a maker has to accept a null user.
    QPointer<AIUser> owner(user);
    if (const auto &makeMore = pieces().moreMenu) {
        m_moreButton = button(QStringLiteral("orbel_go_more"), this);
        auto *icon = new QHBoxLayout(m_moreButton);
        icon->setContentsMargins(0, 0, 0, 0);
        icon->addWidget(new NamedImageLabel(QStringLiteral("orbel_go_more"), {}, m_moreButton), 0,
                        Qt::AlignCenter);
        // The lambda copies the maker out of pieces(), so a later registration does not change the
        // popover of a bar that already exists.
        m_morePop = new KSPopViewModeifer(
            m_moreButton, parameters(QStringLiteral("sidebar_more_pop"), KSParameter::PopType::pop),
            [makeMore, owner, &manager] { return makeMore(owner, manager); });
        AppContext &app = context ? *context : AppContext::shared();
        m_moreTag =
            new SpeedTagAddModifier(m_moreButton, SpeedTagAddModifier::SpeedTagType::more, app.speedAskTag);
        m_moreTip = new KSHoverMessgaeViewModeifer(
            m_moreButton, parameters(QStringLiteral("sidebar_more"), KSParameter::PopType::tip),
            [] { return SideBarTip::make(OrbelBarTopView::tr("More")); });
        // This is the id of the tip, not of the popover ("sidebar_more_pop"): the post must close
        // the tip and leave the popover to the toggle that follows.
        onPress(m_moreButton, QStringLiteral("sidebar_more"), m_morePop);
        buttons->addWidget(m_moreButton);
    }
    if (const auto &makeAccount = pieces().accountMenu) {
        m_accountButton = button(QStringLiteral("orbel_account"), this);
        auto *avatarRow = new QHBoxLayout(m_accountButton);
        avatarRow->setContentsMargins(0, 0, 0, 0);
        auto *avatar = new AvatarView(m_accountButton);
        avatar->setObjectName(QStringLiteral("orbelAvatar"));
        avatar->setFixedSize(avatarSide, avatarSide);
        // Cuts the square avatar to a circle 18 across, whatever the picture holds.
        avatar->setMask(QRegion(0, 0, avatarSide, avatarSide, QRegion::Ellipse));
        // The avatar lies over the middle of the button; presses there have to reach the button
        // beneath.
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A null user is allowed: the button is still made, with no picture set.
        if (user)
            avatar->setAvatar(user->avatar());
        avatarRow->addWidget(avatar, 0, Qt::AlignCenter);
        m_accountPop = new KSPopViewModeifer(
            m_accountButton, parameters(QStringLiteral("accoutview_pop"), KSParameter::PopType::pop),
            [makeAccount, owner] { return makeAccount(owner); });
        m_accountTip = new KSHoverMessgaeViewModeifer(
            m_accountButton, parameters(QStringLiteral("sidebar_accout"), KSParameter::PopType::tip),
            [] { return SideBarTip::make(OrbelBarTopView::tr("My account")); });
        // The spelling "sidebar_accout" matches the id in the tip's parameters above; change both
        // together or a press no longer closes the tip.
        onPress(m_accountButton, QStringLiteral("sidebar_accout"), m_accountPop);
        buttons->addWidget(m_accountButton);
    }
}
