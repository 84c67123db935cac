/*
 * Reduces three sources to one value, the content the pane shows: the dispatcher's command, the
 * live fetch of the partner's conversations, and the properties of the partner and its user. Their
 * signals all lead to updateContent(), which first re-follows the partner, then computes the
 * content afresh and signals only when it differs from the last.
 */
#include "Models/Home/KSAppHomeViewChatRightModel.h"

#include "Core/Chat/ChatActions.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Models/Home/ListViewSelectDispatch.h"

namespace {
FetchRequest sessionsOf(const AIDataContact *partner)
{
    return {AIDataChatSession::entityName(),
            partner ? Predicate::eq(QStringLiteral("chatRecipient"), partner) : Predicate::none(),
            {{QStringLiteral("creationTime"), false}},
            0};
}
} // namespace

KSAppHomeViewChatRightModel::KSAppHomeViewChatRightModel(ListViewSelectDispatch &dispatch,
                                                         ManagedObjectContext *viewContext,
                                                         ChatActions *chatActions, QObject *parent)
    : QObject(parent)
    , m_dispatch(dispatch)
    , m_viewContext(viewContext)
    , m_chatActions(chatActions)
    , m_edits(viewContext, chatActions)
    , m_sessions(new LiveFetch(viewContext, sessionsOf(nullptr), this))
{
    connect(m_sessions, &QAbstractItemModel::modelReset, this, &KSAppHomeViewChatRightModel::updateContent);
    connect(m_sessions, &QAbstractItemModel::dataChanged, this, &KSAppHomeViewChatRightModel::updateContent);
    connect(&m_dispatch, &ListViewSelectDispatch::commandChanged, this,
            &KSAppHomeViewChatRightModel::commandChanged);
    // The dispatcher may already hold a selection, so the handler runs once here instead of
    // waiting for the next change.
    commandChanged();
}

KSAppHomeViewChatRightModel::~KSAppHomeViewChatRightModel() = default;

ChatActions *KSAppHomeViewChatRightModel::chatActions() const
{
    return m_chatActions;
}

AIDataContact *KSAppHomeViewChatRightModel::partner() const
{
    // A contact being edited counts as selected too, so the pane keeps its partner during an edit.
    return m_dispatch.selectedContact(TabIndex::chat);
}

void KSAppHomeViewChatRightModel::commandChanged()
{
    // Any tab's new command closes the history and an open confirmation or rename, storing nothing.
    m_edits.closeAll();
    followPartner();
    updateContent();
}

// Moves the property connections to the chosen partner and its current user. Both are compared,
// because a partner can stay while its user is set or replaced; then just the connections are
// renewed and the fetch is left alone.
void KSAppHomeViewChatRightModel::followPartner()
{
    AIDataContact *chosen = partner();
    if (chosen == m_partner && (!chosen || chosen->user() == m_partnerUser))
        return;
    // Old connections go first. Otherwise a former partner's changes would still cause
    // recomputing, and returning to that partner would connect it twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_partnerConnections))
        disconnect(connection);
    m_partnerConnections.clear();
    if (chosen != m_partner) {
        m_partner = chosen;
        m_sessions->setFetchRequest(sessionsOf(chosen));
    }
    m_partnerUser = chosen ? chosen->user() : nullptr;
    // The open conversation (chatSessionId) and the user's API configuration decide what shows.
    if (chosen)
        m_partnerConnections.append(connect(chosen, &ManagedObject::propertyChanged, this,
                                            &KSAppHomeViewChatRightModel::updateContent));
    if (m_partnerUser)
        m_partnerConnections.append(connect(m_partnerUser, &ManagedObject::propertyChanged, this,
                                            &KSAppHomeViewChatRightModel::updateContent));
}

void KSAppHomeViewChatRightModel::updateContent()
{
    // A property change may have replaced the partner's user, so the connections are brought up to
    // date before that user's configuration is read.
    followPartner();
    std::optional<Content> next = computeContent();
    if (next == m_content)
        return;
    m_content = std::move(next);
    Q_EMIT contentChanged();
}

// A missing link anywhere gives nullopt: no partner, an empty open id, no fetched conversation
// with that id, no user, or no configuration. With fetched ids A and B and an open id of C, the
// loop finds nothing and the placeholder shows, although the partner has conversations.
std::optional<KSAppHomeViewChatRightModel::Content> KSAppHomeViewChatRightModel::computeContent() const
{
    AIDataContact *contact = partner();
    if (!contact)
        return std::nullopt;
    const QString openId = contact->chatSessionId();
    if (openId.isEmpty())
        return std::nullopt;
    AIDataChatSession *open = nullptr;
    for (AIDataChatSession *session : m_sessions->objectsAs<AIDataChatSession>()) {
        if (session->id() == openId) {
            open = session;
            break;
        }
    }
    if (!open)
        return std::nullopt;
    AIUser *user = contact->user();
    AIApiConfig *apiConfig = user ? user->apiConfig() : nullptr;
    if (!apiConfig)
        return std::nullopt;
    return Content{open, contact, apiConfig};
}
