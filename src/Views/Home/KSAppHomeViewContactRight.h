#pragma once

#include "Models/Home/BotPaneContent.h"

#include <QPointer>
#include <QWidget>

class AIUser;
class ListViewSelectDispatch;

// The bots tab's pane: the chosen bot's profile (540 high, at the top), the bot editor for that bot or a
// new one, bot discovery, or the "No Item" placeholder, following the bots tab's command (BotPaneContent).
// The views come from BotsTabSeams; one that is not registered shows the placeholder. The pane makes its
// view again only when what it shows changes, so the view keeps its own state across other commands'
// writes and across tab switches.
class KSAppHomeViewContactRight : public QWidget
{
    Q_OBJECT
public:
    static constexpr int profileHeight = 540;
    static constexpr const char *newBotAvatar = "Cover-letter-avatar";

    explicit KSAppHomeViewContactRight(ListViewSelectDispatch &dispatch, QWidget *parent = nullptr);

    void setUser(AIUser *user);
    // What is shown, and its view (the placeholder when nothing is registered for it).
    const BotPaneContent &content() const { return m_content; }
    QWidget *contentView() const { return m_view; }
    bool showsPlaceholder() const { return m_placeholder; }

private:
    void update(bool force);
    QWidget *makeView();

    ListViewSelectDispatch &m_dispatch;
    QPointer<AIUser> m_user;
    BotPaneContent m_content;
    QPointer<QWidget> m_view;
    bool m_placeholder = true;
};
