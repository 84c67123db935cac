/*
 * Holds the rules for a row of the chats list and of the contacts list: what it shows, what its
 * menu offers, and what a click, a pin or a deletion does to the store, the selection and the
 * usage log. The tab picks the rule, and ChatListEnvironment brings the collaborators. Deleting on
 * the chats tab just takes the contact off that list; on the contacts tab it removes the bot. For
 * a bot known to the service this takes two steps: confirmDelete() hides it, and
 * handleDeleteBotResult() removes it after a reply without an error.
 */
#include "Models/Home/PeopleListCellModel.h"

#include "App/GlobalStatus.h"
#include "Core/Bots/BotRequests.h"
#include "Core/Bots/BotStoreEdits.h"
#include "Core/Bots/BotsLog.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIUser.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
const QString chooseARobot = QStringLiteral("ChooseARobotNotificationName");

QVariantMap idParameter(const AIDataContact *contact)
{
    return {{QStringLiteral("ID"), contact->id()}};
}

// An absent service id reads as "0" in the usage event.
QString loggedServiceId(const AIDataChatPeople *bot)
{
    // The raw value is tested because it tells an absent id from an empty one.
    return bot->value(QStringLiteral("botId")).isNull() ? QStringLiteral("0") : bot->botId();
}

// A service id that names a bot at the service: a decimal number above 0.
bool namesServiceBot(const QString &botId)
{
    static const QRegularExpression decimal(QStringLiteral("^\\+?[0-9]+$"));
    bool ok = false;
    // The pattern is needed because toLongLong() alone would also take surrounding spaces. "42"
    // and "+42" pass; "0", "-5" and "42a" fail, and so does a number too large for 64 bits, for
    // which the conversion reports failure.
    return decimal.match(botId).hasMatch() && botId.toLongLong(&ok) > 0 && ok;
}

// The selected partner of the tab is this bot, or another record of the same bot at the service.
bool selectedIsSameBot(const ChatListEnvironment &environment, PeopleListCellModel::Tab tab,
                       const AIDataChatPeople *bot, const QVariant &botId)
{
    AIDataContact *selected =
        environment.selectDispatch ? environment.selectDispatch->selectedContact(tab) : nullptr;
    // The same record matches even when it has no service id.
    if (selected == bot)
        return true;
    const auto *other = dynamic_cast<const AIDataChatPeople *>(selected);
    // Without the tests for a null or empty id, two bots that both lack one could match, and
    // deleting the first would clear a tab showing the second.
    return other && !botId.isNull() && !botId.toString().isEmpty() &&
           other->value(QStringLiteral("botId")) == botId;
}

// Deletes the bot by the one rule of bot deletion and saves; the tabs that showed it (or another record of
// the same bot at the service) show nothing.
void removeBot(AIDataChatPeople *bot, const ChatListEnvironment &environment)
{
    // The id and the showing tabs are read before the deletion. A dispatcher that follows this
    // context may drop its command during the save, and then the chats tab would no longer count
    // as showing the bot and no notification would go out.
    const QVariant botId = bot->value(QStringLiteral("botId"));
    QList<TabIndex> showing;
    for (const TabIndex tab : {TabIndex::chat, TabIndex::contact}) {
        if (selectedIsSameBot(environment, tab, bot, botId))
            showing.append(tab);
    }
    ManagedObjectContext *context = bot->managedObjectContext();
    bot->setAdd(false);
    BotStoreEdits::deleteBot(bot);
    if (context)
        context->saveData();
    if (environment.selectDispatch) {
        // Also needed when the dispatcher follows deletions: a tab showing another record of the
        // same bot holds a contact that was not deleted.
        for (const TabIndex tab : std::as_const(showing))
            environment.selectDispatch->setCommand(tab, ListViewSelectDispatch::DispatchCommand::none());
    }
    // The chats list then selects another partner, as after "Delete chat".
    if (showing.contains(TabIndex::chat))
        NotificationCenter::shared().post(chooseARobot);
}
} // namespace

bool PeopleListCellModel::isRolePlayBot(const AIDataContact *contact)
{
    // A null contact, or one of another class, fails the cast and gives false.
    const auto *bot = dynamic_cast<const AIDataChatPeople *>(contact);
    if (!bot)
        return false;
    // A kind that cannot be read counts as a persona bot, as the store reads it.
    const auto kind = bot->peopleType();
    return !kind || kind->chatbotType() == PeopleObj::ChatbotType::rolePlayBot;
}

// Sees to it that a bot has a conversation to open before it is selected. A bot with none gets a
// new one, and an open id that names none of its conversations is replaced. Listeners of the
// selection can then look the conversation up at once.
void PeopleListCellModel::openChat(AIDataContact *contact, ManagedObjectContext *context,
                                   ListViewSelectDispatch *selection, Tab tab)
{
    if (!contact)
        return;
    // The record of the given context is the one repaired; without a context it is `contact`
    // itself. If the lookup yields no bot, the repair is skipped and the selection below still
    // happens.
    AIDataContact *record = context ? context->object<AIDataContact>(contact->objectID()) : contact;
    if (auto *bot = dynamic_cast<AIDataChatPeople *>(record)) {
        QList<AIDataChatSession *> sessions = bot->sessions();
        if (sessions.isEmpty()) {
            AIDataContact::createSession(bot->managedObjectContext(), bot);
            bot->managedObjectContext()->saveData();
        } else {
            const QString current = bot->chatSessionId();
            const bool named = !bot->value(QStringLiteral("chatSessionId")).isNull() &&
                               std::any_of(sessions.cbegin(), sessions.cend(),
                                           [&current](AIDataChatSession *s) { return s->id() == current; });
            if (!named) {
                // Any of them will do; the newest is the one the user most likely wants back.
                const auto newest =
                    std::max_element(sessions.cbegin(), sessions.cend(),
                                     [](auto *a, auto *b) { return a->creationTime() < b->creationTime(); });
                // With conversations A from 10:00 and B from 12:00 and an open id that matches
                // neither, B's id is stored. The list is not empty on this branch, so the iterator
                // can be dereferenced.
                bot->setChatSessionId((*newest)->id());
            }
        }
    }
    if (selection)
        selection->select(contact, tab);
}

QString PeopleListCellModel::displayName(const AIDataContact *contact)
{
    // First strong isolate ... pop directional isolate.
    return contact ? QChar(0x2068) + contact->name() + QChar(0x2069) : QString();
}

// The contacts tab shows a bot's signature or nothing. The chats tab prefers the recent text; only
// a contact that is no group and lacks several sessions can fall back to its greeting.
std::optional<QString> PeopleListCellModel::subtitle(const AIDataContact *contact, Tab tab)
{
    if (!contact)
        return std::nullopt;
    const auto *bot = dynamic_cast<const AIDataChatPeople *>(contact);
    if (tab == Tab::contact) {
        if (!bot || bot->value(QStringLiteral("signature")).isNull())
            return std::nullopt;
        return bot->signature();
    }
    const QVariant recent = contact->value(QStringLiteral("recentChatText"));
    // With no recent text the result is a single space, which is a present value, unlike nullopt.
    if (dynamic_cast<const AIDataChatGroup *>(contact) || contact->hasSeveralSessions())
        return recent.isNull() ? QStringLiteral(" ") : recent.toString();
    // Text that is present but empty still counts, so the greeting is used only when the value is
    // null.
    if (!recent.isNull())
        return recent.toString();
    if (bot && !bot->value(QStringLiteral("greeting")).isNull())
        return bot->greeting();
    return std::nullopt;
}

// A pinned persona bot gets "Unpin chat", "View bot info" and "Delete chat" on the chats tab, and
// "Delete bot" alone on the contacts tab. A contact there that is no persona bot gets an empty
// menu.
QList<PeopleListCellModel::MenuEntry> PeopleListCellModel::menu(const AIDataContact *contact, Tab tab)
{
    QList<MenuEntry> entries;
    // A deleted record is turned away before its properties are read.
    if (!contact || contact->isDeleted())
        return entries;
    const QString light = QStringLiteral("mac-text-light2");
    const QString error = QStringLiteral("mac-input-error");
    const QString trash = QStringLiteral("trash-2");
    if (tab == Tab::chat) {
        if (contact->top())
            entries.append({MenuItem::pin, QStringLiteral("bookmark-minus"), tr("Unpin chat"), light, true});
        else
            entries.append({MenuItem::pin, QStringLiteral("bookmark-plus"), tr("Pin chat"), light, true});
        if (!dynamic_cast<const AIDataChatGroup *>(contact))
            entries.append({MenuItem::botInfo, QStringLiteral("profile_avatar"), tr("View bot info"), light, true});
        if (isRolePlayBot(contact))
            entries.append({MenuItem::deleteChat, trash, tr("Delete chat"), error, false});
    } else if (isRolePlayBot(contact)) {
        entries.append({MenuItem::deleteBot, trash, tr("Delete bot"), error, false});
    }
    return entries;
}

bool PeopleListCellModel::isFocus(const AIDataContact *contact, const ListViewSelectDispatch *selection,
                                  Tab tab)
{
    // Compares objects, not ids, and is also true for a contact being edited on that tab.
    return contact && selection && selection->selectedContact(tab) == contact;
}

void PeopleListCellModel::selectRow(AIDataContact *contact, const ChatListEnvironment &environment, Tab tab)
{
    if (!contact)
        return;
    // Comes first, so the contact is selected and its conversation settled before
    // currentRobotChanged reaches its listeners.
    openChat(contact, environment.viewContext, environment.selectDispatch, tab);
    if (tab == Tab::contact) {
        Analytics::log(GAEvent::Contacts_select, idParameter(contact));
    } else {
        // Remembered for the chats tab only; a click in the contacts list leaves the last chat as
        // it was.
        if (environment.defaults)
            environment.defaults->saveLastChatRobotID(contact->id());
        Analytics::log(GAEvent::Chat_select, idParameter(contact));
    }
    if (environment.status)
        environment.status->currentRobotChanged.send(contact);
}

void PeopleListCellModel::togglePin(AIDataContact *contact)
{
    if (!contact || !contact->managedObjectContext())
        return;
    if (contact->top()) {
        contact->setTop(false);
        Analytics::log(GAEvent::groupchat_unpin_clicked);
    } else {
        contact->setTop(true);
        // Pinning also renews the recent chat time, while unpinning leaves it alone.
        contact->setRecentChatTime(Store::now());
    }
    contact->managedObjectContext()->saveData();
    // Logged in both directions, so unpinning logs two events and pinning one.
    Analytics::log(GAEvent::Chat_session_pin, idParameter(contact));
}

QString PeopleListCellModel::deleteAlertTitle(const AIDataContact *contact, Tab tab)
{
    if (tab == Tab::chat)
        return tr("Are you sure?");
    // The name is joined on outside tr(), so only the words before it are translated. A bot named
    // Max gives: the "Max" ?, on the second line.
    return tr("Are you sure you want to delete\nthe ") + QLatin1Char('"') +
           (contact ? contact->name() : QString()) + QStringLiteral("\" ?");
}

std::optional<QString> PeopleListCellModel::deleteAlertMessage(Tab tab)
{
    if (tab == Tab::chat)
        return tr("You can find this bot again in your bots list.");
    return std::nullopt;
}

void PeopleListCellModel::confirmDelete(AIDataContact *contact, const ChatListEnvironment &environment,
                                        Tab tab)
{
    if (!contact)
        return;
    ManagedObjectContext *context = contact->managedObjectContext();
    if (tab == Tab::chat) {
        // The record stays in the store; only its mark as added is cleared.
        contact->setAdd(false);
        if (context)
            context->saveData();
        // Another chat that is open stays open: the selection is cleared only when it is this very
        // contact.
        if (environment.selectDispatch && environment.selectDispatch->selectedContact(Tab::chat) == contact) {
            // Emptied before the command changes and the notification goes out, so a listener that
            // reads the remembered id does not find the contact just taken off.
            if (environment.defaults)
                environment.defaults->saveLastChatRobotID(QString());
            environment.selectDispatch->setCommand(Tab::chat,
                                                   ListViewSelectDispatch::DispatchCommand::none());
            NotificationCenter::shared().post(chooseARobot);
        }
        return;
    }
    auto *bot = dynamic_cast<AIDataChatPeople *>(contact);
    if (!bot)
        return;
    // Logged ahead of both paths below, while the bot's ids can still be read.
    Analytics::log(
        GAEvent::Contacts_delete_clicked,
        QVariantMap{{QStringLiteral("ID"), bot->id()}, {QStringLiteral("botId"), loggedServiceId(bot)}});
    // A saved bot with the id "42" waits for the service. One that is not saved, or whose id is
    // empty or "0", goes straight to removeBot().
    if (bot->saved() && namesServiceBot(bot->botId())) {
        // Hidden at once; removed from the store when the service confirms.
        bot->setRemoved(true);
        if (context)
            context->saveData();
        if (environment.deleteRobot)
            environment.deleteRobot(bot->botId(), bot);
        return;
    }
    // Nothing at the service can be named: it goes at once.
    removeBot(bot, environment);
}

void PeopleListCellModel::deleteAtService(const QString &botId, AIDataChatPeople *bot,
                                          const ChatListEnvironment &environment)
{
    if (!bot)
        return;
    const ObjectId id = bot->objectID();
    // The callback keeps the object id and not the pointer, because the record may be gone when
    // the reply comes.
    BotRequests::deleteRobot(botId, nullptr, [id, environment](const std::optional<ServiceError> &error) {
        handleDeleteBotResult(error, id, environment);
    });
}

void PeopleListCellModel::handleDeleteBotResult(const std::optional<ServiceError> &error, const ObjectId &bot,
                                                const ChatListEnvironment &environment)
{
    if (error) {
        // The bot stays hidden and removed; the next sync's merge asks the service again.
        qCWarning(lcBots).noquote() << "bot delete failed:" << error->domain << error->code;
        Analytics::log(GAEvent::Network_sync_error,
                       QVariantMap{{QStringLiteral("type"), QStringLiteral("deleteRobot")},
                                   {QStringLiteral("error"), error->domain},
                                   {QStringLiteral("from"), QStringLiteral("menual")}});
        return;
    }
    if (!environment.viewContext)
        return;
    // Looked up afresh by id; if no record is found, nothing is left to remove. Otherwise
    // removeBot() also clears the tabs that show the bot by now.
    if (auto *record = environment.viewContext->object<AIDataChatPeople>(bot))
        removeBot(record, environment);
}
