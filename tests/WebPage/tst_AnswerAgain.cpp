// Answering again and comparing from the transcript's page actions, on the real chat engine and store
// with the fake service: what reaches the service, what is stored and logged, and when nothing happens.
#include "TranscriptFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "App/Links/CommentOnStarLink.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "WebPage/Transcript/ChatTranscript.h"

#include <QTest>

namespace {
// The result is dereferenced directly, so the body needs an actionType that fromBody() accepts;
// for an unknown one there is no message to dereference.
PageMessage action(const QJsonObject &body)
{
    return *PageMessage::fromBody(body);
}
} // namespace

// The engine, store, bots and group live for the whole run, while each test makes its own session
// and messages. Page actions go in through webMessagesBox(), and the results are read from three
// places: the requests the fake received, the stored messages, and the recorded events and counts.
// init() clears the fake, the events, the rating checks and the count, so that one test's traffic
// does not count in the next.
class tst_AnswerAgain : public QObject
{
    Q_OBJECT

    struct RecordingRating : CommentOnStarLink
    {
        // Only notes that the check was asked for, so a test can tell whether the rating prompt
        // would have been considered.
        void checkRatingPrompt(bool alert) override { checks.append(alert); }
        QList<bool> checks;
    };

    TranscriptFixture f;
    RecordingRating m_rating;
    QList<QPair<QString, QVariantMap>> m_events;
    int m_observer = 0;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatPeople *m_coder = nullptr;
    AIDataChatGroup *m_group = nullptr;

    // The transcript is made to appear before it is handed out, so each test sends its actions to
    // one that is already on view.
    std::unique_ptr<ChatTranscript> transcript(AIDataChatSession *session)
    {
        auto made = std::make_unique<ChatTranscript>(session, false, session->chatRecipient());
        made->appear();
        return made;
    }
    QList<QJsonObject> sent() { return f.chat.completionBodies(); }
    // Allows ten seconds for running answers to end, then drains the pending writes. Reading the
    // session's messages before both steps could miss what the engine still has to store.
    void waitIdle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(f.chat.engine->currentSessions().isEmpty(), 10000);
        f.chat.engine->drainWrites();
    }
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &event : m_events)
            names.append(event.first);
        return names;
    }
    // A missing key reads as 0, which is what init() produces by removing it.
    qint64 sentCount() const
    {
        return AppContext::shared()
            .defaults()
            .localStorage()
            .value(CommentOnStarLink::sendMessageCountKey)
            .toLongLong();
    }

private Q_SLOTS:
    // The fixture starts first because the bots and the group are inserted into its store.
    void initTestCase()
    {
        QVERIFY(f.start());
        AppContext::shared().setCommentOnStar(&m_rating);
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                // An event without parameters is kept with an empty map, so comparisons need no
                // special case.
                m_events.append({name, parameters.value_or(QVariantMap())});
            });
        m_writer = f.bot(QStringLiteral("Writer"), PeopleObj::ChatbotType::gpt4Bot);
        m_coder = f.bot(QStringLiteral("Coder"), PeopleObj::ChatbotType::gpt3Bot);
        // The group holds one gpt4Bot and one gpt3Bot. Comparing with "gpt-4" therefore finds a
        // member, while a kind such as "claude2" does not.
        m_group = f.chat.group({m_writer, m_coder});
    }
    // The observer and the rating pointer both refer to members of this object, so they are
    // withdrawn before it is destroyed.
    void cleanupTestCase()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        AppContext::shared().setCommentOnStar(nullptr);
    }
    void init()
    {
        f.chat.fake.reset();
        m_events.clear();
        m_rating.checks.clear();
        // The count is kept in local storage, so without this it would carry over from one data
        // row to the next.
        AppContext::shared().defaults().localStorage().remove(CommentOnStarLink::sendMessageCountKey);
    }

    // With one message no action has an effect, and no answer id is kept.
    void oneMessageDoesNothing()
    {
        AIDataChatSession *session = f.session(m_group);
        AIDataChatMessage *question = f.question(session, QStringLiteral("hello"));
        f.view()->saveData();
        auto view = transcript(session);
        view->webMessagesBox(
            action({{"actionType", "searchOnLine"}, {"data", "web"}, {"id", question->id()}}));
        view->webMessagesBox(
            action({{"actionType", "compareAction"}, {"data", "gpt-4"}, {"id", question->id()}}));
        // Both actions named an existing message, yet no id is kept: the refusal comes before the
        // id is noted.
        QVERIFY(!view->lastOperMsgId);
        // There is nothing to wait for when no request is expected, so a fixed pause gives an
        // unwanted one time to arrive.
        QTest::qWait(100);
        QVERIFY(sent().isEmpty());
        QCOMPARE(sentCount(), 0);
    }

    // What each action sends for a plain question of a group chat.
    void plainQuestion_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QJsonValue>("search");
        // Whether the request has the re_answer_by_mid key; its value is not compared.
        QTest::addColumn<bool>("reAnswer");
        QTest::addColumn<QString>("event"); // "type" of "chat_get_answer_from", empty for none
        QTest::newRow("searchOnLine, nothing given")
            << QJsonObject{{"actionType", "searchOnLine"}} << "gpt-3.5" << QJsonValue(false) << false << "";
        // This action takes the search choice from isSearch, whereas compareAction takes it from
        // data.
        QTest::newRow("searchOnLine search")
            << QJsonObject{{"actionType", "searchOnLine"}, {"isSearch", "search"}} << "gpt-3.5"
            << QJsonValue(true) << false << "";
        // The only row that is flagged as answering again: the same question goes out with no
        // search and no other kind of bot.
        QTest::newRow("compare none") << QJsonObject{{"actionType", "compareAction"}, {"data", "none"}}
                                      << "gpt-3.5" << QJsonValue(false) << true << "none";
        // The page's word is "search" but the logged type is "web".
        QTest::newRow("compare search") << QJsonObject{{"actionType", "compareAction"}, {"data", "search"}}
                                        << "gpt-3.5" << QJsonValue(true) << false << "web";
        // The member of kind gpt4Bot was made by TranscriptFixture::bot() with the text gpt-3.5,
        // so the expected model stays gpt-3.5 although the page asked for gpt-4.
        QTest::newRow("compare gpt-4") << QJsonObject{{"actionType", "compareAction"}, {"data", "gpt-4"}}
                                       << "gpt-3.5" << QJsonValue(false) << false << "gpt-4";
    }
    void plainQuestion()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QString, model);
        QFETCH(QJsonValue, search);
        QFETCH(bool, reAnswer);
        QFETCH(QString, event);
        AIDataChatSession *session = f.session(m_group);
        // Mentions of group members are cut out and the rest is trimmed, so this text is expected
        // to reach the service as "please help".
        AIDataChatMessage *question = f.question(session, QStringLiteral("@Writer please help @Coder"));
        question->setMessageId(QStringLiteral("q-service-id"));
        AIDataChatMessage *answer = f.answer(session, QStringLiteral("Sure."), m_coder);
        // The explicit link names the question to send again, so the newest-message rule in
        // quotedQuestionIsSentAgain() does not come into play.
        answer->setAskMessage(question);
        f.view()->saveData();
        auto view = transcript(session);
        // The id is added here because the fixture's counter gives every row's messages new ids.
        body.insert(QStringLiteral("id"), answer->id());
        view->webMessagesBox(action(body));
        // Checked without waiting: the id is noted during the call itself, before any request goes
        // out.
        QCOMPARE(view->lastOperMsgId, std::optional(answer->id()));
        QTRY_COMPARE(sent().size(), 1);
        const QJsonObject request = sent().first();
        QCOMPARE(request.value("prompt").toString(), QStringLiteral("please help"));
        QCOMPARE(request.value("model").toString(), model);
        // A request without a search key counts as false, so leaving the key out and sending false
        // both pass.
        QCOMPARE(request.value("search").toBool(false), search.toBool());
        QCOMPARE(request.contains("re_answer_by_mid"), reAnswer);
        QCOMPARE(eventNames(),
                 event.isEmpty() ? QStringList() : QStringList{QStringLiteral("chat_get_answer_from")});
        if (!event.isEmpty())
            QCOMPARE(m_events.first().second, (QVariantMap{{QStringLiteral("type"), event}}));
        waitIdle();
        // No question is stored again; only comparing counts for the rating prompt.
        const QList<AIDataChatMessage *> messages = session->messages();
        QCOMPARE(std::count_if(messages.cbegin(), messages.cend(),
                               [](const AIDataChatMessage *m) {
                                   return m->sourceType()->source() == ChatSourceObj::SourceType::me;
                               }),
                 1);
        // Of the three compare rows only gpt-4 raises the count; none and search leave it at 0.
        QCOMPARE(sentCount(), event == QLatin1String("gpt-4") ? 1 : 0);
    }

    // Comparing with a kind of bot the group does not have sends and logs nothing.
    void compareWithAMissingKind()
    {
        // The session has two messages, so the refusal comes from the missing kind and not from
        // the rule for a single message.
        AIDataChatSession *session = f.session(m_group);
        f.question(session, QStringLiteral("hello"));
        AIDataChatMessage *answer = f.answer(session, QStringLiteral("Hi."), m_writer);
        f.view()->saveData();
        auto view = transcript(session);
        view->webMessagesBox(
            action({{"actionType", "compareAction"}, {"data", "claude2"}, {"id", answer->id()}}));
        view->webMessagesBox(
            action({{"actionType", "compareAction"}, {"data", "other"}, {"id", answer->id()}}));
        QTest::qWait(100);
        QVERIFY(sent().isEmpty());
        QVERIFY(eventNames().isEmpty());
    }

    // A question that quoted a text is sent again as a new request with its quote (the engine answers the
    // stored question, storing none again); an answer without its own question link takes the newest
    // message of the user's own.
    void quotedQuestionIsSentAgain()
    {
        // A chat with one bot. The stored order is question, answer, question, and the action
        // names the answer in the middle.
        AIDataChatSession *session = f.session(m_writer);
        f.question(session, QStringLiteral("first"));
        AIDataChatMessage *answer = f.answer(session, QStringLiteral("One."), m_writer);
        AIDataChatMessage *later = f.question(session, QStringLiteral("Explain this"));
        // The quote decides the route: it is joined to the text with a colon and a line break,
        // giving "Explain this:" followed by the formula.
        later->setQuoteText(QStringLiteral("E = mc²"));
        // A draft quote waiting on the bot. Sending clears it, and it must not find its way into
        // the prompt, which carries the stored question's own quote.
        m_writer->setValue(QStringLiteral("recentChatQuoteText"), QStringLiteral("draft quote"));
        f.view()->saveData();
        auto view = transcript(session);
        view->webMessagesBox(
            action({{"actionType", "compareAction"}, {"data", "none"}, {"id", answer->id()}}));
        QTRY_COMPARE(sent().size(), 1);
        // Sent as a message of its own: the text with its quote, not flagged as an answer again.
        QCOMPARE(sent().first().value("prompt").toString(), QStringLiteral("Explain this:\nE = mc²"));
        // Same action data as the "compare none" row of plainQuestion(), where the flag is
        // present; the quote makes the difference.
        QVERIFY(!sent().first().contains("re_answer_by_mid"));
        QVERIFY(m_writer->value(QStringLiteral("recentChatQuoteText")).isNull());
        waitIdle();
        const QList<AIDataChatMessage *> messages = session->messages();
        // Exactly one such message means that only the original is stored; a second copy with the
        // same quote would make it two.
        QCOMPARE(std::count_if(messages.cbegin(), messages.cend(),
                               [](const AIDataChatMessage *m) {
                                   return m->sourceType()->source() == ChatSourceObj::SourceType::me &&
                                          m->quoteText() == QStringLiteral("E = mc²");
                               }),
                 1);
        // Neither the count nor the rating check moves, although a request was sent.
        QCOMPARE(sentCount(), 0);
        QVERIFY(m_rating.checks.isEmpty());
    }
};

QTEST_MAIN(tst_AnswerAgain)
#include "tst_AnswerAgain.moc"
