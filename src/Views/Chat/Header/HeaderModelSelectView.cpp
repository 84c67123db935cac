/*
 * Shows the default bot of a group chat and opens the popover that offers others. The button's
 * click, the popover's own changes and the list's request to close all pass through
 * setShowDefaultRobotList(), which keeps the flag, the popover and the arrow in agreement. The
 * popover gets its content from makeList(), which reads the group's people at the time of the
 * call. refresh() fills in the icon, name and arrow from m_defaultRobot and the flag, so a setter
 * that changes either has to call it.
 */
#include "Views/Chat/Header/HeaderModelSelectView.h"

#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int iconWidth = 14;

KSParameter listParameters()
{
    KSParameter parameters;
    parameters.space = 4;
    parameters.alignment = KSParameter::Alignment::bottom;
    parameters.secondAlignment = KSParameter::SecondAlignment::middle;
    parameters.popType = KSParameter::PopType::pop;
    parameters.closeWhenOutsideWindowClick = true;
    return parameters;
}

// Scales an image to 14 points wide and keeps its proportions: 28 x 20 becomes 14 x 10. A very
// flat one, say 100 x 2, would round to a height of 0 and is held at 1. An image without a size
// returns early, before the division by its width, and refresh() then hides the icon.
QSize modelIconSize(const QString &name)
{
    const QSize own = NamedImage::size(name);
    if (own.isEmpty())
        return {};
    return {iconWidth, qMax(1, qRound(qreal(iconWidth) * own.height() / own.width()))};
}
} // namespace

// The controller, session and bot are held in QPointers, which turn null when the object is
// deleted. The status is a plain reference and must outlive this view.
HeaderModelSelectView::HeaderModelSelectView(AICustomTextEditorController *controller,
                                             AIDataChatSession *session, AIDataChatPeople *defaultRobot,
                                             GlobalStatus &status, QWidget *parent)
    : ContentButton(parent)
    , m_controller(controller)
    , m_session(session)
    , m_defaultRobot(defaultRobot)
    , m_status(status)
    , m_icon(new NamedImageLabel({}, {}, this))
    , m_name(new QLabel(this))
    , m_arrow(new NamedImageLabel({}, {}, this))
    , m_tip(ChatHeaderIconButton::addTip(
          this, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Default answer bot"))))
    , m_popover(new KSPopViewModeifer(this, listParameters(), [this] { return makeList(); }))
{
    setObjectName(QStringLiteral("HeaderModelSelectView"));
    setFixedHeight(ChatHeaderIconButton::side);
    ChatHeaderIconButton::addHoverBackground(this);
    m_name->setObjectName(QStringLiteral("defaultRobotName"));
    ThemedStyleSheet::apply(m_name, QStringLiteral("QLabel { color: @mac-text-header; font-size: 10px; "
                                                   "font-weight: 500; }"));
    auto *label = new QHBoxLayout(this);
    label->setContentsMargins(8, 0, 8, 0);
    label->setSpacing(4);
    label->addWidget(m_icon);
    label->addWidget(m_name);
    label->addWidget(m_arrow);

    connect(this, &ContentButton::clicked, this, &HeaderModelSelectView::openList);
    // The popover can also close by itself, as on a click outside its window; this brings the flag
    // and the arrow along.
    connect(m_popover, &KSPopViewModeifer::isPresentedChanged, this,
            &HeaderModelSelectView::setShowDefaultRobotList);
    refresh();
}

// A null bot, a bot without a people type and a type without an icon all end in an empty string.
QString HeaderModelSelectView::modelIconName(const AIDataChatPeople *robot)
{
    const auto type =
        robot && robot->peopleType() ? std::optional(robot->peopleType()->chatbotType()) : std::nullopt;
    return type ? KSRobotListView::modelIconName(*type).value_or(QString()) : QString();
}

void HeaderModelSelectView::setDefaultRobot(AIDataChatPeople *robot)
{
    m_defaultRobot = robot;
    refresh();
}

void HeaderModelSelectView::setShowDefaultRobotList(bool show)
{
    if (show == m_showDefaultRobotList)
        return;
    // The flag changes before the popover is told. If setIsPresented() reports back through
    // isPresentedChanged, the nested call finds the flag already equal and returns, so the signal
    // goes out once per change.
    m_showDefaultRobotList = show;
    m_popover->setIsPresented(show);
    refresh();
    Q_EMIT showDefaultRobotListChanged(show);
}

void HeaderModelSelectView::openList()
{
    setShowDefaultRobotList(true);
}

// Returns an empty widget when the session is gone or its recipient is not a group. The list is
// made without a parent and handed to the caller; m_list only watches it and turns null once it is
// deleted.
QWidget *HeaderModelSelectView::makeList()
{
    auto *group = m_session ? dynamic_cast<AIDataChatGroup *>(m_session->chatRecipient()) : nullptr;
    if (!group)
        return new QWidget;
    m_list = new KSRobotListView(KSRobotListView::RobotListType::defaultRobot, group->people(), m_status);
    m_list->setController(m_controller);
    // The list closes itself once a bot is chosen, or when it has none to offer.
    connect(m_list->model(), &KSRobotListViewModel::showListViewChanged, this, [this](bool show) {
        if (!show)
            setShowDefaultRobotList(false);
    });
    return m_list;
}

void HeaderModelSelectView::refresh()
{
    // Role-play and chat bots stand for no model: no icon.
    const QString icon = modelIconName(m_defaultRobot);
    const QSize size = modelIconSize(icon);
    m_icon->setImage(icon, size);
    // A hidden icon takes no room or spacing in the row, so the name moves up to the left margin.
    m_icon->setVisible(!size.isEmpty());
    m_name->setText(m_defaultRobot ? m_defaultRobot->name() : QString());
    m_arrow->setImageName(m_showDefaultRobotList ? QStringLiteral("default_robot_down")
                                                 : QStringLiteral("default_robot_up"));
}
