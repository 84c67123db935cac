/*
 * Shows the open conversation, or a placeholder when there is none, under the history, delete and
 * rename layers. The model follows the dispatch and announces a change with contentChanged;
 * showContent() then throws the old widget away and makes a new one from the model's content. The
 * layers work on the model's edits and ask for the user and the partner through callbacks.
 */
#include "Views/Home/KSAppHomeViewChatRight.h"

#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/ChatHistoryLayers.h"
#include "Views/Home/HomeViewSeams.h"
#include "Models/Home/KSAppHomeViewChatRightModel.h"
#include "Views/Home/SpaceshipPlaceholder.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The conversation's name until the chat screen is registered.
QWidget *chatViewStandIn(AIDataChatSession *session, QWidget *parent)
{
    // The session must not be null. One with an empty name is shown as "new session".
    const QString name = session->name();
    auto *label = new QLabel(name.isEmpty() ? KSAppHomeViewChatRight::tr("new session") : name, parent);
    label->setObjectName(QStringLiteral("chatViewStandIn"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

KSAppHomeViewChatRight::KSAppHomeViewChatRight(ListViewSelectDispatch &dispatch,
                                               ManagedObjectContext *viewContext, ChatActions *chatActions,
                                               QWidget *parent)
    : QWidget(parent)
    , m_model(new KSAppHomeViewChatRightModel(dispatch, viewContext, chatActions, this))
    , m_contentHost(new QWidget(this))
{
    setObjectName(QStringLiteral("KSAppHomeViewChatRight"));
    ThemedStyleSheet::apply(this, QStringLiteral("QLabel#chatViewStandIn { color: @mac-text-placeholder; "
                                                 "font-size: 20px; font-weight: bold; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Content is replaced inside this host, so a new widget, which Qt puts on top of its siblings,
    // cannot rise above the layers.
    layout->addWidget(m_contentHost);
    auto *hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    // Both callbacks read the value when called, so setUser() need not tell the layers about a new
    // user.
    m_layers = new ChatHistoryLayers(
        this, m_model->edits(), [this] { return m_user.data(); }, [this] { return m_model->partner(); });
    connect(m_model, &KSAppHomeViewChatRightModel::contentChanged, this,
            &KSAppHomeViewChatRight::showContent);
    // The connection reports later changes alone; what the model holds already is shown by this
    // call.
    showContent();
}

KSAppHomeViewChatRight::~KSAppHomeViewChatRight() = default;

void KSAppHomeViewChatRight::setUser(AIUser *user)
{
    // Just stored: a chat screen already open keeps the user it was made with until the content
    // next changes.
    m_user = user;
}

bool KSAppHomeViewChatRight::showsPlaceholder() const
{
    // Judged by the widget's type, so an empty pane, where the chat screen factory gave null,
    // answers false.
    return qobject_cast<SpaceshipPlaceholder *>(m_contentView.data()) != nullptr;
}

void KSAppHomeViewChatRight::showContent()
{
    // Deleting clears the guarded pointer, so it never refers to the old widget while the new one
    // is being made.
    delete m_contentView;
    const std::optional<KSAppHomeViewChatRightModel::Content> &content = m_model->content();
    if (!content) {
        m_contentView = new SpaceshipPlaceholder(tr("No Message"), m_contentHost);
    } else {
        // The chat screen gets the address of the model's chatRightData, not a copy, so both work
        // on the same data.
        const HomeViewSeams::ChatViewRequest request{m_model->chatActions(), m_user,
                                                     content->session,      content->contact,
                                                     content->apiConfig,    &m_model->chatRightData()};
        const auto &make = HomeViewSeams::shared().chatView;
        m_contentView =
            make ? make(request, m_contentHost) : chatViewStandIn(content->session, m_contentHost);
    }
    if (m_contentView)
        m_contentHost->layout()->addWidget(m_contentView);
}

ModalViewContainer *KSAppHomeViewChatRight::historyLayer() const
{
    return m_layers->historyLayer();
}

ModalViewContainer *KSAppHomeViewChatRight::deleteLayer() const
{
    return m_layers->deleteLayer();
}

ModalViewContainer *KSAppHomeViewChatRight::renameLayer() const
{
    return m_layers->renameLayer();
}
