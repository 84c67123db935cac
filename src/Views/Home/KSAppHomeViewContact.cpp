/*
 * Lays out the bots tab and keeps its list and its pane on the home view's current user. The two
 * halves do not call each other: both are given the home view's dispatch, where the list can put a
 * choice and the pane reads it. Since the tab is built late, the constructor takes the current
 * user itself and then follows the change signal.
 */
#include "Views/Home/KSAppHomeViewContact.h"

#include "Store/Entities/AIUser.h"
#include "Views/Home/BotsTabSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewContactRight.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KSAppHomeViewContact::KSAppHomeViewContact(KSAppHomeView &home, QWidget *parent)
    : QWidget(parent)
    , m_dispatch(home.dispatch())
    , m_listSlot(new QWidget(this))
    , m_right(new KSAppHomeViewContactRight(home.dispatch(), this))
{
    setObjectName(QStringLiteral("KSAppHomeViewContact"));
    auto *left = new QWidget(this);
    left->setObjectName(QStringLiteral("botsLeft"));
    left->setFixedWidth(leftWidth);
    left->setAttribute(Qt::WA_StyledBackground);
    m_right->setAttribute(Qt::WA_StyledBackground);
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    // The rules match by object name, so these names must stay the same as those set on the
    // widgets.
    ThemedStyleSheet::apply(this, QStringLiteral("#botsLeft { background: @mac-bg-light; }\n"
                                                 "#divider { background: @mac-stroke-1; }\n"
                                                 "#KSAppHomeViewContactRight { background: @mac-bg-dark; }\n"
                                                 "QLabel#title { color: @mac-text-header; font-size: 20px; "
                                                 "font-weight: bold; }"));

    auto *title = new QLabel(tr("Bots"), left);
    title->setObjectName(QStringLiteral("title"));
    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 18, 18, 18);
    header->addWidget(title);
    header->addStretch();
    auto *listLayout = new QVBoxLayout(m_listSlot);
    listLayout->setContentsMargins(0, 0, 0, 20);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(m_listSlot, 1);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(left);
    row->addWidget(divider);
    row->addWidget(m_right, 1);

    // The home view's first user was set before this tab was made, and no signal will repeat it.
    setUser(home.currentUser());
    connect(&home, &KSAppHomeView::currentUserChanged, this, [this, &home] { setUser(home.currentUser()); });
}

void KSAppHomeViewContact::setUser(AIUser *user)
{
    // Comes before the early return because the pane makes its own check for a repeated user.
    m_right->setUser(user);
    // A repeated user keeps the list and its state, but if no list exists yet the factory is tried
    // again.
    if (user == m_user && m_list)
        return;
    m_user = user;
    delete m_list;
    const BotsTabSeams &seams = BotsTabSeams::shared();
    // The two flags tell the list whether an editor and a discovery view are registered at this
    // moment; the list is not told of later changes.
    if (user && seams.contactList)
        m_list = seams.contactList({user, &m_dispatch, bool(seams.editor), bool(seams.discovery)}, m_listSlot);
    if (m_list)
        m_listSlot->layout()->addWidget(m_list);
}
