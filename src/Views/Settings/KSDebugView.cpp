#include "Views/Settings/KSDebugView.h"

#include "Models/Settings/DebugCommands.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

KSDebugView::KSDebugView(std::shared_ptr<DebugCommands> commands, bool shown, std::function<AIUser *()> user, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (!shown)
        return;
    m_menu = new QToolButton;
    m_menu->setText(QStringLiteral("DEBUG"));
    m_menu->setPopupMode(QToolButton::InstantPopup);
    // Small enough for the empty top of the window's narrowest column: it covers no heading or control.
    m_menu->setFixedSize(badgeSize);
    // A developer's tool, outside the look of the program on purpose.
    m_menu->setStyleSheet(QStringLiteral("QToolButton { color: white; background: red; border-radius: 5px; "
                                         "font-size: 11px; font-weight: 700; padding: 0; }"
                                         "QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(m_menu);
    menu->addAction(QStringLiteral("清理数据库"), this, [commands] { commands->clearDatabase(); });
    menu->addAction(QStringLiteral("清理设备id"), this,
                    [commands, user] { commands->clearDeviceId(user ? user() : nullptr); });
    menu->addAction(QStringLiteral("清理所有"), this, [commands] { commands->clearAll(); });
    m_menu->setMenu(menu);
    row->addWidget(m_menu);
    adjustSize();
}
