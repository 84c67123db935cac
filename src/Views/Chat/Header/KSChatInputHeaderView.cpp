/*
 * Lays out the tools above a chat input and passes their clicks to a view model, which decides
 * what is shown and enabled. The constructor reads the model's state once and then connects to its
 * signals, so later changes arrive through updateSelector and the New chat button's enabled state.
 * The selector slot holds one of two widgets or neither, and updateSelector swaps them as the
 * model's choice changes. setChat clears both before it hands the model a new partner.
 */
#include "Views/Chat/Header/KSChatInputHeaderView.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderModelSelectView.h"
#include "Views/Chat/Image/OpenImagePanel.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace {
// A slot of the row that keeps `trailing` points after its content and hides with it.
QWidget *slotWithTrailingSpace(QWidget *parent, int trailing)
{
    auto *slot = new QWidget(parent);
    auto *row = new QHBoxLayout(slot);
    row->setContentsMargins(0, 0, trailing, 0);
    row->setSpacing(0);
    return slot;
}

} // namespace

KSChatInputHeaderView::Environment KSChatInputHeaderView::sharedEnvironment()
{
    return {GlobalStatus::shared(), AppContext::shared().managers(), UserDefaultHelper::shared()};
}

// Members are initialised in the order the header declares them, so a container must be declared
// before the buttons that take it as parent: m_screenshotSlot before m_screenshot,
// m_sideBarButtons before m_newChat and m_history. Swapping them would pass an unset pointer as
// the parent.
KSChatInputHeaderView::KSChatInputHeaderView(ContentInViewType inView, AIDataContact *contact,
                                             AIDataChatSession *session,
                                             AICustomTextEditorController *controller,
                                             const Environment &environment, QWidget *parent)
    : QWidget(parent)
    , m_model(new KSChatInputHeaderViewModel(inView, contact, session, environment, this))
    , m_controller(controller)
    , m_selectorSlot(slotWithTrailingSpace(this, 9))
    , m_screenshotSlot(slotWithTrailingSpace(this, 9))
    , m_screenshot(new ChatHeaderIconButton(
          QStringLiteral("mac_image_crop"),
          QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Take a screenshot")), m_screenshotSlot))
    , m_image(new ChatHeaderIconButton(QStringLiteral("mac_image_open"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Upload an image")),
                                       this, KSChatInputHeaderViewModel::selectImageTipId))
    , m_sideBarButtons(new QWidget(this))
    , m_newChat(ChatHeaderIconButton::makeNewChatButton(m_sideBarButtons))
    , m_history(new ChatHeaderIconButton(QStringLiteral("mac-side-history"),
                                         QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "History")),
                                         m_sideBarButtons))
{
    setObjectName(QStringLiteral("KSChatInputHeaderView"));
    setFixedHeight(rowHeight);
    m_screenshotSlot->layout()->addWidget(m_screenshot);

    auto *sideBarRow = new QHBoxLayout(m_sideBarButtons);
    sideBarRow->setContentsMargins(0, 0, 0, 0);
    sideBarRow->setSpacing(8);
    sideBarRow->addWidget(m_newChat);
    sideBarRow->addWidget(m_history);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The gaps come from the slots' own trailing margins, and spacing here would add to them. With
    // both slots hidden the image button starts at x = 0.
    row->setSpacing(0);
    row->addWidget(m_selectorSlot);
    row->addWidget(m_screenshotSlot);
    row->addWidget(m_image);
    row->addStretch(1);
    row->addWidget(m_sideBarButtons);

    // Visibility is read once, here; the enabled state below is also followed by a signal.
    m_screenshotSlot->setVisible(m_model->showsScreenshot());
    m_sideBarButtons->setVisible(m_model->showsSideBarButtons());
    m_newChat->setEnabled(m_model->newChatEnabled());

    connect(m_screenshot, &ChatHeaderIconButton::clicked, m_model,
            &KSChatInputHeaderViewModel::takeScreenshot);
    connect(m_image, &ChatHeaderIconButton::clicked, this, &KSChatInputHeaderView::uploadImage);
    connect(m_newChat, &ContentButton::clicked, m_model, &KSChatInputHeaderViewModel::newChat);
    connect(m_history, &ChatHeaderIconButton::clicked, m_model, &KSChatInputHeaderViewModel::showHistory);
    connect(m_model, &KSChatInputHeaderViewModel::newChatEnabledChanged, m_newChat,
            &ContentButton::setEnabled);
    connect(m_model, &KSChatInputHeaderViewModel::selectorChanged, this,
            &KSChatInputHeaderView::updateSelector);
    // The connection above is made after the model was built, so the first selector has to be
    // fetched by hand.
    updateSelector();
}

// Both QPointers read null after the deletes, so the next updateSelector builds a widget instead
// of updating the old one. Deleting after the model's setChat could destroy a widget made during
// that call.
void KSChatInputHeaderView::setChat(AIDataContact *contact, AIDataChatSession *session)
{
    // The selector is made again for the new partner.
    delete m_modelSwitch;
    delete m_modelPicker;
    m_model->setChat(contact, session);
}

void KSChatInputHeaderView::uploadImage()
{
    m_model->prepareImagePicker();
    openImagePanel(pickerWindow(), m_model->contact(), m_model->inView());
}

void KSChatInputHeaderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not trigger the adoption.
    if (!event->spontaneous())
        m_model->adoptGroupDefaultRobot();
}

// May run again for the same choice: a widget already in place is only given the new bot, and a
// missing one is made. Going from the picker to the switch deletes the picker, whose QPointer
// turns null, and then creates the switch; going to none deletes whichever is there and hides the
// slot.
void KSChatInputHeaderView::updateSelector()
{
    using Selector = KSChatInputHeaderViewModel::Selector;
    const Selector selector = m_model->selector();
    // Null for a partner that is not an AIDataChatPeople; only the model switch branch uses it.
    auto *people = dynamic_cast<AIDataChatPeople *>(m_model->contact());
    if (selector != Selector::modelSwitch)
        delete m_modelSwitch;
    if (selector != Selector::modelPicker)
        delete m_modelPicker;
    if (selector == Selector::modelSwitch) {
        if (m_modelSwitch) {
            m_modelSwitch->model()->setPeople(people);
        } else {
            m_modelSwitch = HeaderGPTSwitchView::forRolePlayBot(people, m_model->status(), m_selectorSlot);
            m_selectorSlot->layout()->addWidget(m_modelSwitch);
        }
    } else if (selector == Selector::modelPicker) {
        if (m_modelPicker) {
            m_modelPicker->setDefaultRobot(m_model->defaultRobot());
        } else {
            m_modelPicker = new HeaderModelSelectView(
                m_controller, m_model->session(), m_model->defaultRobot(), m_model->status(), m_selectorSlot);
            // Made once per picker and gone with it, so the updating branch above must not connect
            // again.
            connect(m_modelPicker, &HeaderModelSelectView::showDefaultRobotListChanged, m_model,
                    &KSChatInputHeaderViewModel::setPicking);
            m_selectorSlot->layout()->addWidget(m_modelPicker);
        }
    }
    m_selectorSlot->setVisible(selector != Selector::none);
}

QWidget *KSChatInputHeaderView::pickerWindow() const
{
    // The side bar's panel ("orbelBar") or the main window (the first whose identifier names it).
    const bool sideBar = ContentInView::isSideBar(m_model->inView());
    return TopLevelWindow::find([sideBar](const QString &name) {
        return sideBar ? name == QLatin1String("orbelBar") : name.contains(QLatin1String("KSAppHomeView"));
    });
}
