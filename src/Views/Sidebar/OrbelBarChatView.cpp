/*
 * Builds the whole chat panel in the constructor, then keeps it current through a few refresh
 * methods. Changes in the message list and in the contact lead to refreshNotice, which sets the
 * notice's visibility and then positions the overlays. The notice and the stop control sit outside
 * the layouts, so placeOverlays has to run again when the chat area is resized; the event filter
 * on that area does this and also tracks the pointer for the input's focus rule. The invite header
 * comes from a factory shared by all views.
 */
#include "Views/Sidebar/OrbelBarChatView.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Core/Chat/ChatActions.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Chat/ContentInViewType.h"
#include "Models/Sidebar/OrbelBarModel.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Views/Chat/Input/KSChatInputStopSendView.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Views/Chat/Transcript/KSChatWebView.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/SideBarLinks.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int inputInset = 20;
constexpr int noticeSide = 60;
constexpr int noticeTop = 32;
constexpr int stopBottom = 12;
} // namespace

// Returns a reference to a function-local static, so a caller registers the factory by assigning
// to the result. It is empty until then, and views simply get no header. A view already built
// doesn't notice a later registration by itself.
std::function<QWidget *(const OrbelBarChatView::InviteHeaderRequest &, QWidget *)> &
OrbelBarChatView::inviteHeader()
{
    static std::function<QWidget *(const InviteHeaderRequest &, QWidget *)> registered;
    return registered;
}

// A null session gives the fetch no context and leaves out the input; a null contact leaves out
// the invite header. The environment holds references, so its four objects must outlive this view.
OrbelBarChatView::OrbelBarChatView(AIDataChatSession *session, AIUser *user, AIDataContact *contact,
                                   ChatActions *chatActions, const Environment &environment, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_user(user)
    , m_contact(contact)
    , m_chatActions(chatActions)
    , m_environment(environment)
    , m_messages(new LiveFetch(session ? session->managedObjectContext() : nullptr,
                               {AIDataChatMessage::entityName(),
                                Predicate::eq(QStringLiteral("session"), session),
                                {{QStringLiteral("creationTime"), true}},
                                0},
                               this))
    , m_splitter(new QSplitter(Qt::Vertical, this))
    , m_upper(new QWidget(m_splitter))
{
    setObjectName(QStringLiteral("OrbelBarChatView"));
    ThemedStyleSheet::apply(this,
                            QStringLiteral("QSplitter#orbelSplit { background: @mac-bg-dark; }"
                                           "QSplitter#orbelSplit::handle { background: @mac-stroke-dark; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_splitter->setObjectName(QStringLiteral("orbelSplit"));
    // Keeps a drag of the divider from shrinking either pane to nothing, so the minimum height set
    // in resizeEvent holds.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(1);

    auto *column = new QVBoxLayout(m_upper);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new OrbelBarTopView(user, environment.manager, m_upper, &environment.context);
    column->addWidget(m_topBar);
    m_chatArea = new QWidget(m_upper);
    m_chatArea->setObjectName(QStringLiteral("orbelChatArea"));
    auto *areaLayout = new QVBoxLayout(m_chatArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_page = new KSChatWebView(session, true, contact, m_chatArea);
    areaLayout->addWidget(m_page);
    // The notice and the stop control are children of the chat area but are not added to its
    // layout, which lets them float over the page.
    m_notice = new ClearedContextNotice(m_chatArea);
    m_stop = new KSChatInputView::KSChatInputStopSendView(session, m_chatArea, &environment.context);
    column->addWidget(m_chatArea, 1);
    // Installed only once both overlays exist, because a resize caught by the filter positions
    // them.
    m_chatArea->installEventFilter(this);

    auto *lower = new QWidget(m_splitter);
    lower->setObjectName(QStringLiteral("orbelInputPane"));
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(inputInset, 0, inputInset, inputInset);
    if (AIDataContact *recipient = session ? session->chatRecipient() : nullptr) {
        m_input = new KSChatInputView(ContentInViewType::orbel, user, session, recipient,
                                      {environment.context, environment.status}, lower);
        m_input->setCanEndEdit(m_canEndEdit);
        lowerLayout->addWidget(m_input);
    }
    // The order of these two calls fixes the indexes used below: the upper pane is 0 and takes the
    // extra height, the input pane is 1.
    m_splitter->addWidget(m_upper);
    m_splitter->addWidget(lower);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    connect(m_messages, &QAbstractItemModel::modelReset, this, &OrbelBarChatView::refreshNotice);
    connect(m_messages, &QAbstractItemModel::rowsInserted, this, &OrbelBarChatView::refreshNotice);
    connect(m_messages, &QAbstractItemModel::rowsRemoved, this, &OrbelBarChatView::refreshNotice);
    if (contact)
        connect(contact, &ManagedObject::propertyChanged, this, &OrbelBarChatView::refreshNotice);
    m_inviteSubscription = environment.status.inviteAction.subscribe(this, [this](bool invite) {
        if (!invite)
            return;
        m_environment.manager.hide(false);
        m_environment.links.showInviteWindow();
    });
    // The connections report later changes only, so the first state is set here.
    refreshInviteHeader();
    refreshNotice();
}

OrbelBarChatView::~OrbelBarChatView()
{
    // The handler captures this view, so the subscription must end with it.
    m_environment.status.inviteAction.unsubscribe(m_inviteSubscription);
}

void OrbelBarChatView::refreshNotice()
{
    m_notice->setVisible(OrbelBarModel::showsClearedNotice(m_session, m_contact));
    placeOverlays();
}

void OrbelBarChatView::refreshInviteHeader()
{
    const auto &make = inviteHeader();
    const bool wanted = make && m_contact && m_showAdView && !m_environment.context.defaults().showedAdBar();
    // Nothing to do when the header's presence already matches what is wanted; an existing header
    // is kept, not rebuilt.
    if (wanted == bool(m_inviteHeader))
        return;
    delete m_inviteHeader;
    if (!wanted)
        return;
    // The header may hold the close callback longer than this view lives; the guarded pointer then
    // reads null and the call does nothing.
    QPointer<OrbelBarChatView> self(this);
    m_inviteHeader = make({m_chatActions, m_user, m_contact, m_session,
                           [self] {
                               if (!self)
                                   return;
                               self->m_showAdView = false;
                               self->refreshInviteHeader();
                           }},
                          m_upper);
    // The factory may return null. Index 1 puts the header between the top bar and the chat area.
    if (m_inviteHeader)
        static_cast<QVBoxLayout *>(m_upper->layout())->insertWidget(1, m_inviteHeader);
}

void OrbelBarChatView::placeOverlays()
{
    const QRect area = m_chatArea->rect();
    m_notice->place(area, noticeSide, noticeTop);
    const QSize stop = m_stop->sizeHint();
    // Centred, with its lower edge 12 above the area's bottom: in a 400 by 500 area, a 100 by 30
    // control lands at x 150, y 458.
    m_stop->setGeometry((area.width() - stop.width()) / 2, area.height() - stopBottom - stop.height(),
                        stop.width(), stop.height());
    m_notice->raise();
    // Raised last, so the stop control stays on top where it overlaps the notice.
    m_stop->raise();
}

void OrbelBarChatView::setCanEndEdit(bool canEndEdit)
{
    // Kept even without an input, so canEndEdit() still follows the pointer.
    m_canEndEdit = canEndEdit;
    if (m_input)
        m_input->setCanEndEdit(canEndEdit);
}

bool OrbelBarChatView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chatArea) {
        switch (event->type()) {
        case QEvent::Enter:
            setCanEndEdit(true);
            break;
        case QEvent::Leave:
            setCanEndEdit(false);
            break;
        case QEvent::Resize:
            placeOverlays();
            break;
        default:
            break;
        }
    }
    // The filter only observes: the events handled above still go on to the chat area.
    return QWidget::eventFilter(watched, event);
}

void OrbelBarChatView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The input pane takes at most 600 points; a short panel leaves the upper pane no minimum at all.
    m_upper->setMinimumHeight(qMax(0, height() - maxInputPane));
}

void OrbelBarChatView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the view is shown, not just the first time.
    OrbelBarModel::repairStaleChatState(m_session, m_chatActions);
}
