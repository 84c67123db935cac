/*
 * Holds the flags of the bar over the chat and signals them only when they really change. Whether
 * New chat is enabled is derived from the session's messages, worked out at construction and again
 * after each save or merge in the session's store. Contact, session and pane data are weak
 * pointers, so the actions also have to work after these are gone.
 */
#include "Models/Chat/KSChatViewTopViewModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Models/Chat/KSChatInputHeaderViewModel.h"

KSChatViewTopViewModel::KSChatViewTopViewModel(AIDataContact *contact, AIDataChatSession *session,
                                               ChatRightData *chatRightData, UserDefaultHelper &defaults,
                                               QObject *parent)
    : QObject(parent)
    , m_contact(contact)
    , m_session(session)
    , m_chatRightData(chatRightData)
    , m_defaults(defaults)
{
    if (contact)
        connect(contact, &ManagedObject::propertyChanged, this, [this](const QString &key) {
            // Other properties of the contact are ignored, so the bar is not refreshed for changes
            // it does not report.
            if (key == QLatin1String("name") || key == QLatin1String("avatar"))
                Q_EMIT contactChanged();
        });
    // Messages arrive through saves of the view context or merged saves of other contexts.
    if (ManagedObjectContext *context = session ? session->managedObjectContext() : nullptr) {
        connect(context, &ManagedObjectContext::didSave, this, &KSChatViewTopViewModel::updateNewChatEnabled);
        connect(context, &ManagedObjectContext::didMergeChanges, this,
                &KSChatViewTopViewModel::updateNewChatEnabled);
    }
    // The session may already hold messages. Nobody is connected during construction, so the first
    // value is read through newChatEnabled().
    updateNewChatEnabled();
}

bool KSChatViewTopViewModel::isGroup() const
{
    // A contact that is gone gives a null cast and so counts as no group; toggleProfile therefore
    // tests the contact separately.
    return dynamic_cast<AIDataChatGroup *>(m_contact.data());
}

void KSChatViewTopViewModel::setShowProfilePopverView(bool show)
{
    if (show == m_showProfilePopverView)
        return;
    m_showProfilePopverView = show;
    Q_EMIT showProfilePopverViewChanged(show);
}

void KSChatViewTopViewModel::setShowEditRobot(bool show)
{
    if (show == m_showEditRobot)
        return;
    m_showEditRobot = show;
    Q_EMIT showEditRobotChanged(show);
}

void KSChatViewTopViewModel::toggleProfile()
{
    if (!m_contact || isGroup())
        return;
    setShowProfilePopverView(!m_showProfilePopverView);
    Analytics::log(GAEvent::Chat_show_profile);
}

void KSChatViewTopViewModel::newChat()
{
    KSChatInputHeaderViewModel::startNewChat(m_contact, m_defaults);
}

void KSChatViewTopViewModel::showHistory()
{
    if (m_chatRightData)
        m_chatRightData->setShowHistory(true);
    Analytics::log(GAEvent::orbelbar_open_session_history);
}

void KSChatViewTopViewModel::updateNewChatEnabled()
{
    // Without a session New chat is disabled.
    const bool enabled = m_session && m_session->hasMessages();
    if (enabled == m_newChatEnabled)
        return;
    m_newChatEnabled = enabled;
    Q_EMIT newChatEnabledChanged(enabled);
}
