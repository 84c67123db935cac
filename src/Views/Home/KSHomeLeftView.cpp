/*
 * Builds the left column once, in its constructor, and then keeps it in step with the home view
 * and the switch model. State goes round in one direction: a click changes the home view or the
 * model, whose change signal comes back to an update method that sets the widgets. The tab buttons
 * and switches therefore show what their source holds rather than keeping a second copy of it.
 * Each update method also runs once at construction, because no signal reports the values that are
 * already there. Show and hide events start and stop the model's mirroring.
 */
#include "Views/Home/KSHomeLeftView.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Models/Home/KSHomeLeftModel.h"
#include "Store/Entities/AIUser.h"
#include "Views/Common/AvatarView.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSHomeLeftMoreView.h"
#include "Views/Home/KSHomeLeftTabButton.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Buttons/ToggleSwitch.h"
#include "Widgets/Images/BlurView.h"
#include "Widgets/Modifiers/CapsuleBadge.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int avatarSide = 40;
constexpr int redDotSide = 6;
const QString accountPopoverId = QStringLiteral("accoutview_pop");

// The settings shared by this column's popovers and tips: they open to the right, close on a click
// outside the window and do not flip to the other side. Callers choose the id, the distance, the
// offset and the alignment along the anchor.
KSParameter parameters(std::optional<QString> id, qreal space, QPointF offset,
                       KSParameter::SecondAlignment second, KSParameter::PopType type)
{
    KSParameter p;
    p.id = std::move(id);
    p.space = space;
    p.offset = offset;
    p.alignment = KSParameter::Alignment::right;
    p.secondAlignment = second;
    p.popType = type;
    p.closeWhenOutsideWindowClick = true;
    p.closeWhenOutsideArea = false;
    p.isFliped = false;
    p.inwardContraction = QPointF(0, 0);
    return p;
}

KSParameter tipParameters(qreal space)
{
    return parameters(std::nullopt, space, {}, KSParameter::SecondAlignment::middle, KSParameter::PopType::tip);
}

// The text is copied into the factory, which makes a new PromptText each time it is called and may
// run long after this function has returned.
void addTip(QWidget *anchor, const QString &tip, qreal space)
{
    new KSHoverMessgaeViewModeifer(anchor, tipParameters(space), [tip] { return new PromptText(tip); });
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("caption"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

// The model is made from m_environment, not from the parameter, which has been moved from by then.
// This relies on m_environment being declared before m_model in the class, since members are
// initialized in that order.
KSHomeLeftView::KSHomeLeftView(KSAppHomeView &home, Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
    , m_environment(std::move(environment))
    , m_model(new KSHomeLeftModel(m_environment.context, this))
    , m_tabBlock(new QWidget(this))
    , m_sidebarSwitch(new ToggleSwitch(this))
    , m_textToolSwitch(new ToggleSwitch(this))
{
    setObjectName(QStringLiteral("KSHomeLeftView"));
    setFixedWidth(KSAppHomeView::leftColumnWidth);

    // The side-bar material behind, the column's own tint over it.
    auto *layers = new QGridLayout(this);
    layers->setContentsMargins(0, 0, 0, 0);
    // The backdrop and the content share grid cell (0, 0), so both fill the column. The content is
    // created later and so lies on top; making them in the other order would cover the controls.
    layers->addWidget(new BlurView(BlurView::Material::sidebar, this), 0, 0);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("navContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    layers->addWidget(content, 0, 0);
    ThemedStyleSheet::apply(this, QStringLiteral("#navContent { background: @mac-nav-bg; }\n"
                                                 "QLabel#caption { color: @mac-text-light2; font-size: 10px; }\n"
                                                 "#navDivider { background: @mac-bg-b1; }"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The avatar: the account popover.
    column->addSpacing(56);
    m_avatarButton = new ContentButton(content);
    m_avatarButton->setObjectName(QStringLiteral("avatar"));
    m_avatarButton->setFixedSize(avatarSide, avatarSide);
    m_avatarButton->setCursor(Qt::PointingHandCursor);
    m_avatarButton->setAccessibleName(tr("Account"));
    auto *avatarLayout = new QVBoxLayout(m_avatarButton);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    m_avatar = new AvatarView(m_avatarButton);
    m_avatar->setCornerRadius(avatarSide / 2.0);
    // The avatar fills the whole button, so it lets the pointer through; the button under it then
    // gets the hover and the clicks.
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatarLayout->addWidget(m_avatar);
    column->addWidget(m_avatarButton, 0, Qt::AlignHCenter);
    // Without an account factory there is no popover and no click handler, and accountPopover()
    // stays null. The current user is read inside the factory, so the menu is made for whoever is
    // current then, not for the user at construction.
    if (const auto &makeAccount = m_environment.accountMenu) {
        m_accountPop = new KSPopViewModeifer(
            m_avatarButton,
            parameters(accountPopoverId, 0, {15, 50}, KSParameter::SecondAlignment::topOrLeft,
                       KSParameter::PopType::pop),
            [this, makeAccount] { return makeAccount(m_home.currentUser()); });
        connect(m_avatarButton, &QAbstractButton::clicked, m_accountPop,
                [this] { m_accountPop->setIsPresented(!m_accountPop->isPresented()); });
    }

    // The tabs.
    column->addSpacing(29);
    auto *tabs = new QVBoxLayout(m_tabBlock);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(16);
    column->addWidget(m_tabBlock, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The switches, More and Settings.
    m_sidebarSwitch->setObjectName(QStringLiteral("sidebarSwitch"));
    m_sidebarSwitch->setAccessibleName(tr("Quick chat"));
    m_textToolSwitch->setObjectName(QStringLiteral("textToolSwitch"));
    m_textToolSwitch->setAccessibleName(tr("Quick actions for selected text"));
    column->addWidget(switchGroup(m_sidebarSwitch, tr("Sidebar"), tr("Quick chat"), false, content));
    column->addSpacing(2 + 12);
    column->addWidget(
        switchGroup(m_textToolSwitch, tr("Text tools"), tr("Quick actions for selected text"), true, content));
    column->addSpacing(2 + 20);
    auto *divider = new QWidget(content);
    divider->setObjectName(QStringLiteral("navDivider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(32, 1);
    column->addWidget(divider, 0, Qt::AlignHCenter);
    column->addSpacing(10 + 2);
    m_moreButton = imageButton(QStringLiteral("sidebar_left_more"), tr("More"), 5, content);
    m_morePop = new KSPopViewModeifer(
        m_moreButton,
        parameters(std::nullopt, 5, {0, -10}, KSParameter::SecondAlignment::bottomOrRight,
                   KSParameter::PopType::pop),
        [this] {
            AppContext &context = m_environment.context;
            // The menu holds its close function for as long as it lives, so a guarded pointer is
            // used: if the popover has gone first, closing does nothing.
            QPointer<KSPopViewModeifer> pop(m_morePop);
            return new KSHomeLeftMoreView(KSHomeLeftMoreMenu(m_environment.moreLinks),
                                          context.currentAppearanceName(), context.systemAppearanceDark(),
                                          [pop] {
                                              if (pop)
                                                  pop->setIsPresented(false);
                                          });
        });
    connect(m_moreButton, &QAbstractButton::clicked, m_morePop,
            [this] { m_morePop->setIsPresented(!m_morePop->isPresented()); });
    column->addWidget(m_moreButton, 0, Qt::AlignHCenter);
    // With no way to show the settings, both the button and the gap above it are left out, and
    // settingsButton() returns null.
    if (const auto &showSettings = m_environment.showSettings) {
        column->addSpacing(2);
        m_settingsButton = imageButton(QStringLiteral("app_setting_icon"), tr("Settings"), 8, content);
        connect(m_settingsButton, &QAbstractButton::clicked, this, [showSettings] { showSettings(); });
        column->addWidget(m_settingsButton, 0, Qt::AlignHCenter);
    }
    column->addSpacing(8);

    // The switches report through clicked, which setChecked does not emit. Values written by
    // updateSwitches therefore do not come back to the model as if the user had changed them.
    connect(m_sidebarSwitch, &QAbstractButton::clicked, m_model, &KSHomeLeftModel::changeOrbelOpend);
    connect(m_textToolSwitch, &QAbstractButton::clicked, m_model, &KSHomeLeftModel::changeOpenTextTool);
    connect(m_model, &KSHomeLeftModel::changed, this, &KSHomeLeftView::updateSwitches);
    // This has to follow the switchGroup calls, which create the red dot that updateSwitches may
    // have to remove.
    updateSwitches();

    rebuildTabs();
    connect(&home, &KSAppHomeView::sidebarTabsChanged, this, &KSHomeLeftView::rebuildTabs);
    connect(&home, &KSAppHomeView::sidebarSelectedIndexChanged, this, &KSHomeLeftView::updateTabs);
    updateUser();
    connect(&home, &KSAppHomeView::currentUserChanged, this, &KSHomeLeftView::updateUser);
}

KSHomeLeftView::~KSHomeLeftView() = default;

// Stacks a switch over its caption. The dot's place takes as much room as the plain margin, 2
// spacing + 6 dot + 2 margin = 10, so the captions with and without a dot are laid out alike.
QWidget *KSHomeLeftView::switchGroup(ToggleSwitch *control, const QString &captionText, const QString &tip,
                                     bool withDot, QWidget *parent)
{
    auto *group = new QWidget(parent);
    auto *stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    control->setOnColor(QStringLiteral("mac-premium"));
    addTip(control, tip, 5);
    stack->addWidget(control, 0, Qt::AlignHCenter);
    auto *captionBox = new QWidget(group);
    auto *captionLine = new QHBoxLayout(captionBox);
    // 6 before the caption and 10 after it; the red dot stands in the space after, 2 from the caption and
    // 2 down from its top.
    captionLine->setContentsMargins(6, 0, withDot ? 2 : 10, 0);
    captionLine->setSpacing(2);
    captionLine->addWidget(caption(captionText, captionBox));
    stack->addWidget(captionBox, 0, Qt::AlignHCenter);
    if (withDot) {
        // The holder stays when the dot goes, so the caption does not shift sideways.
        auto *dotHolder = new QWidget(captionBox);
        dotHolder->setFixedWidth(redDotSide);
        captionLine->addWidget(dotHolder);
        // Despite its name, a true showOpenTextToolRedDot() means that no dot is wanted. The badge
        // takes a fixed colour when it is made, so a look change replaces it. Deleting it first
        // clears the guarded pointer, and deleting a null one does nothing.
        const auto makeDot = [this, dotHolder] {
            delete m_redDot;
            if (m_model->showOpenTextToolRedDot())
                return;
            m_redDot = new CapsuleBadge(AppPalette::color(QStringLiteral("mac-require")), redDotSide,
                                        redDotSide, QPointF(), dotHolder);
            m_redDot->setObjectName(QStringLiteral("textToolRedDot"));
            m_redDot->move(0, 2);
            // A child added to a parent that is already on screen stays hidden until it is shown,
            // which is the case when a look change makes the dot again.
            m_redDot->show();
        };
        makeDot();
        OnLookChange::follow(dotHolder, makeDot);
    }
    return group;
}

// The margins widen the area that takes clicks beyond the picture: an image of 20 by 20 gives a
// button of 36 by 46. The image name is also the object name, and the tip is also the accessible
// name.
ContentButton *KSHomeLeftView::imageButton(const QString &image, const QString &tip, int tipSpace,
                                           QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(image);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(tip);
    auto *line = new QVBoxLayout(button);
    line->setContentsMargins(8, 13, 8, 13);
    line->addWidget(new NamedImageLabel(image, {}, button), 0, Qt::AlignCenter);
    addTip(button, tip, tipSpace);
    return button;
}

void KSHomeLeftView::rebuildTabs()
{
    // Deleting a button also takes it out of the layout. The list must be cleared straight after,
    // because updateTabs and tabButtons() would otherwise see dead pointers.
    qDeleteAll(m_tabButtons);
    m_tabButtons.clear();
    for (const KSAppSidebarTabItem &item : m_home.sidebarTabs()) {
        auto *button = new KSHomeLeftTabButton(item, m_tabBlock);
        // The id is copied, since the loop's item does not outlive the loop. The handler does not
        // mark the button as selected; that follows from the home view's signal through
        // updateTabs.
        connect(button, &QAbstractButton::clicked, this, [this, id = item.id] {
            m_home.setSidebarSelectedIndex(id);
            KSHomeLeftModel::logTabClick(id);
        });
        m_tabBlock->layout()->addWidget(button);
        m_tabButtons.append(button);
    }
    // New buttons start unselected, so the current selection has to be put on them.
    updateTabs();
}

void KSHomeLeftView::updateTabs()
{
    for (KSHomeLeftTabButton *button : std::as_const(m_tabButtons))
        button->setSelected(button->item().id == m_home.sidebarSelectedIndex());
}

void KSHomeLeftView::updateUser()
{
    AIUser *user = m_home.currentUser();
    // With no user, the avatar view is given an empty value, so the last user's picture is not
    // kept.
    m_avatar->setAvatar(user ? user->avatar() : std::nullopt);
}

void KSHomeLeftView::updateSwitches()
{
    // setChecked emits toggled when the value changes; blocking it keeps listeners from taking the
    // model's value for a user's action.
    const QSignalBlocker blockSidebar(m_sidebarSwitch);
    const QSignalBlocker blockTextTool(m_textToolSwitch);
    m_sidebarSwitch->setChecked(m_model->orbelOpend());
    m_textToolSwitch->setChecked(m_model->openTextTool());
    // The dot is taken away here but not made again. After the delete the guarded pointer is null,
    // so later calls skip this.
    if (m_model->showOpenTextToolRedDot() && m_redDot)
        delete m_redDot;
}

void KSHomeLeftView::showEvent(QShowEvent *event)
{
    m_model->startMirroring();
    // Mirroring restarts at each show, but the refresh is scheduled once in the widget's life.
    // Hiding the column before the delay is over does not cancel it.
    if (!m_refreshScheduled) {
        m_refreshScheduled = true;
        m_environment.scheduler.schedule(refreshDelayMs, this, [this] { refreshTabs(); });
    }
    QWidget::showEvent(event);
}

void KSHomeLeftView::hideEvent(QHideEvent *event)
{
    m_model->stopMirroring();
    QWidget::hideEvent(event);
}

void KSHomeLeftView::refreshTabs()
{
    // The starting tab is read first and requested last, so it is the one that stays selected.
    // From chat the requests are contact, then chat; from contact they are chat, then contact.
    const TabIndex selected = m_home.sidebarSelectedIndex();
    m_home.setSidebarSelectedIndexLater(selected == TabIndex::chat ? TabIndex::contact : TabIndex::chat);
    m_home.setSidebarSelectedIndexLater(selected);
}
