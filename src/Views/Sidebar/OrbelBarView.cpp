/*
 * Keeps at most one chat view in step with the model's open session. showSession() is the single
 * place that makes or deletes it, and it runs at construction, when the model's session changes,
 * and when the side bar appears without a chat. With no session it asks the model to choose one,
 * and the resulting session change leads back to showSession(). The history layer is driven
 * separately, through the flag in the model's chatRightData().
 */
#include "Views/Sidebar/OrbelBarView.h"

#include "Foundation/NotificationCenter.h"
#include "App/AppContext.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/ChatHistoryLayers.h"
#include "Models/Sidebar/OrbelBarModel.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Views/Sidebar/SideBarHotKey.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString orbelShowHistory = QStringLiteral("orbelShowHistory");
} // namespace

OrbelBarView::OrbelBarView(AIUser *user, AIDataContact *contact, const Environment &environment,
                           QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_model(new OrbelBarModel(user, contact, environment.viewContext, environment.chat.context.chatActions(),
                                this))
    , m_hotKey(
          new SideBarHotKey(environment.chat.status, environment.chat.links, environment.toggleSideBar, this))
    , m_area(new QWidget(this))
{
    setObjectName(QStringLiteral("OrbelBarView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    auto *areaLayout = new QVBoxLayout(m_area);
    areaLayout->setContentsMargins(0, 0, 0, 0);

    // The layers ask for the user and contact when they need them; through the guarded pointer
    // they get null once the model is gone.
    QPointer<OrbelBarModel> model(m_model);
    m_layers = new ChatHistoryLayers(
        this, m_model->edits(), [model] { return model ? model->user() : nullptr; },
        [model] { return model ? model->contact() : nullptr; });
    // The history flag is cleared on show and hide alike. A chat that showSession() held back
    // before the first opening gets its next chance here.
    m_appearSubscription = environment.chat.manager.orbelBarAppeareChange.subscribe(this, [this](bool appears) {
        m_model->edits().chatRightData().setShowHistory(false);
        if (appears && !m_chatView)
            showSession();
    });
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            [this](const QString &name, const QVariant &) { notificationPosted(name); });
    connect(m_model, &OrbelBarModel::sessionChanged, this, &OrbelBarView::showSession);
    showSession();
}

OrbelBarView::~OrbelBarView()
{
    // The callback captures this view, so it has to be removed before the view goes; the manager
    // must therefore outlive the view.
    m_environment.chat.manager.orbelBarAppeareChange.unsubscribe(m_appearSubscription);
}

void OrbelBarView::showSession()
{
    AIDataChatSession *session = m_model->session();
    // An unchanged session keeps its chat view, and with it whatever state the page and input
    // hold.
    if (m_chatView && m_chatView->session() == session)
        return;
    // The guarded pointer becomes null with the deletion, so both early returns below leave
    // chatView() null rather than dangling.
    delete m_chatView;
    if (!session) {
        // The clear area: the next turn picks a conversation (the view context is not saved while a save
        // is being delivered).
        QTimer::singleShot(0, m_model, &OrbelBarModel::chooseSession);
        return;
    }
    // Made when the side bar first opens, in the frame it opens with: the hidden panel holds no page.
    if (m_environment.chat.manager.waitsForFirstShow())
        return;
    m_chatView = new OrbelBarChatView(session, m_model->user(), m_model->contact(), m_model->chatActions(),
                                      m_environment.chat, m_area);
    m_area->layout()->addWidget(m_chatView);
    // A child made under an already visible parent starts hidden. If the area is still hidden, the
    // chat appears together with it.
    if (m_area->isVisible())
        m_chatView->show();
}

void OrbelBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_model->session())
        m_model->chooseSession();
}

void OrbelBarView::notificationPosted(const QString &name)
{
    // Without a chat view the request is dropped, not kept for later.
    if (name == orbelShowHistory && m_chatView)
        m_model->edits().chatRightData().setShowHistory(true);
}
