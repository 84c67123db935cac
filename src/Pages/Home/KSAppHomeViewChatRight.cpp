/*
 * Builds the right side of the main window: one content widget, either a conversation or a
 * placeholder, with three modal layers for history, delete and rename above it. The model's
 * ChatRightData is the shared state. Its change signals call the present functions, which open or
 * close the layers, and a layer closed by its mask writes the closing back into that state. The
 * views themselves come from the factories in HomeViewSeams, so a missing factory has to be
 * handled wherever one is used.
 */
#include "Pages/Home/KSAppHomeViewChatRight.h"

#include "App/Coredata/Entities/AIDataChatSession.h"
#include "App/Coredata/Entities/AIUser.h"
#include "Pages/Home/HomeViewSeams.h"
#include "Pages/Home/KSAppHomeViewChatRightModel.h"
#include "Pages/Home/SpaceshipPlaceholder.h"
#include "ViewComponents/ModalViewContainer.h"
#include "ViewComponents/ThemedStyleSheet.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor maskColor(0, 0, 0, 51); // black at 0.2

// The conversation's name until the chat screen is registered.
QWidget *chatViewStandIn(AIDataChatSession *session, QWidget *parent)
{
    const QString name = session->name();
    auto *label = new QLabel(name.isEmpty() ? KSAppHomeViewChatRight::tr("new session") : name, parent);
    // The style sheet set in the constructor selects the label by this name.
    label->setObjectName(QStringLiteral("chatViewStandIn"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

KSAppHomeViewChatRight::KSAppHomeViewChatRight(ListViewSelectDispatch &dispatch,
                                               ManagedObjectContext *viewContext, AIChatManage *chatManage,
                                               QWidget *parent)
    : QWidget(parent)
    , m_model(new KSAppHomeViewChatRightModel(dispatch, viewContext, chatManage, this))
    , m_contentHost(new QWidget(this))
{
    setObjectName(QStringLiteral("KSAppHomeViewChatRight"));
    ThemedStyleSheet::apply(this, QStringLiteral("QLabel#chatViewStandIn { color: @mac-text-placeholder; "
                                                 "font-size: 20px; font-weight: bold; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_contentHost);
    auto *hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    // Later layers lie above earlier ones.
    m_history = makeLayer(Qt::AlignBottom);
    m_delete = makeLayer(Qt::AlignCenter);
    m_rename = makeLayer(Qt::AlignCenter);

    // Points into the model, which is a child of this widget. The layers must exist before these
    // connections, as the present functions use their containers.
    ChatRightData *state = &m_model->chatRightData();
    connect(state, &ChatRightData::showHistoryChanged, this, &KSAppHomeViewChatRight::presentHistory);
    connect(state, &ChatRightData::deleteSessionChanged, this, &KSAppHomeViewChatRight::presentDelete);
    connect(state, &ChatRightData::editSessionChanged, this, &KSAppHomeViewChatRight::presentRename);
    // A click on a mask closes its layer and clears the state behind it.
    connect(m_history.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        // The state is tested first because closing also comes from the other side: when the state
        // was cleared and that closed the layer, there is nothing left to write and no second
        // round of signals starts.
        if (!shown && state->showHistory())
            state->setShowHistory(false);
    });
    connect(m_delete.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        // A null session stands for a closed layer, here and for renaming below.
        if (!shown && state->deleteSession())
            state->setDeleteSession(nullptr);
    });
    connect(m_rename.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        if (!shown && state->editSession())
            state->setEditSession(nullptr);
    });
    connect(m_model, &KSAppHomeViewChatRightModel::contentChanged, this,
            &KSAppHomeViewChatRight::showContent);
    // The signal reports later changes only, so the first content is built by hand.
    showContent();
}

KSAppHomeViewChatRight::~KSAppHomeViewChatRight() = default;

// Used by the next content or history view to be built; those already on screen are not rebuilt.
void KSAppHomeViewChatRight::setUser(AIUser *user)
{
    m_user = user;
}

bool KSAppHomeViewChatRight::showsPlaceholder() const
{
    return qobject_cast<SpaceshipPlaceholder *>(m_contentView.data()) != nullptr;
}

// Each layer gets one lasting slot widget, which its container receives through the callback.
// presentLayer swaps the views inside the slot, so the container itself never needs rebuilding.
KSAppHomeViewChatRight::Layer KSAppHomeViewChatRight::makeLayer(Qt::Alignment alignment)
{
    Layer layer;
    layer.slot = new QWidget;
    layer.slot->setObjectName(QStringLiteral("layerSlot"));
    auto *slotLayout = new QVBoxLayout(layer.slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // The callback captures this copy of the pointer because the local layer is gone once the
    // function returns.
    QWidget *slot = layer.slot;
    layer.container = new ModalViewContainer(
        this, false, alignment, maskColor, [slot] { return slot; }, false);
    return layer;
}

void KSAppHomeViewChatRight::showContent()
{
    // The old widget goes first, which also takes it out of the host's layout, so the host never
    // holds two.
    delete m_contentView;
    const std::optional<KSAppHomeViewChatRightModel::Content> &content = m_model->content();
    if (!content) {
        m_contentView = new SpaceshipPlaceholder(tr("No Message"), m_contentHost);
    } else {
        const HomeViewSeams::ChatViewRequest request{m_model->chatManage(), m_user,
                                                     content->session,      content->contact,
                                                     content->apiConfig,    &m_model->chatRightData()};
        const auto &make = HomeViewSeams::shared().chatView;
        m_contentView =
            make ? make(request, m_contentHost) : chatViewStandIn(content->session, m_contentHost);
    }
    // A factory may return null, which leaves the host empty.
    if (m_contentView)
        m_contentHost->layout()->addWidget(m_contentView);
}

// Brings a layer to the wanted state and builds its view on opening. A call that changes nothing
// returns at once, so a second signal while the layer is open, say from one session to another,
// keeps the view that is there.
void KSAppHomeViewChatRight::presentLayer(Layer &layer, bool presented,
                                          const std::function<QWidget *(QWidget *)> &make)
{
    if (presented == layer.container->isPresented())
        return;
    if (presented) {
        // A new view at each opening; the previous one stays while its layer slides away.
        qDeleteAll(layer.slot->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        // The slot is the new view's parent, so the clean-up at the next opening finds it among
        // the direct children.
        QWidget *view = make ? make(layer.slot) : nullptr;
        if (view)
            layer.slot->layout()->addWidget(view);
        // A fixed-size view keeps its size, centred; any other fills the layer.
        layer.slot->setMinimumSize(view ? view->minimumSize() : QSize());
        // The slot is reused, so without a view the maximum is lifted again; otherwise the limit
        // of an earlier fixed-size view would remain.
        layer.slot->setMaximumSize(view ? view->maximumSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    // Comes last, so that an opening layer already holds its view and its size limits.
    layer.container->setIsPresented(presented);
}

void KSAppHomeViewChatRight::presentHistory()
{
    ChatRightData *state = &m_model->chatRightData();
    presentLayer(m_history, state->showHistory(), [this, state](QWidget *parent) -> QWidget * {
        AIDataContact *partner = m_model->partner();
        const auto &make = HomeViewSeams::shared().historyView;
        if (!partner || !make)
            return nullptr;
        // The view closes itself through the state: setting showHistory to false leads back here
        // by the change signal, and that call closes the layer.
        return make({m_user, partner, state, [state] { state->setShowHistory(false); }}, parent);
    });
}

void KSAppHomeViewChatRight::presentDelete()
{
    presentLayer(m_delete, m_model->chatRightData().deleteSession(), [this](QWidget *parent) -> QWidget * {
        const auto &make = HomeViewSeams::shared().historyDeleteView;
        if (!m_model->partner() || !make)
            return nullptr;
        // The answer may come after the model is gone, so the callback holds a guarded pointer and
        // then does nothing.
        QPointer<KSAppHomeViewChatRightModel> model(m_model);
        return make(
            [model](bool confirmed) {
                if (model)
                    model->finishDelete(confirmed);
            },
            parent);
    });
}

void KSAppHomeViewChatRight::presentRename()
{
    const bool editing = m_model->chatRightData().editSession();
    // Only on a real opening, and before the view is built, since the view takes its first title
    // from newSessionName(). Repeating it while the layer is open could disturb a title being
    // typed.
    if (editing && !m_rename.container->isPresented())
        m_model->beginRename();
    presentLayer(m_rename, editing, [this](QWidget *parent) -> QWidget * {
        const auto &make = HomeViewSeams::shared().historyEditView;
        if (!make)
            return nullptr;
        QPointer<KSAppHomeViewChatRightModel> model(m_model);
        // The view gets the starting title and two callbacks: one passes an edited title to the
        // model, the other ends the renaming with the user's answer. The model thus holds the
        // title by the time finishRename runs.
        return make({m_model->newSessionName(),
                     [model](const QString &title) {
                         if (model)
                             model->setNewSessionName(title);
                     },
                     [model](bool confirmed) {
                         if (model)
                             model->finishRename(confirmed);
                     }},
                    parent);
    });
}
