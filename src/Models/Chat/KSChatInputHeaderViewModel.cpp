/*
 * Follows one chat partner and session and derives from them the selector, the default bot shown
 * and whether New chat is enabled. watchChat ties the row to the current partner and to the
 * session's store context, and has to run again whenever either changes. Default bots arrive from
 * the shared status, which all rows listen to, so storeDefaultRobot separates a pick made in this
 * row from one made elsewhere. Changes to the shown bot go through setDefaultRobot, which signals
 * only real changes.
 */
#include "Models/Chat/KSChatInputHeaderViewModel.h"

#include "App/GlobalStatus.h"
#include "App/Links/ShellManagers.h"
#include "Core/Chat/ChatPageSettings.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"

KSChatInputHeaderViewModel::KSChatInputHeaderViewModel(ContentInViewType inView, AIDataContact *contact,
                                                       AIDataChatSession *session,
                                                       const Environment &environment, QObject *parent)
    : QObject(parent)
    , m_inView(inView)
    , m_contact(contact)
    , m_session(session)
    , m_environment(environment)
{
    watchChat();
    // Like any subscriber of the published default bot, the row hears its current value first.
    connect(&environment.status, &GlobalStatus::defaultRobotChanged, this,
            [this] { storeDefaultRobot(m_environment.status.defaultRobot()); });
    // m_picking is still false here, so this first call can show the group's own default but
    // stores nothing.
    storeDefaultRobot(environment.status.defaultRobot());
}

void KSChatInputHeaderViewModel::setChat(AIDataContact *contact, AIDataChatSession *session)
{
    // Compared before m_contact is overwritten; a new session of the same partner keeps the
    // default bot shown.
    const bool newContact = contact != m_contact;
    m_contact = contact;
    m_session = session;
    watchChat();
    if (newContact) {
        // adoptGroupDefaultRobot returns early for a partner that is not a group, so without this
        // reset the previous group's bot would stay.
        setDefaultRobot(nullptr);
        adoptGroupDefaultRobot();
    }
    Q_EMIT selectorChanged();
}

bool KSChatInputHeaderViewModel::isRolePlayBot(const AIDataContact *contact)
{
    // A group or a null contact fails the cast and counts as no role-play bot.
    const auto *people = dynamic_cast<const AIDataChatPeople *>(contact);
    // A bot whose kind cannot be read counts as a role-play bot, as the store reads it.
    return people &&
           people->peopleType()
                   .value_or(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::rolePlayBot))
                   .chatbotType() == PeopleObj::ChatbotType::rolePlayBot;
}

KSChatInputHeaderViewModel::Selector KSChatInputHeaderViewModel::selector() const
{
    if (isRolePlayBot(m_contact))
        return Selector::modelSwitch;
    // A group without a default bot gets no picker; setDefaultRobot therefore also signals
    // selectorChanged.
    if (dynamic_cast<AIDataChatGroup *>(m_contact.data()) && m_defaultRobot)
        return Selector::modelPicker;
    return Selector::none;
}

bool KSChatInputHeaderViewModel::showsScreenshot() const
{
    return m_environment.managers.hasScreenAreaCapture();
}

void KSChatInputHeaderViewModel::takeScreenshot()
{
    // Set before the capture starts, so that the side bar is already held open when the capture
    // takes over the screen.
    if (m_inView == ContentInViewType::orbel)
        m_environment.managers.setProhibitionClose(true);
    m_environment.managers.startScreenAreaCapture(m_contact, ContentInView::isSideBar(m_inView));
    Analytics::log(GAEvent::chat_image_screenshot);
}

void KSChatInputHeaderViewModel::prepareImagePicker()
{
    NotificationCenter::shared().post(PopViewClose::name, selectImageTipId);
    if (m_inView == ContentInViewType::orbel)
        m_environment.managers.setProhibitionClose(true);
}

void KSChatInputHeaderViewModel::newChat()
{
    startNewChat(m_contact, m_environment.defaults);
}

void KSChatInputHeaderViewModel::startNewChat(AIDataContact *contact, UserDefaultHelper &defaults)
{
    // Only the key is shared with the transcript's settings (those live with the views, this in the logic).
    if (SettingsStore *group = defaults.groupStorage())
        group->setValue(ChatPageSettings::groupTipClosedKey, true);
    // The group tip is marked closed by now, even when there is no chat to renew.
    if (!contact)
        return;
    ManagedObjectContext *context = contact->managedObjectContext();
    AIDataChatSession *session = AIDataContact::createSession(context, contact);
    // The contact points to the new session before the save, so one save writes the session
    // together with the contact's reference to it.
    contact->setChatSessionId(session->id());
    contact->setRecentChatText(QString());
    context->saveData();
    Analytics::log(dynamic_cast<AIDataChatGroup *>(contact) ? GAEvent::groupchat_newchat
                                                            : GAEvent::orbelbar_new_chat);
}

void KSChatInputHeaderViewModel::showHistory()
{
    NotificationCenter::shared().post(orbelShowHistory);
    Analytics::log(GAEvent::orbelbar_open_session_history);
}

void KSChatInputHeaderViewModel::storeDefaultRobot(AIDataChatPeople *robot)
{
    auto *group = dynamic_cast<AIDataChatGroup *>(m_contact.data());
    if (!robot || !group)
        return;
    // Membership goes by object id, not by pointer, so a bot held as another object still matches.
    bool member = false;
    for (const AIDataChatPeople *people : group->people())
        member = member || people->objectID() == robot->objectID();
    // Suppose bot X belongs to groups A and B and is picked in A's row. B's row hears it too, but
    // its m_picking is false, so it shows B's own default again and B's stored id stays as it was.
    if (!m_picking || !member) {
        // Every row on screen hears every published bot; this group keeps its own choice.
        setDefaultRobot(group->defaultRobot());
        return;
    }
    setDefaultRobot(robot);
    storeGroupDefault(group, robot);
}

void KSChatInputHeaderViewModel::adoptGroupDefaultRobot()
{
    auto *group = dynamic_cast<AIDataChatGroup *>(m_contact.data());
    if (!group)
        return;
    // May be null when the group has neither a stored default nor a fallback; the row then shows
    // none, and nothing is stored, published or logged.
    AIDataChatPeople *robot = group->defaultRobot();
    setDefaultRobot(robot);
    if (!robot)
        return;
    // A default found by the fallback is the group's from now on.
    if (group->defaultRobotId() != robot->id())
        storeGroupDefault(group, robot);
    // Published after storing, because this row listens to the status as well: storeDefaultRobot
    // then reads the group's default again and finds the same bot.
    m_environment.status.setDefaultRobot(robot);
    Analytics::log(GAEvent::groupchat_default_answer_bot,
                   QVariantMap{{QStringLiteral("name"), robot->name()}});
}

void KSChatInputHeaderViewModel::storeGroupDefault(AIDataChatGroup *group, AIDataChatPeople *robot)
{
    group->setDefaultRobotId(robot->id());
    if (ManagedObjectContext *context = group->managedObjectContext())
        context->saveData();
}

void KSChatInputHeaderViewModel::watchChat()
{
    // The handles are kept because m_contact and m_session already point to the new chat here.
    // Leftover connections would let the old chat drive this row, and a shared context would be
    // connected twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_chatConnections))
        disconnect(connection);
    m_chatConnections.clear();
    if (m_contact) {
        m_chatConnections.append(
            connect(m_contact, &ManagedObject::propertyChanged, this, [this](const QString &key) {
                // isRolePlayBot depends on the kind, so a change of it can switch the selector
                // without a new partner.
                if (key == QLatin1String("peopleType"))
                    Q_EMIT selectorChanged();
            }));
    }
    if (m_session) {
        // Messages arrive through saves of the view context or merged saves of other contexts.
        if (ManagedObjectContext *context = m_session->managedObjectContext()) {
            m_chatConnections.append(connect(context, &ManagedObjectContext::didSave, this,
                                             &KSChatInputHeaderViewModel::updateNewChatEnabled));
            m_chatConnections.append(connect(context, &ManagedObjectContext::didMergeChanges, this,
                                             &KSChatInputHeaderViewModel::updateNewChatEnabled));
        }
    }
    // A session may already hold messages, and no save need follow to report them.
    updateNewChatEnabled();
}

void KSChatInputHeaderViewModel::updateNewChatEnabled()
{
    // Saves of the context concern other chats too, so most calls may find nothing new; the
    // comparison below keeps the signal to real changes.
    const bool enabled = m_session && m_session->hasMessages();
    if (enabled == m_newChatEnabled)
        return;
    m_newChatEnabled = enabled;
    Q_EMIT newChatEnabledChanged(enabled);
}

void KSChatInputHeaderViewModel::setDefaultRobot(AIDataChatPeople *robot)
{
    if (robot == m_defaultRobot)
        return;
    // Assigned before the signals, since selector() and defaultRobot() read it when a listener
    // asks.
    m_defaultRobot = robot;
    Q_EMIT defaultRobotChanged();
    Q_EMIT selectorChanged();
}
