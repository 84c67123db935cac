#pragma once

#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/PersistentStore.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Values/ChatSourceObj.h"
#include "Store/Values/PeopleObj.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QString>

// A returning user's store, made through the store's own code: `scale` × 1,000 conversations of 19
// messages (a question, then its answer, in turn; 19,000 messages at scale 1) with 20 bots, the newest
// conversation of the first bot last. Made once per scale and user id into the build folder and copied
// from there; making the 10× store takes a while. `newestMessages` makes the newest conversation that long
// instead (a long conversation a returning user comes back to).
namespace BenchStore {

constexpr int kConversations = 1000;
constexpr int kMessagesEach = 19;
constexpr int kBots = 20;

inline QString cachedPath(int scale, const QString &userId, int newestMessages = kMessagesEach)
{
    const QString longer =
        newestMessages == kMessagesEach ? QString() : QStringLiteral("-newest%1").arg(newestMessages);
    return QStringLiteral(ORBEL_BENCH_STORE_DIR "/store-%1x-%2%3.sqlite").arg(scale).arg(userId, longer);
}

inline QString answerText(int n)
{
    return QStringLiteral(
               "Here is what I found about item %1.\n\n- **First**, the short part of the answer.\n"
               "- Then a longer explanation with `code` and a [link](https://example.com/%1).\n\n"
               "```js\nconst value = %1;\nconsole.log(value * 2);\n```\n\nAnything else?")
        .arg(n);
}

inline void fill(PersistenceController &store, int scale, const QString &userId,
                 int newestMessages = kMessagesEach)
{
    ManagedObjectContext *context = store.viewContext();
    auto *user = context->insert<AIUser>();
    user->setId(userId);
    user->setDefault(true);
    user->addApiConfigsObject(context->insert<AIApiConfig>());
    QList<AIDataChatPeople *> bots;
    for (int b = 0; b < kBots; ++b) {
        auto *bot = context->insert<AIDataChatPeople>();
        bot->setId(Store::newUuid());
        bot->setName(QStringLiteral("Bot %1").arg(b + 1));
        bot->setAdd(true);
        bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::rolePlayBot));
        bot->setUser(user);
        bots.append(bot);
    }
    context->saveData();
    double time = Store::now() - 3600.0 * 24 * 365;
    const int conversations = kConversations * scale;
    for (int c = 0; c < conversations; ++c) {
        // The first bot's conversation is the newest: the one a returning user comes back to.
        AIDataChatPeople *bot = bots.at((conversations - 1 - c) % kBots);
        AIDataChatSession *session = AIDataContact::createSession(context, bot);
        session->setName(QStringLiteral("Conversation %1").arg(c + 1));
        AIDataChatMessage *question = nullptr;
        const int length = c == conversations - 1 ? newestMessages : kMessagesEach;
        for (int m = 0; m < length; ++m) {
            time += 7;
            auto *message = context->insert<AIDataChatMessage>();
            message->setId(Store::newUuid());
            message->setCreationTime(time);
            message->setIsError(false);
            const bool asked = m % 2 == 0;
            message->setSourceType(
                ChatSourceObj(asked ? ChatSourceObj::SourceType::me : ChatSourceObj::SourceType::other));
            message->setMessage(
                asked ? QStringLiteral("Question %1 of conversation %2: what about it?").arg(m).arg(c)
                      : answerText(c * kMessagesEach + m));
            message->setSession(session);
            if (asked) {
                question = message;
            } else {
                message->setRelatedRecipient(bot);
                message->setAskMessage(question);
            }
        }
        bot->setChatSessionId(session->id());
        bot->setRecentChatTime(time);
        bot->setRecentChatText(QStringLiteral("Anything else?"));
        if (c % 100 == 99 || c == conversations - 1)
            context->saveData();
    }
}

// The bot of the newest conversation in the store at `path`: the chat a returning user last had open.
inline QString newestBotId(const QString &path)
{
    PersistenceController store(path, KestruneModel::model());
    QString error;
    if (!store.load(&error))
        return {};
    const QList<AIDataChatPeople *> bots =
        store.viewContext()->fetch<AIDataChatPeople>({}, {{QStringLiteral("recentChatTime"), false}});
    return bots.isEmpty() ? QString() : bots.first()->id();
}

// A copy of the store of `scale` at `target` (made first when it is not in the build folder yet).
inline bool copyTo(const QString &target, int scale, const QString &userId,
                   int newestMessages = kMessagesEach)
{
    const QString cached = cachedPath(scale, userId, newestMessages);
    if (!QFileInfo::exists(cached)) {
        QDir().mkpath(QFileInfo(cached).path());
        const QString making = cached + QStringLiteral(".making");
        QFile::remove(making);
        {
            PersistenceController store(making, KestruneModel::model());
            QString error;
            if (!store.load(&error))
                return false;
            fill(store, scale, userId, newestMessages);
            QSqlQuery checkpoint(store.store()->connection());
            checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(making + side);
        if (!QFile::rename(making, cached))
            return false;
    }
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    return QFile::copy(cached, target);
}

} // namespace BenchStore
