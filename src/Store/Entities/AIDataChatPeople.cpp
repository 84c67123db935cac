/*
 * Describes the bot entity, builds bots from JSON records, works out which model and built-in
 * number a bot has, and makes the queries for synchronisation. createDefaultRobots() turns a
 * record into a bot in the context; the record's ID becomes localId, from which builtInModel()
 * picks the model and which systemRobotId() later reads back. The query functions share
 * activeBotsOf() for the user and removed conditions, and those that take caller-supplied keys go
 * through matching(), which rejects unknown ones.
 */
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/LooseJson.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QHash>
#include <QRegularExpression>

#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatModel.h"

EntityDescription AIDataChatPeople::description()
{
    // Names AIDataContact as parent, which is where attributes used below but not in this entity's
    // own list, such as name and id, come from. The category and inGroups links are many-to-many:
    // each entry gives the target, a linking table with its two ends, and people as the inverse on
    // the target.
    return {entityName(),
            QStringLiteral("AIDataContact"),
            attributeTable(),
            {{QStringLiteral("serviceModel"), QStringLiteral("AIDataChatModel")}},
            {{QStringLiteral("messages"), QStringLiteral("AIDataChatMessage"),
              QStringLiteral("relatedRecipient"), DeleteRule::Nullify}},
            {{QStringLiteral("category"), QStringLiteral("AIDataChatCategory"),
              QStringLiteral("AIDataChatCategoryPeople"), QStringLiteral("chatPeople"),
              QStringLiteral("category"), QStringLiteral("people")},
             {QStringLiteral("inGroups"), QStringLiteral("AIDataChatGroup"),
              QStringLiteral("AIDataChatGroupPeople"), QStringLiteral("chatPeople"),
              QStringLiteral("chatGroup"), QStringLiteral("people")}},
            [] { return new AIDataChatPeople; }};
}

AIDataChatModel *AIDataChatPeople::serviceModel() const
{
    return relatedAs<AIDataChatModel>(QStringLiteral("serviceModel"));
}

void AIDataChatPeople::setServiceModel(const AIDataChatModel *value)
{
    setRelated(QStringLiteral("serviceModel"), value);
}

QList<AIDataChatMessage *> AIDataChatPeople::messages() const
{
    return relatedSetAs<AIDataChatMessage>(QStringLiteral("messages"));
}

void AIDataChatPeople::addMessagesObject(AIDataChatMessage *value)
{
    addRelated(QStringLiteral("messages"), value);
}

void AIDataChatPeople::removeMessagesObject(AIDataChatMessage *value)
{
    removeRelated(QStringLiteral("messages"), value);
}

QList<AIDataChatCategory *> AIDataChatPeople::category() const
{
    return relatedSetAs<AIDataChatCategory>(QStringLiteral("category"));
}

void AIDataChatPeople::addCategoryObject(AIDataChatCategory *value)
{
    addRelated(QStringLiteral("category"), value);
}

void AIDataChatPeople::removeCategoryObject(AIDataChatCategory *value)
{
    removeRelated(QStringLiteral("category"), value);
}

QList<AIDataChatGroup *> AIDataChatPeople::inGroups() const
{
    return relatedSetAs<AIDataChatGroup>(QStringLiteral("inGroups"));
}

void AIDataChatPeople::addInGroupsObject(AIDataChatGroup *value)
{
    addRelated(QStringLiteral("inGroups"), value);
}

void AIDataChatPeople::removeInGroupsObject(AIDataChatGroup *value)
{
    removeRelated(QStringLiteral("inGroups"), value);
}

QString AIDataChatPeople::modelName() const
{
    // Read as a QVariant, so that a missing model can be told from stored text before it is
    // converted.
    const QVariant stored = value(QStringLiteral("chatModel"));
    if (stored.isNull() || stored.toString() == AIDataChatPeople::legacyGpt3Name)
        return AIDataChatPeople::gpt35ModelName;
    if (stored.toString() == AIDataChatPeople::legacyGpt4Name)
        return AIDataChatPeople::gpt4ModelName;
    // Other text passes through unchanged: "GPT-4.0" has become "gpt-4" above, while "claude2" is
    // returned as it is.
    return stored.toString();
}

namespace {
// Parses a whole decimal number, giving none for empty, non-numeric or overflowing text. "1001"
// gives 1001 and "gp10000" gives none.
std::optional<qint64> wholeNumber(const QString &text)
{
    // The pattern is checked first because toLongLong() alone would also accept surrounding
    // spaces.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // A digit string beyond the range of qint64 passes the pattern but fails the conversion, so ok
    // still decides.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}
} // namespace

// Returns the stored text, not the parsed number. With localId "1003" the result is "1003"; with
// localId "0" and id "42" the first test fails and the result is "42".
std::optional<QString> AIDataChatPeople::systemRobotId() const
{
    if (const auto number = wholeNumber(localId()); number && *number >= 1)
        return localId();
    // The upper bound applies to id alone, while localId takes a positive number of any size that
    // fits.
    if (const auto number = wholeNumber(id()); number && *number >= 1 && *number <= 9999)
        return id();
    return std::nullopt;
}

// Follows the same two tests in the same order as systemRobotId(), so the two have to be changed
// together. Zero can mean "none" because both tests require at least 1.
qint64 AIDataChatPeople::systemRobotNumber() const
{
    if (const auto number = wholeNumber(localId()); number && *number >= 1)
        return *number;
    if (const auto number = wholeNumber(id()); number && *number >= 1 && *number <= 9999)
        return *number;
    return 0;
}

QString AIDataChatPeople::contentDigest() const
{
    // The order of the parts is part of the result: changing it would make digests already stored
    // in abstract differ for unchanged bots.
    QString text = name() + signature() + prompt();
    // A bot without an avatar adds nothing to the text.
    if (const auto picture = avatar())
        text += picture->textForm();
    return Store::md5(text);
}

QJsonObject AIDataChatPeople::builtInGpt35Record()
{
    // Uses the keys that createDefaultRobots() reads. ID has to come out as the text "1005" there,
    // since that is what builtInModel() looks up to give the bot gpt-3.5 and mark it as saved and
    // not deletable.
    return {{QStringLiteral("ID"), 1005},
            {QStringLiteral("Name"), QStringLiteral("GPT-3.5")},
            {QStringLiteral("Prompt"), QString()},
            {QStringLiteral("Gender"), 0},
            {QStringLiteral("Category"), QStringLiteral("Communication")},
            {QStringLiteral("Avatar"), QStringLiteral("logo_98_88")},
            {QStringLiteral("Signature"), QStringLiteral("Very fast, very suitable for most daily tasks.")},
            {QStringLiteral("Source"), 0},
            {QStringLiteral("PeopleType"),
             QJsonObject{{QStringLiteral("PeopleType"), 1}, {QStringLiteral("ChatbotType"), 7}}},
            {QStringLiteral("Add"), QStringLiteral("true")},
            {QStringLiteral("Like"), QStringLiteral("false")},
            {QStringLiteral("FirstCommand"), QStringLiteral("Can you explain why the sky is blue?")},
            {QStringLiteral("Greeting"),
             QStringLiteral(
                 "Hello, I can help you understand text, create content, conduct research, translate, etc. "
                 "quickly and efficiently. How can I serve you today?")}};
}

AIDataChatPeople *AIDataChatPeople::createDefaultRobots(ManagedObjectContext *context,
                                                        const QJsonValue &record)
{
    // A value that is not an object gives an empty one, so the fields below read as undefined and
    // a bot is still made.
    const QJsonObject fields = record.toObject();
    auto field = [&fields](const char *key) { return fields.value(QLatin1String(key)); };
    const QList<AIDataChatCategory *> categories =
        AIDataChatCategory::findOrCreate(context, LooseJson::localizedText(field("Category")));
    auto *bot = context->insert<AIDataChatPeople>();
    // localId carries the record's number and id is newly generated, so two bots made from the
    // same record share localId but not id.
    bot->setLocalId(LooseJson::text(field("ID")));
    bot->setId(Store::newUuid());
    bot->setName(LooseJson::localizedText(field("Name")));
    bot->setLatinIndexedName(Store::latinIndexedName(bot->name()));
    // 0 maps to none and 2 to women; every other number, such as 1, maps to men.
    const qint64 gender = LooseJson::integer(field("Gender"));
    bot->setGender(GenderObj(gender == 0
                                 ? GenderObj::Gender::none
                                 : (gender == 2 ? GenderObj::Gender::women : GenderObj::Gender::men)));
    bot->setSignature(LooseJson::localizedText(field("Signature")));
    bot->setPrompt(LooseJson::localizedText(field("Prompt")));
    bot->setCareer(LooseJson::text(field("Career")));
    bot->setAvatar(AvatarObj::name(LooseJson::text(field("Avatar"))));
    // The key occurs twice: the outer PeopleType is an object whose inner PeopleType is the
    // number. The built-in record passes 1 and 7 to fromRaw().
    const QJsonObject peopleType = field("PeopleType").toObject();
    bot->setPeopleType(
        PeopleObj::fromRaw(LooseJson::integer(peopleType.value(QStringLiteral("PeopleType"))),
                           LooseJson::optionalInteger(peopleType.value(QStringLiteral("ChatbotType")))));
    // Only 1 marks a bot as added by the user; other numbers count as system.
    bot->setSource(SourceObj(LooseJson::integer(field("Source")) == 1 ? SourceObj::Source::customAdd
                                                                      : SourceObj::Source::system));
    bot->setAdd(LooseJson::boolean(field("Add")));
    bot->setLike(LooseJson::boolean(field("Like")));
    bot->setFirstCommand(LooseJson::localizedText(field("FirstCommand")));
    bot->setGreeting(LooseJson::localizedText(field("Greeting")));
    bot->setCreationTime(Store::now());
    bot->setModifyTime(0);
    bot->setLanguage(StoreEnvironment::shared().languageCode());
    // Copies the modifyTime just set, so a new bot starts with 0 and not with its creation time.
    bot->setRecentChatTime(bot->modifyTime());
    for (AIDataChatCategory *category : categories)
        bot->addCategoryObject(category);
    // Has to follow the setters for name, signature, prompt and avatar, because contentDigest()
    // reads them from the bot.
    bot->setAbstract(bot->contentDigest());
    if (bot->peopleType()->chatbotType() == PeopleObj::ChatbotType::chatAIBot)
        bot->setTop(true);
    // localId "1002" gives claude-instant and the saved, non-deletable state. An ID outside the
    // table, such as "1000", gets gpt-3.5 and leaves both flags untouched.
    const std::optional<QString> model = builtInModel(bot->localId());
    bot->setChatModel(model.value_or(AIDataChatPeople::gpt35ModelName));
    if (model) {
        bot->setSaved(true);
        bot->setCanbeDeleted(false);
    }
    // Neither the user nor a save is handled here. The queries below filter on user, so the caller
    // has to set it before they can find the bot.
    return bot;
}

std::optional<QString> AIDataChatPeople::builtInModel(const QString &localId)
{
    // Built once, on the first call. Keys are compared as text, so "01001" would not match "1001".
    static const QHash<QString, QString> models = {{QStringLiteral("1001"), gpt4ModelName},
                                                   {QStringLiteral("1002"), claudeInstantModelName},
                                                   {QStringLiteral("1003"), claude2ModelName},
                                                   {QStringLiteral("1004"), bardModelName},
                                                   {QStringLiteral("1005"), gpt35ModelName}};
    const auto found = models.constFind(localId);
    return found == models.cend() ? std::nullopt : std::optional<QString>(*found);
}

namespace {
// The shared condition of the queries below: the bot belongs to the user and is not marked
// removed.
Predicate activeBotsOf(const AIUser *user)
{
    return Predicate::eq(QStringLiteral("user"), user) && Predicate::ne(QStringLiteral("removed"), true);
}

// Only text attributes of the entity may be named by callers.
bool acceptableKeys(const QStringList &keys)
{
    // Both tables are searched because a bot also has the attributes of AIDataContact. "botId" is
    // accepted, while "like" is refused because it is a bool.
    const auto entity = AIDataChatPeople::description();
    const auto parent = AIDataContact::description();
    for (const QString &key : keys) {
        bool known = false;
        for (const QList<Attribute> &attributes : {entity.attributes, parent.attributes}) {
            for (const Attribute &attribute : attributes)
                known = known || (attribute.name == key && attribute.type == AttributeType::Text);
        }
        if (!known)
            return false;
    }
    // An empty list is refused as well, which matching() relies on when it takes keys.first().
    return !keys.isEmpty();
}

// Builds a request for bots that meet base and hold one of the values in at least one of the keys.
// Keys name and botId with values a and b give: base and (name in (a, b) or botId in (a, b)),
// sorted by name, then botId. A missing user, no values or a bad key gives none.
std::optional<FetchRequest> matching(const AIUser *user, Predicate base, const QStringList &keys,
                                     const QStringList &values)
{
    if (!user || values.isEmpty() || !acceptableKeys(keys))
        return std::nullopt;
    // Starts from the first key, since the loop can only widen an existing predicate; sort grows
    // alongside in the same order.
    Predicate anyKey = Predicate::in(keys.first(), values);
    QList<SortDescriptor> sort{{keys.first(), true}};
    for (qsizetype i = 1; i < keys.size(); ++i) {
        anyKey = anyKey || Predicate::in(keys.at(i), values);
        sort.append({keys.at(i), true});
    }
    return FetchRequest{AIDataChatPeople::entityName(), base && anyKey, sort, 0};
}
} // namespace

std::optional<FetchRequest> AIDataChatPeople::fetchRequestSavedExcluding(const AIUser *user,
                                                                         const QStringList &botIds)
{
    if (!user)
        return std::nullopt;
    // Leaves out bots whose botId is in the list, for example those the caller has already
    // handled.
    return FetchRequest{entityName(),
                        activeBotsOf(user) && Predicate::eq(QStringLiteral("saved"), true) &&
                            Predicate::notIn(QStringLiteral("botId"), botIds),
                        {},
                        0};
}

std::optional<FetchRequest> AIDataChatPeople::fetchRequestUnsaved(const AIUser *user)
{
    if (!user)
        return std::nullopt;
    // The opposite saved condition to the query above, with no list of ids to exclude.
    return FetchRequest{
        entityName(), activeBotsOf(user) && Predicate::ne(QStringLiteral("saved"), true), {}, 0};
}

std::optional<FetchRequest> AIDataChatPeople::fetchRequestUnsyncedMatching(const AIUser *user,
                                                                           const QStringList &keys,
                                                                           const QStringList &values)
{
    // The empty QVariant asks for bots that have no botId yet. The base predicate is built before
    // matching() checks the user, and is dropped there when the user is null.
    return matching(user, activeBotsOf(user) && Predicate::eq(QStringLiteral("botId"), QVariant()), keys,
                    values);
}

std::optional<FetchRequest>
AIDataChatPeople::fetchRequestMatching(const AIUser *user, const QStringList &keys, const QStringList &values)
{
    // The same search without the botId condition, so bots that already have one are found too.
    return matching(user, activeBotsOf(user), keys, values);
}
