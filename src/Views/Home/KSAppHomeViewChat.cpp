/*
 * Lays out the chats tab and runs the sheet in which a bot is created. The user given to setUser()
 * goes to both columns and is kept for the editor. A click in the left column passes through
 * addRobot() to setShowAddRobot(), which fills a sheet from the registered editor factory. There
 * is no separate shown flag: the sheet's guarded pointer is the state, so it falls back by itself
 * once the sheet is destroyed.
 */
#include "Views/Home/KSAppHomeViewChat.h"

#include "Foundation/Log/GAEvent.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeViewChatLeft.h"
#include "Views/Home/KSAppHomeViewChatRight.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QDialog>
#include <QHBoxLayout>

KSAppHomeViewChat::KSAppHomeViewChat(ListViewSelectDispatch &dispatch, ManagedObjectContext *viewContext,
                                     ChatActions *chatActions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KSAppHomeViewChat"));
    // Before the columns are made: set on a view already holding them, the sheet restyled every widget in
    // them.
    ThemedStyleSheet::apply(this, QStringLiteral("#KSAppHomeViewChatLeft { background: @mac-bg-2; }\n"
                                                 "#divider { background: @mac-stroke-1; }\n"
                                                 "#KSAppHomeViewChatRight { background: @mac-bg-1; }"));
    m_left = new KSAppHomeViewChatLeft(dispatch, this);
    m_right = new KSAppHomeViewChatRight(dispatch, viewContext, chatActions, this);
    m_left->setFixedWidth(leftWidth);
    // A QWidget subclass does not paint a style sheet's background without this attribute.
    m_left->setAttribute(Qt::WA_StyledBackground);
    m_right->setAttribute(Qt::WA_StyledBackground);
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFixedWidth(1);
    divider->setAttribute(Qt::WA_StyledBackground);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_left);
    row->addWidget(divider);
    row->addWidget(m_right, 1);
    connect(m_left, &KSAppHomeViewChatLeft::addRobotClicked, this, &KSAppHomeViewChat::addRobot);
}

KSAppHomeViewChat::~KSAppHomeViewChat() = default;

void KSAppHomeViewChat::setUser(AIUser *user)
{
    m_user = user;
    m_left->setUser(user);
    m_right->setUser(user);
}

void KSAppHomeViewChat::addRobot()
{
    setShowAddRobot(true);
    Analytics::log(GAEvent::Contacts_robot_create,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("chat")}});
}

void KSAppHomeViewChat::setShowAddRobot(bool show)
{
    // A second request while the sheet is up stops here, so two sheets never stand at once.
    if (show == showAddRobot())
        return;
    if (!show) {
        // The sheet exists here, since showAddRobot() is true. The change signal comes from the
        // sheet's destroyed(), by which time the guarded pointer is null and showAddRobot()
        // answers false.
        m_addRobotSheet->close();
        return;
    }
    // Without a registered editor nothing opens, the state stays false and no signal goes out.
    const auto &make = HomeViewSeams::shared().addRobotEditor;
    if (!make)
        return;
    auto *sheet = new WindowSheet(this);
    sheet->setObjectName(QStringLiteral("addRobotSheet"));
    // The editor may keep the closing callback longer than the sheet lives, so the callback holds
    // a guarded pointer and does nothing once the sheet is gone.
    QPointer<QDialog> closing(sheet);
    QWidget *editor = make(
        m_user,
        [closing] {
            if (closing)
                closing->close();
        },
        sheet);
    sheet->setContent(editor);
    // However it closes (the editor, Escape), the state follows.
    connect(sheet, &QObject::destroyed, this, &KSAppHomeViewChat::showAddRobotChanged);
    m_addRobotSheet = sheet;
    sheet->show();
    Q_EMIT showAddRobotChanged();
}
