/*
 * Drives a bot's profile card: copying the prompt, closing, editing, opening the chat, or adding
 * the bot to the user's contacts. appear looks the shown bot up among the contacts, and m_isFriend
 * then decides whether the main button chats or adds. An add runs on a shared PendingAdd that can
 * outlive the card; its reply stores the bot and moves the card to the stored record, or reports
 * the failure. close, edit and chatNow all end in deleteIfNeeded, which drops a temporary bot
 * after a delay or leaves its fate to a running add.
 */
#include "Models/Bots/KSProfilePopverViewModel.h"

#include "Core/Bots/BotsLog.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Foundation/Text/StringHelpers.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatGroup.h"

#include <memory>

namespace {
const QString defaultBackground = QStringLiteral("mac-profile-top-bg");
const QString defaultNameColor = QStringLiteral("mac-text-userchat");

// Empty only for a missing or deleted bot, which lets callers tell "no bot" from a bot whose kind
// cannot be read.
std::optional<PeopleObj::ChatbotType> kindOf(const AIDataChatPeople *bot)
{
    if (!bot || bot->isDeleted())
        return std::nullopt;
    const auto kind = bot->peopleType();
    // A kind that cannot be read counts as a persona bot, as the store reads it.
    return kind ? kind->chatbotType() : PeopleObj::ChatbotType::rolePlayBot;
}

// Null and empty both become "0", so the request and the log never carry an empty id.
QString textOrZero(const QVariant &value)
{
    const QString text = value.toString();
    return value.isNull() || text.isEmpty() ? QStringLiteral("0") : text;
}

// A directory bot's values, taken when its add is sent: the host's record may be gone when the reply comes.
struct BotSnapshot
{
    // Attribute values by name, free of any context, so they survive the record they were read
    // from.
    QVariantHash values;
    QString categories;

    static BotSnapshot of(const AIDataChatPeople *bot)
    {
        BotSnapshot snapshot;
        // The bot's attributes are spread over two descriptions, the contact's and its own;
        // walking only one would lose the rest.
        for (const EntityDescription &entity : {AIDataContact::description(), AIDataChatPeople::description()}) {
            for (const Attribute &attribute : entity.attributes)
                snapshot.values.insert(attribute.name, bot->value(attribute.name));
        }
        QStringList names;
        // Category objects belong to the source context and cannot be linked from another, so they
        // travel by name: "Work" and "Fun" become "Work,Fun", which insertInto resolves in the
        // target context.
        for (const AIDataChatCategory *category : bot->category())
            names.append(category->name());
        snapshot.categories = names.join(QLatin1Char(','));
        return snapshot;
    }

    // Builds a second, independent record in `context`; it is not saved here, which storeAddedBot
    // does after the service's fields are in.
    AIDataChatPeople *insertInto(ManagedObjectContext *context) const
    {
        auto *bot = context->insert<AIDataChatPeople>();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            bot->setValue(it.key(), it.value());
        // A bot without categories skips the lookup, so no category is made from an empty name.
        if (!categories.isEmpty()) {
            for (AIDataChatCategory *category : AIDataChatCategory::findOrCreate(context, categories))
                bot->addCategoryObject(category);
        }
        return bot;
    }
};

} // namespace

// One add request, kept apart from the card: the card may close while the request runs, and its reply
// still decides whether the bot stays.
struct KSProfilePopverViewModel::PendingAdd
{
    // Guarded pointers, because the card, the shown bot and the user can each go away before the
    // reply.
    QPointer<KSProfilePopverViewModel> card;
    QPointer<AIDataChatPeople> bot;
    QPointer<AIUser> user;
    std::optional<BotSnapshot> snapshot; // set for a directory bot outside the user's context
    // Set by deleteIfNeeded when the card is left during the request; a failed reply then drops
    // the bot and shows no error.
    bool leaveWhenDone = false;
};

namespace {
using PendingAdd = KSProfilePopverViewModel::PendingAdd;

// The bot as one of the user's: the shown record itself when it is in the user's context, else a new
// record made from the snapshot. Fills the reply's service fields, adds it to the contacts and saves.
AIDataChatPeople *storeAddedBot(PendingAdd &add, const std::optional<BotRequests::Robot> &record)
{
    // With the user gone there are no contacts to add to and no context to save in, so the reply
    // stores nothing.
    if (!add.user)
        return nullptr;
    ManagedObjectContext *context = add.user->managedObjectContext();
    AIDataChatPeople *bot = add.snapshot ? add.snapshot->insertInto(context) : add.bot.data();
    if (!bot || bot->isDeleted())
        return nullptr;
    // A success without a record still adds the bot, with the ids it already has.
    if (record) {
        bot->setBotId(QString::number(record->botId));
        bot->setCreatorNum(record->creator);
        bot->setSaved(true);
        bot->setModifyTime(double(record->updateTime));
    }
    // The link to the user and the place among the contacts are both set before the one save, so
    // they reach the store together.
    bot->setUser(add.user);
    add.user->addContactsObject(bot);
    context->saveData();
    return bot;
}

// Checks when it runs, not when it was scheduled: the bot may have been deleted, or have lost its
// context, during the delay.
void dropShownBot(AIDataChatPeople *bot)
{
    if (bot && !bot->isDeleted() && bot->managedObjectContext())
        bot->managedObjectContext()->deleteObject(bot);
}
} // namespace

// Fills what the host left out of the environment with the shared objects and the real request, so
// the other methods use them without a check. The card then repeats each change of the bot's
// properties as its own changed.
KSProfilePopverViewModel::KSProfilePopverViewModel(AIDataChatPeople *people, AIUser *user, Host host,
                                                   Environment environment, QObject *parent)
    : QObject(parent)
    , m_people(people)
    , m_user(user)
    , m_host(std::move(host))
    , m_environment(std::move(environment))
    , m_showView(m_host.closable)
{
    if (!m_environment.selectDispatch)
        m_environment.selectDispatch = &ListViewSelectDispatch::shared();
    if (!m_environment.defaults)
        m_environment.defaults = &UserDefaultHelper::shared();
    if (!m_environment.scheduler)
        m_environment.scheduler = &DelayScheduler::mainQueue();
    if (!m_environment.addBot)
        m_environment.addBot = &BotRequests::addRobot;
    if (m_people)
        connect(m_people, &ManagedObject::propertyChanged, this, &KSProfilePopverViewModel::changed);
}

KSProfilePopverViewModel::~KSProfilePopverViewModel() = default;

QString KSProfilePopverViewModel::backgroundColorName(const AIDataChatPeople *bot)
{
    // A missing bot is treated as a persona bot here, and both end at the default background.
    switch (kindOf(bot).value_or(PeopleObj::ChatbotType::rolePlayBot)) {
    case PeopleObj::ChatbotType::gpt4Bot:
        return QStringLiteral("mac-bot-bg-gpt4");
    case PeopleObj::ChatbotType::bardBot:
        return QStringLiteral("mac-bot-bg-bard");
    case PeopleObj::ChatbotType::claude2Bot:
        return QStringLiteral("mac-bot-bg-claude2");
    case PeopleObj::ChatbotType::claudeInstant:
        return QStringLiteral("mac-bot-bg-claudeInstant");
    default:
        return defaultBackground;
    }
}

QString KSProfilePopverViewModel::nameColorName(const AIDataChatPeople *bot)
{
    // An empty kind equals no chatbot type, so a missing or deleted bot gets the default colour.
    return kindOf(bot) == PeopleObj::ChatbotType::claudeInstant ? QStringLiteral("mac-global-text-header")
                                                                : defaultNameColor;
}

QString KSProfilePopverViewModel::displayName(const AIDataChatPeople *bot)
{
    if (!bot || bot->isDeleted())
        return QString();
    const QString name = bot->name();
    return name == QLatin1String("VeltorGPT") ? QStringLiteral("Chat AI") : name;
}

// A name containing Chinese is set at 22, others at 24; without a bot it is 24. The stored name is
// tested, not the one displayName returns.
int KSProfilePopverViewModel::nameFontSize(const AIDataChatPeople *bot)
{
    return bot && !bot->isDeleted() && StringHelpers::containsChinese(bot->name()) ? 22 : 24;
}

// Finds the user's own record for the shown bot, which may be another object in another context.
// One matching id is enough: a directory bot with systemRobotId "12" and no botId still finds the
// contact whose localId is "12". Empty service ids are left out, as otherwise two bots lacking one
// would count as the same.
AIDataChatPeople *KSProfilePopverViewModel::findFriend(const AIUser *user, const AIDataChatPeople *bot)
{
    if (!user || !bot || bot->isDeleted())
        return nullptr;
    const QString botId = bot->botId();
    const QString systemId = bot->systemRobotId().value_or(QString());
    for (AIDataContact *contact : user->contacts()) {
        // The contacts can hold other kinds than bots; the cast passes over them.
        auto *other = dynamic_cast<AIDataChatPeople *>(contact);
        if (!other || other->isDeleted())
            continue;
        if ((!botId.isEmpty() && other->botId() == botId) ||
            (!systemId.isEmpty() && other->localId() == systemId) || other->id() == bot->id())
            return other;
    }
    return nullptr;
}

// m_peopleDelete makes the bot count as gone from the moment the card is left, although the record
// lives on until the delayed delete.
bool KSProfilePopverViewModel::isGone() const
{
    return !m_people || m_people->isDeleted() || m_peopleDelete;
}

bool KSProfilePopverViewModel::showsPrompt() const
{
    return !isGone() && kindOf(m_people) == PeopleObj::ChatbotType::rolePlayBot;
}

// Needs a persona bot, a contact and a host that can edit; without the host's callback the button
// would do nothing.
bool KSProfilePopverViewModel::showsEditButton() const
{
    return showsPrompt() && m_isFriend && m_host.editProfile;
}

// Reads the same flag as chatOrAdd, so the label and the action of the button agree.
QString KSProfilePopverViewModel::mainButtonText() const
{
    return m_isFriend ? QCoreApplication::translate("KSProfilePopverView", "Chat Now")
                      : QCoreApplication::translate("KSProfilePopverView", "Add Bot");
}

QString KSProfilePopverViewModel::promptText() const
{
    return isGone() ? QString() : m_people->prompt();
}

// Apart from a successful add, m_isFriend is refreshed only here, so a contact added or removed
// elsewhere shows once the card appears again.
void KSProfilePopverViewModel::appear()
{
    m_isFriend = findFriend(m_user, m_people) != nullptr;
    Q_EMIT changed();
}

// Returns the text for the caller to copy and raises the toast. A press while the toast is up
// returns the text again but does not restart its time.
QString KSProfilePopverViewModel::copyPrompt()
{
    if (!m_showCopySuccessfully) {
        m_showCopySuccessfully = true;
        Q_EMIT changed();
        m_environment.scheduler->schedule(toastMs, this, [this] {
            m_showCopySuccessfully = false;
            Q_EMIT changed();
        });
    }
    return promptText();
}

// Announces real changes only, so hiding a card that is already hidden stays silent.
void KSProfilePopverViewModel::setShowView(bool show)
{
    if (m_showView == show)
        return;
    m_showView = show;
    Q_EMIT showViewChanged(show);
}

void KSProfilePopverViewModel::close()
{
    setShowView(false);
    if (m_host.closeAction)
        m_host.closeAction();
    // Comes last, after the host has been told, because from here on the bot counts as gone.
    deleteIfNeeded();
}

void KSProfilePopverViewModel::edit()
{
    if (m_host.closeAction)
        m_host.closeAction();
    setShowView(false);
    // The user's own record is preferred, since the shown one may be a temporary that the last
    // step drops.
    AIDataChatPeople *bot = findFriend(m_user, m_people);
    if (!bot)
        bot = m_people;
    if (m_host.editProfile && bot)
        m_host.editProfile(bot);
    deleteIfNeeded();
}

void KSProfilePopverViewModel::chatOrAdd()
{
    if (!m_isFriend)
        addBot();
    else
        chatNow();
}

void KSProfilePopverViewModel::chatNow()
{
    setShowView(false);
    NotificationCenter &notifications = NotificationCenter::shared();
    notifications.post(QStringLiteral("SwitchToChatViewName"));
    AIDataChatPeople *partner = findFriend(m_user, m_people);
    // A contact can exist with its add flag off; the flag is set and saved before the chat is
    // selected.
    if (partner && !partner->add()) {
        partner->setAdd(true);
        if (partner->managedObjectContext())
            partner->managedObjectContext()->saveData();
    }
    // With no match among the contacts, the chat opens on the shown record itself.
    if (!partner)
        partner = m_people;
    if (partner) {
        m_environment.selectDispatch->select(partner, TabIndex::chat);
        m_environment.defaults->saveLastChatRobotID(partner->id());
    }
    notifications.post(QStringLiteral("mainChangeItem"), QVariant::fromValue(TabIndex::chat));
    notifications.post(QStringLiteral("AddARobotNotificationName"));
    if (m_host.closeAction)
        m_host.closeAction();
    deleteIfNeeded();
}

void KSProfilePopverViewModel::addBot()
{
    // A second press during the request would send a second add, and a bot already gone has no
    // values to send.
    if (m_isProcess || isGone())
        return;
    m_isProcess = true;
    Q_EMIT changed();
    // Read as a raw value, so an unset id can be told from a set one; textOrZero turns both unset
    // and empty into "0".
    const QVariant botId = m_people->value(QStringLiteral("botId"));
    Analytics::log(GAEvent::DiscoverBots_robot_added,
                   QVariantMap{{QStringLiteral("ID"), m_people->systemRobotId().value_or(QStringLiteral("0"))},
                               {QStringLiteral("botId"), textOrZero(botId)}});

    auto add = std::make_shared<PendingAdd>();
    add->card = this;
    add->bot = m_people;
    add->user = m_user;
    // Needed only for a temporary bot of another context. A bot already in the user's context is
    // added as the very record shown.
    if (m_host.needDelete && m_user && m_people->managedObjectContext() != m_user->managedObjectContext())
        add->snapshot = BotSnapshot::of(m_people);
    // Shared with the reply below, so deleteIfNeeded can still leave its mark on the request while
    // it runs.
    m_pendingAdd = add;

    // The reply's receiver outlives the card; it goes with the reply.
    auto *receiver = new QObject(QCoreApplication::instance());
    auto finish = [add, receiver](const std::optional<BotRequests::Robot> &record,
                                  const std::optional<ServiceError> &error) {
        // Deferred, because the reply may still be running on behalf of this object.
        receiver->deleteLater();
        KSProfilePopverViewModel *card = add->card;
        if (card) {
            card->m_isProcess = false;
            if (card->m_pendingAdd == add)
                card->m_pendingAdd.reset();
        }
        if (error) {
            qCWarning(lcBots).noquote() << "error:" << error->domain;
            Analytics::log(GAEvent::Network_sync_error,
                           QVariantMap{{QStringLiteral("type"), QStringLiteral("add system robot")},
                                       {QStringLiteral("error"), error->domain},
                                       {QStringLiteral("from"), QStringLiteral("robot candidate")}});
            // The card was left and deleteIfNeeded spared the bot for this reply; the add failed,
            // so it is dropped now.
            if (add->leaveWhenDone)
                dropShownBot(add->bot);
            if (card) {
                card->m_processError =
                    QCoreApplication::translate("KSProfilePopverView", "Add failed, please try again.");
                // A card already left keeps the message but does not raise it.
                card->m_showProcessError = !add->leaveWhenDone;
                Q_EMIT card->changed();
            }
            return;
        }
        // Runs whether or not the card still exists: once the service has accepted, the bot is
        // stored even if the user has moved on.
        AIDataChatPeople *stored = storeAddedBot(*add, record);
        if (card) {
            card->m_isFriend = true;
            // The bot is the user's from now on, so leaving the card must no longer delete it.
            card->m_host.needDelete = false;
            // True when the record was made from the snapshot: the card moves from the temporary
            // bot to the stored one and has to follow the new object's changes.
            if (stored && stored != card->m_people) {
                card->m_people = stored;
                connect(stored, &ManagedObject::propertyChanged, card, &KSProfilePopverViewModel::changed);
            }
            Q_EMIT card->changed();
        }
    };
    m_environment.addBot(textOrZero(botId), receiver, finish);
}

void KSProfilePopverViewModel::dismissError()
{
    if (!m_showProcessError)
        return;
    m_showProcessError = false;
    Q_EMIT changed();
}

// Does nothing for a bot the host does not mark as temporary, nor after a successful add, which
// clears needDelete.
void KSProfilePopverViewModel::deleteIfNeeded()
{
    if (!m_host.needDelete)
        return;
    m_peopleDelete = true;
    Q_EMIT changed();
    // A running add decides when its reply comes: success keeps the bot, failure drops it.
    if (m_pendingAdd) {
        m_pendingAdd->leaveWhenDone = true;
        return;
    }
    if (!m_people)
        return;
    AIDataChatPeople *bot = m_people;
    // Tied to the bot and not to the card, which may be gone before the delay has passed.
    m_environment.scheduler->schedule(deleteDelayMs, bot, [bot] { dropShownBot(bot); });
}
