/*
 * Gives transcript tests a running chat engine with its store, plus helpers that insert bots,
 * sessions and messages into that store. A test calls start() first, then builds its data through
 * the helpers, which write through view(). Unless recording is turned off, bridge calls collect in
 * one list in the order they were made, and the lookup helpers filter that list by call name.
 */
#pragma once

#include "App/AppContext.h"
#include "Store/Values/AvatarObj.h"
#include "Store/Values/ChatSourceObj.h"
#include "Store/Values/PeopleObj.h"
#include "ChatEngineFixture.h"
#include "WebPage/Transcript/ChatBridgeCall.h"
#include "WebPage/Transcript/ChatWebModel.h"

#include <QElapsedTimer>

// The chat engine on a store file with the fake service (ChatEngineFixture), made the app's engine, and
// (unless the pages are real) every page call recorded instead of reaching a web page.
class TranscriptFixture
{
public:
    struct Call
    {
        bool isOrbel;
        ChatBridgeCall call;
        // Milliseconds on the clock that start() sets running, so the spacing of two calls can be
        // compared.
        qint64 atMs;
    };

    // Returns false before touching AppContext when the engine does not start. With recordCalls
    // false the bridge writer is left as it was.
    bool start(bool recordCalls = true)
    {
        if (!chat.start())
            return false;
        AppContext::shared().setChatActions(chat.actions.get());
        AppContext::shared().loginState.send(AppLoginState::deviceLogin);
        clock.start();
        if (recordCalls)
            ChatWebModel::setBridgeWriter([this](bool isOrbel, const ChatBridgeCall &call) {
                // The writer captures this fixture, so a call made through it needs the fixture
                // alive.
                calls.append({isOrbel, call, clock.elapsed()});
            });
        return true;
    }

    ManagedObjectContext *view() const { return chat.view(); }

    QList<Call> named(ChatBridgeCall::Name name) const
    {
        QList<Call> found;
        for (const Call &call : calls) {
            if (call.call.name() == name)
                found.append(call);
        }
        return found;
    }
    // A call that was never made and a call with an empty payload both give an empty object; use
    // named() to tell them apart.
    QJsonObject lastPayload(ChatBridgeCall::Name name) const
    {
        const QList<Call> found = named(name);
        return found.isEmpty() ? QJsonObject() : found.last().call.payload();
    }
    QStringList names() const
    {
        QStringList result;
        for (const Call &call : calls)
            result.append(ChatBridgeCall::nameText(call.call.name()));
        return result;
    }

    AIDataChatPeople *bot(const QString &name, PeopleObj::ChatbotType type = PeopleObj::ChatbotType::gpt3Bot)
    {
        // The same text is passed for every bot and only the kind varies, so a gpt4Bot made here
        // is not a bot with another model text.
        AIDataChatPeople *made = chat.bot(QStringLiteral("gpt-3.5"));
        made->setName(name);
        made->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, type));
        made->setAvatar(AvatarObj::name(QStringLiteral("avatar_") + name));
        return made;
    }

    AIDataChatSession *session(AIDataContact *partner)
    {
        AIDataChatSession *made = AIDataContact::createSession(view(), partner);
        // Saved at once, unlike message(), where the caller saves after setting further fields.
        view()->saveData();
        return made;
    }

    AIDataChatMessage *message(AIDataChatSession *session, ChatSourceObj::SourceType source,
                               const QString &text, const QString &status = QStringLiteral("receiveComplete"),
                               AIDataChatPeople *answerer = nullptr)
    {
        auto *made = view()->insert<AIDataChatMessage>();
        // The counter rises before use and also feeds the creation time: the first message is m1
        // at 1700000001, the second m2 at 1700000002. Ids stay unique across sessions, and later
        // messages are newer.
        made->setId(QStringLiteral("m%1").arg(++m_messages));
        made->setSourceType(ChatSourceObj(source));
        made->setMessage(text);
        made->setChatStatus(status);
        made->setCreationTime(1700000000 + m_messages);
        made->setSession(session);
        if (answerer)
            made->setRelatedRecipient(answerer);
        return made;
    }
    AIDataChatMessage *question(AIDataChatSession *session, const QString &text)
    {
        return message(session, ChatSourceObj::SourceType::me, text);
    }
    AIDataChatMessage *answer(AIDataChatSession *session, const QString &text, AIDataChatPeople *answerer,
                              const QString &status = QStringLiteral("receiveComplete"))
    {
        return message(session, ChatSourceObj::SourceType::other, text, status, answerer);
    }

    ChatEngineFixture chat;
    QList<Call> calls;
    QElapsedTimer clock;

private:
    int m_messages = 0;
};
