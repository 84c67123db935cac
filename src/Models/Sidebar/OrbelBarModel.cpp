/*
 * Tracks which conversation of a group the side bar shows. Changes in the fetched conversations or
 * in the contact lead to update(), which compares the contact's open id with its conversations and
 * signals a real change. chooseSession() fills the gap when nothing is open by changing the
 * contact, and the result comes back through the same update().
 */
#include "Models/Sidebar/OrbelBarModel.h"

#include "Core/Chat/ChatActions.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Models/Chat/KSChatViewModel.h"

#include <algorithm>

OrbelBarModel::OrbelBarModel(AIUser *user, AIDataContact *contact, ManagedObjectContext *viewContext,
                             ChatActions *chatActions, QObject *parent)
    : QObject(parent)
    , m_user(user)
    , m_contact(contact)
    , m_viewContext(viewContext)
    , m_edits(viewContext, chatActions)
    , m_sessions(new LiveFetch(viewContext,
                               {AIDataChatSession::entityName(),
                                Predicate::eq(QStringLiteral("chatRecipient"), contact),
                                {{QStringLiteral("creationTime"), true}},
                                0},
                               this))
{
    connect(m_sessions, &QAbstractItemModel::modelReset, this, &OrbelBarModel::update);
    connect(m_sessions, &QAbstractItemModel::dataChanged, this, &OrbelBarModel::update);
    // The open conversation is the group's chatSessionId.
    if (contact)
        connect(contact, &ManagedObject::propertyChanged, this, &OrbelBarModel::update);
    // Sets the starting conversation; its signal reaches nobody yet, so a host reads session()
    // after construction.
    update();
}

OrbelBarModel::~OrbelBarModel() = default;

AIDataChatSession *OrbelBarModel::openSession() const
{
    if (!m_contact)
        return nullptr;
    const QString openId = m_contact->chatSessionId();
    if (openId.isEmpty())
        return nullptr;
    // The group's conversations as the view context holds them, saved or not: a new conversation made open
    // shows before its save.
    for (AIDataChatSession *session : m_contact->sessions()) {
        if (session->id() == openId)
            return session;
    }
    // An id that matches no conversation gives null like an empty one, which lets chooseSession()
    // replace it.
    return nullptr;
}

void OrbelBarModel::update()
{
    AIDataChatSession *open = openSession();
    if (open != m_session) {
        // Assigned before the signal, so listeners calling session() get the new conversation.
        m_session = open;
        Q_EMIT sessionChanged();
    }
}

void OrbelBarModel::chooseSession()
{
    if (m_session || !m_contact || !m_viewContext || m_choosing)
        return;
    // The changes below can signal while they are being made. A listener that calls
    // chooseSession() again is turned away by this flag, which prevents a second new conversation.
    m_choosing = true;
    const QList<AIDataChatSession *> sessions = m_contact->sessions();
    if (sessions.isEmpty()) {
        AIDataContact::createSession(m_viewContext, m_contact);
    } else {
        // The list isn't empty here, so the iterator can be dereferenced. With equal creation
        // times the first in the list wins.
        const auto oldest = std::min_element(sessions.cbegin(), sessions.cend(), [](auto *a, auto *b) {
            return a->creationTime() < b->creationTime();
        });
        m_contact->setChatSessionId((*oldest)->id());
    }
    m_viewContext->saveData();
    m_choosing = false;
    // Picks up the choice even if no signal led to update(); if one did, the session is unchanged
    // and nothing is sent twice.
    update();
}

bool OrbelBarModel::repairStaleChatState(AIDataChatSession *session, ChatActions *chatActions)
{
    // The same repair as the main window's chat screen.
    return KSChatViewModel::resetStaleChatStatus(session, chatActions);
}

bool OrbelBarModel::showsClearedNotice(AIDataChatSession *session, AIDataContact *contact)
{
    // The count includes the conversation itself, so 2 means at least one other. A group's single
    // empty conversation gives 1 and shows no notice.
    return session && contact && !session->hasMessages() && contact->sessions().size() >= 2;
}
