/*
 * Builds the main window's root view and keeps the selected tab, the stack that shows it and the
 * current user in step. User changes reach updateCurrentUser() from the live fetch and from the
 * store, and go on to the chats tab and to currentUserChanged(). Tab changes come through two
 * setters, called directly or for a posted notification; m_sidebarSelectedIndex holds the choice
 * and tabFor() turns it into a widget. The chats tab must exist before the first
 * updateCurrentUser(), which writes to it.
 */
#include "Views/Home/KSAppHomeView.h"

#include "Foundation/NotificationCenter.h"
#include "Core/Chat/ChatActions.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeViewChat.h"
#include "Models/Home/ListViewSelectDispatch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>

namespace {
const QString switchToChatViewName = QStringLiteral("SwitchToChatViewName");
const QString chooseARobotNotificationName = QStringLiteral("ChooseARobotNotificationName");
} // namespace

KSAppHomeView::KSAppHomeView(PersistenceController &store, ChatActions *chatActions,
                             ListViewSelectDispatch &dispatch, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_dispatch(dispatch)
    , m_users(new LiveFetch(store.viewContext(),
                            {AIUser::entityName(),
                             Predicate::eq(QStringLiteral("default"), true),
                             {{QStringLiteral("updateTime"), false}},
                             0},
                            this))
    , m_tabs(new QStackedWidget(this))
    , m_chatTab(new KSAppHomeViewChat(dispatch, store.viewContext(), chatActions, m_tabs))
{
    setObjectName(QStringLiteral("KSAppHomeViewRoot"));
    setMinimumSize(896, 600);
    updateCurrentUser();
    connect(m_users, &QAbstractItemModel::modelReset, this, &KSAppHomeView::updateCurrentUser);
    connect(&store, &PersistenceController::currentUserChanged, this, &KSAppHomeView::updateCurrentUser);

    m_tabs->addWidget(m_chatTab);
    // The bots tab is made when first shown, by the seam installed when this view was made.
    m_makeContactTab = HomeViewSeams::shared().contactTab;

    // The factory runs with the chats tab and the user in place, but sidebarTabs() stays empty
    // until the first show, so a column has to follow sidebarTabsChanged().
    const auto &makeLeftColumn = HomeViewSeams::shared().leftColumn;
    QWidget *left = makeLeftColumn ? makeLeftColumn(*this, this) : nullptr;
    if (!left)
        left = new QWidget(this);
    left->setObjectName(QStringLiteral("KSHomeLeftView"));
    left->setFixedWidth(leftColumnWidth);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(left);
    row->addWidget(m_tabs, 1);

    // Outside the layout, in the empty top of the tab column (above the avatar), clear of the headings.
    if (const auto &makeDebugPanel = HomeViewSeams::shared().debugPanel) {
        if (QWidget *panel = makeDebugPanel(*this, this)) {
            // Nothing lays the panel out, so the factory must have sized it: a width of 40 gives x
            // = (68 - 40) / 2 = 14, and a width of 80 gives -6.
            panel->move((leftColumnWidth - panel->width()) / 2, debugPanelTop);
            panel->raise();
        }
    }

    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            &KSAppHomeView::notificationPosted);
}

KSAppHomeView::~KSAppHomeView() = default;

QWidget *KSAppHomeView::currentTab() const
{
    return m_tabs->currentWidget();
}

// Emits even when the tab is already selected; notificationPosted() compares first for a tab it
// carries.
void KSAppHomeView::setSidebarSelectedIndex(TabIndex tab)
{
    m_sidebarSelectedIndex = tab;
    m_tabs->setCurrentWidget(tabFor(tab));
    Q_EMIT sidebarSelectedIndexChanged();
}

void KSAppHomeView::setSidebarSelectedIndexLater(TabIndex tab)
{
    m_sidebarSelectedIndex = tab;
    Q_EMIT sidebarSelectedIndexChanged();
    // Until the queued call runs, currentTab() can lag behind sidebarSelectedIndex(). The call
    // reads the index when it runs, so selecting contact and then chat in one turn ends on chat.
    // It clears the flag first, so a selection made during the switch queues a new call.
    if (m_stackFollowQueued)
        return;
    m_stackFollowQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_stackFollowQueued = false;
            m_tabs->setCurrentWidget(tabFor(m_sidebarSelectedIndex));
        },
        Qt::QueuedConnection);
}

QWidget *KSAppHomeView::tabFor(TabIndex tab)
{
    return tab == TabIndex::chat ? static_cast<QWidget *>(m_chatTab) : contactTab();
}

QWidget *KSAppHomeView::contactTab()
{
    if (!m_contactTab) {
        // An empty widget takes the place of a missing factory or a null result. It is kept, so
        // the factory is not asked again.
        m_contactTab = m_makeContactTab ? m_makeContactTab(*this, m_tabs) : nullptr;
        if (!m_contactTab)
            m_contactTab = new QWidget(m_tabs);
        m_tabs->addWidget(m_contactTab);
    }
    return m_contactTab;
}

void KSAppHomeView::showEvent(QShowEvent *event)
{
    m_sidebarTabs = {{TabIndex::chat, tr("Chat"), QStringLiteral("sidebar_chat")},
                     {TabIndex::contact, tr("Bots"), QStringLiteral("sidebar_bots")}};
    Q_EMIT sidebarTabsChanged();
    QWidget::showEvent(event);
}

void KSAppHomeView::updateCurrentUser()
{
    const QList<AIUser *> defaults = m_users->objectsAs<AIUser>();
    AIUser *user = defaults.isEmpty() ? m_store.currentUser() : defaults.constFirst();
    if (user == m_currentUser)
        return;
    m_currentUser = user;
    // The chats tab switches before the signal goes out, so listeners find it on the new user
    // already.
    m_chatTab->setUser(user);
    Q_EMIT currentUserChanged();
}

void KSAppHomeView::notificationPosted(const QString &name, const QVariant &payload)
{
    if (name == switchToChatViewName) {
        setSidebarSelectedIndex(TabIndex::chat);
        // Bound to this view, so the post is dropped if the view is destroyed within the delay.
        QTimer::singleShot(chooseRobotDelayMs, this,
                           [] { NotificationCenter::shared().post(chooseARobotNotificationName); });
    } else if (name == QLatin1String(TabIndexes::mainChangeItem)) {
        // The type must match exactly: value() could convert an int or return a default-made
        // TabIndex, and so switch tabs unasked.
        if (payload.metaType() != QMetaType::fromType<TabIndex>())
            return;
        const TabIndex tab = payload.value<TabIndex>();
        if (tab != m_sidebarSelectedIndex)
            setSidebarSelectedIndex(tab);
    }
}
