/*
 * Shows in the bots tab's right pane whatever the dispatch calls for: a bot's profile, the editor,
 * discovery or a placeholder. A command change or a new user leads to update(), which takes a
 * snapshot of the dispatch, retires the old view and asks makeView() for the next one. The
 * profile's edit action goes back through the dispatch, not straight to the editor.
 */
#include "Views/Home/KSAppHomeViewContactRight.h"

#include "Models/Home/ListViewSelectDispatch.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIUser.h"
#include "Views/Home/BotsTabSeams.h"
#include "Views/Home/SpaceshipPlaceholder.h"

#include <QVBoxLayout>

KSAppHomeViewContactRight::KSAppHomeViewContactRight(ListViewSelectDispatch &dispatch, QWidget *parent)
    : QWidget(parent)
    , m_dispatch(dispatch)
{
    setObjectName(QStringLiteral("KSAppHomeViewContactRight"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The layout must be installed by now, since update() adds the view to it.
    update(true);
    connect(&dispatch, &ListViewSelectDispatch::commandChanged, this, [this] { update(false); });
}

void KSAppHomeViewContactRight::setUser(AIUser *user)
{
    if (user == m_user)
        return;
    m_user = user;
    // Forced, because the comparison in update() covers the content and not the user the views
    // were made for.
    update(true);
}

void KSAppHomeViewContactRight::update(bool force)
{
    const BotPaneContent content = BotPaneContent::of(m_dispatch);
    if (!force && content == m_content && m_view)
        return;
    // Stored before makeView(), which reads the kind and the bot from it.
    m_content = content;
    // The profile's own edit action may be what got here: its view goes once that action has returned.
    if (m_view) {
        // The old view stays in the layout until it is deleted; hidden, it takes no room beside
        // the new one.
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = makeView();
    // Null stands for the placeholder kind and also for a view whose factory is missing or, for a
    // profile, gave nothing.
    m_placeholder = !m_view;
    if (m_placeholder)
        m_view = new SpaceshipPlaceholder(tr("No Item"), this);
    // The profile and the editor have sizes of their own and stand in the middle of the pane; discovery
    // and the placeholder fill it.
    const bool ownSize = !m_placeholder && content.kind != BotPaneContent::Kind::discover;
    static_cast<QVBoxLayout *>(layout())->addWidget(m_view, 1, ownSize ? Qt::AlignCenter : Qt::Alignment());
}

QWidget *KSAppHomeViewContactRight::makeView()
{
    const BotsTabSeams &seams = BotsTabSeams::shared();
    AIDataChatPeople *bot = m_content.bot;
    switch (m_content.kind) {
    case BotPaneContent::Kind::profile: {
        if (!seams.profile)
            return nullptr;
        // The profile stands at the top of its fixed height.
        auto *holder = new QWidget(this);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        // The bot may be deleted while its profile is still up; the edit action then does nothing.
        QPointer<AIDataChatPeople> edited(bot);
        QWidget *profile = seams.profile(
            {m_user, bot,
             [this, edited] {
                 if (edited)
                     BotPaneContent::editBot(m_dispatch, edited);
             }},
            holder);
        if (!profile) {
            // The holder had to exist first as the profile's parent; left behind, it would be a
            // stray child of the pane.
            delete holder;
            return nullptr;
        }
        profile->setFixedHeight(profileHeight);
        column->addWidget(profile);
        column->addStretch(1);
        return holder;
    }
    // Both kinds make the same call; the kind itself is not passed, so the editor has just the bot
    // to tell them apart by.
    case BotPaneContent::Kind::editor:
    case BotPaneContent::Kind::create:
        return seams.editor ? seams.editor({m_user, bot, QString::fromLatin1(newBotAvatar)}, this) : nullptr;
    case BotPaneContent::Kind::discover:
        return seams.discovery ? seams.discovery({m_user, QString(), 30, 3}, this) : nullptr;
    case BotPaneContent::Kind::placeholder:
        break;
    }
    return nullptr;
}
