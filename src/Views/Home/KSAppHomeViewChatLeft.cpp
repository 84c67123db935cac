/*
 * Builds the chats tab's left column and fills its list slot for the current user. The list comes
 * from a registered factory and is given the shared dispatch, so a choice made in it can reach the
 * other panes without passing through this class. A click on the new-bot button is handed on as a
 * signal for the owner to act on. The hot key's text is read from the global status, cached here
 * and pushed to the quick-ask button.
 */
#include "Views/Home/KSAppHomeViewChatLeft.h"

#include "App/GlobalStatus.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/QuickAskButton.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KSAppHomeViewChatLeft::KSAppHomeViewChatLeft(ListViewSelectDispatch &dispatch, QWidget *parent)
    : QWidget(parent)
    , m_dispatch(dispatch)
    , m_addRobot(new QPushButton(this))
    , m_listSlot(new QWidget(this))
    , m_quickAsk(new QuickAskButton(this))
{
    setObjectName(QStringLiteral("KSAppHomeViewChatLeft"));
    ThemedStyleSheet::apply(this, QStringLiteral("QLabel#title { color: @mac-text-header; font-size: 20px; "
                                                 "font-weight: bold; }"));

    auto *title = new QLabel(tr("Chat"), this);
    title->setObjectName(QStringLiteral("title"));
    m_addRobot->setObjectName(QStringLiteral("addRobot"));
    m_addRobot->setIcon(NamedImage::icon(QStringLiteral("add_robot")));
    m_addRobot->setIconSize(NamedImage::size(QStringLiteral("add_robot")));
    m_addRobot->setAccessibleName(tr("Create bot"));
    PlainBorderlessButtonStyle::apply(m_addRobot);
    connect(m_addRobot, &QPushButton::clicked, this, &KSAppHomeViewChatLeft::addRobotClicked);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(18, 18, 18, 18);
    header->setSpacing(0);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_addRobot);

    auto *listLayout = new QVBoxLayout(m_listSlot);
    listLayout->setContentsMargins(0, 0, 0, 20);

    // The stretches on both sides keep the button centred at its own width.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 20);
    bottom->addStretch();
    bottom->addWidget(m_quickAsk);
    bottom->addStretch();
    connect(m_quickAsk, &QPushButton::clicked, this, [] {
        // Looked up at the click, so a window opener registered after this column was built still
        // works; with none, the click does nothing.
        if (const auto &open = HomeViewSeams::shared().showStatueAskWindow)
            open();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header);
    // The slot takes all spare height, so the quick-ask button stays at the bottom even when there
    // is no list.
    column->addWidget(m_listSlot, 1);
    column->addLayout(bottom);

    // The value sent is ignored: the text is read afresh, the same way as on show.
    GlobalStatus::shared().askSortcutsChanged.subscribe(this, [this](bool) { updateShortcutsString(); });
}

KSAppHomeViewChatLeft::~KSAppHomeViewChatLeft() = default;

void KSAppHomeViewChatLeft::setUser(AIUser *user)
{
    // The same user with no list goes on, so a factory registered since the last call gets its
    // chance.
    if (user == m_user && m_peopleList)
        return;
    m_user = user;
    // Deleting clears the guarded pointer, so with no user or no factory it stays null and nothing
    // is added below. The deletion is immediate: do not call this from one of the list's own
    // handlers.
    delete m_peopleList;
    const auto &make = HomeViewSeams::shared().peopleList;
    if (user && make)
        m_peopleList = make(user, m_dispatch, m_listSlot);
    if (m_peopleList)
        m_listSlot->layout()->addWidget(m_peopleList);
}

void KSAppHomeViewChatLeft::showEvent(QShowEvent *event)
{
    updateShortcutsString();
    QWidget::showEvent(event);
}

void KSAppHomeViewChatLeft::updateShortcutsString()
{
    // Option and space unless another combination is stored; an empty stored one names nothing.
    m_shortcutsString = GlobalStatus::shared().askShortcutText().value_or(QString());
    m_quickAsk->setShortcutText(m_shortcutsString);
}
