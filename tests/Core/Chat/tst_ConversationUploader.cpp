/*
 * Runs ConversationUploader against the fixture's fake service and checks what a reply writes into
 * the stored session and its messages. Each case starts from a reset fake, a new uploader and a
 * session whose conversation id is "before", so a changed id shows that a reply was applied.
 * Retries go through a scheduler that notes the requested delay and runs the work from the event
 * loop without waiting for it. Replies arrive asynchronously, so scenarios are added to the fake
 * before the upload and results are awaited with a timeout.
 */
#include "ChatEngineFixture.h"

#include "Core/Chat/ConversationUploader.h"

#include <QTest>
#include <QTimer>

namespace {
// An upper limit, not a pause: the QTRY macros return as soon as their condition holds.
constexpr int kWaitMs = 10000;
const QString kPath = QStringLiteral("/v1/conversation/upload");

AINetwork::ConversationUpload::RequestModal requestFor(const QStringList &clientIds)
{
    AINetwork::ConversationUpload::RequestModal request;
    for (const QString &id : clientIds)
        request.messages.append({id, QStringLiteral("text of ") + id, QStringLiteral("user")});
    request.share = false;
    return request;
}
} // namespace

class tst_ConversationUploader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_chat.start()); }

    void init()
    {
        m_chat.fake.reset();
        m_uploader = std::make_unique<ConversationUploader>(m_chat.view());
        m_delays.clear();
        // Five retries of 2000 ms would use up the whole 10000 ms of kWaitMs, so the delay is only
        // recorded. The zero timer still runs the work after the current call has returned, as a
        // real delay would.
        m_uploader->setScheduler([this](int delayMs, std::function<void()> work) {
            m_delays.append(delayMs);
            QTimer::singleShot(0, std::move(work));
        });
        m_session = m_chat.session(m_chat.bot(QStringLiteral("gpt-4")));
        m_session->setMyAipCid(QStringLiteral("before"));
    }

    // Qt Test doesn't run this as a case although it stands among the slots, because it takes
    // parameters.
    AIDataChatMessage *message(const QString &messageId, double creationTime)
    {
        auto *message = m_chat.view()->insert<AIDataChatMessage>();
        message->setMessageId(messageId);
        message->setCreationTime(creationTime);
        m_session->addMessagesObject(message);
        return message;
    }

    void matchedMessagesTakeTheServiceIds()
    {
        AIDataChatMessage *question = message(QStringLiteral("q-1"), 1);
        AIDataChatMessage *answer = message(QStringLiteral("a-1"), 2);
        AIDataChatMessage *twin = message(QStringLiteral("q-1"), 3);
        // Saved before the upload, so that hasChanges() below speaks only of what the uploader
        // wrote.
        m_chat.view()->saveData();
        auto counter = std::make_shared<int>(0);
        m_uploader->conversationUpload(
            requestFor({QStringLiteral("q-1"), QStringLiteral("a-1"), QStringLiteral("none")}),
            m_session->objectID(), counter);
        // Only the conversation id is awaited. The message ids are compared straight after it, so
        // the uploader must have written them by the time the new conversation id can be seen.
        QTRY_COMPARE_WITH_TIMEOUT(m_session->myAipCid(), QStringLiteral("up-1-cid"), kWaitMs);
        QCOMPARE(question->messageId(), QStringLiteral("up-1-msg-1"));
        QCOMPARE(answer->messageId(), QStringLiteral("up-1-msg-2"));
        // Of two stored messages with one id, only the first (the older) is updated.
        QCOMPARE(twin->messageId(), QStringLiteral("q-1"));
        QVERIFY(!m_chat.view()->hasChanges());
        // The counter counts failed attempts, so a first reply that is accepted leaves it at 0.
        QCOMPARE(*counter, 0);

        // The body: the common fields, the messages, share false, no cid or title.
        const QJsonObject body =
            QJsonDocument::fromJson(
                m_chat.fake.requestsTo(kPath).first().value(QLatin1String("body")).toString().toUtf8())
                .object();
        // This also proves that the key is sent: a missing key would read as undefined, which is
        // not equal to false.
        QCOMPARE(body.value(QLatin1String("share")), QJsonValue(false));
        QVERIFY(!body.contains(QLatin1String("cid")) && !body.contains(QLatin1String("title")));
        // The id "none" has no stored message but is sent all the same.
        QCOMPARE(body.value(QLatin1String("messages")).toArray().size(), 3);
    }

    void unmatchedIdsChangeOnlyTheConversation()
    {
        AIDataChatMessage *question = message(QStringLiteral("q-1"), 1);
        m_chat.view()->saveData();
        m_uploader->conversationUpload(requestFor({QStringLiteral("other")}), m_session->objectID(),
                                       std::make_shared<int>(0));
        QTRY_COMPARE_WITH_TIMEOUT(m_session->myAipCid(), QStringLiteral("up-1-cid"), kWaitMs);
        QCOMPARE(question->messageId(), QStringLiteral("q-1"));
    }

    void aDeletedSessionIsLeftAlone()
    {
        // The reply is held back for 300 ms so that the session is deleted and saved before it
        // arrives.
        m_chat.fake.addScenario({{QStringLiteral("path"), kPath}, {QStringLiteral("delay_ms"), 300}});
        m_chat.view()->saveData();
        m_uploader->conversationUpload(requestFor({QStringLiteral("q-1")}), m_session->objectID(),
                                       std::make_shared<int>(0));
        m_chat.view()->deleteObject(m_session);
        m_chat.view()->saveData();
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.fake.requestsTo(kPath).size(), 1, kWaitMs);
        // Longer than the 300 ms delay, so the reply has had time to come in before the view is
        // checked for unsaved changes.
        QTest::qWait(500);
        QVERIFY(!m_chat.view()->hasChanges());
    }

    void failuresAreRetriedFiveTimes()
    {
        m_chat.fake.addScenario({{QStringLiteral("path"), kPath},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("down")}});
        auto counter = std::make_shared<int>(0);
        m_uploader->conversationUpload(requestFor({QStringLiteral("q-1")}), m_session->objectID(), counter);
        // One first attempt and five retries make six failures, with a delay asked for before each
        // retry: six requests but five entries in m_delays.
        QTRY_COMPARE_WITH_TIMEOUT(*counter, 6, kWaitMs);
        // Gives a seventh request time to show up before the requests are counted.
        QTest::qWait(200);
        QCOMPARE(m_chat.fake.requestsTo(kPath).size(), 6);
        // With parentheses this is a list of five entries of 2000. Braces would make it the two
        // entries 5 and 2000.
        QCOMPARE(m_delays, QList<int>(5, 2000));
        QCOMPARE(m_session->myAipCid(), QStringLiteral("before"));
    }

    void aReplyWithoutShareKeyIsRetried()
    {
        // The scenario holds for one request only: its data has a cid and messages but no share
        // key. The second request gets the fake's usual reply, so the session ends with "up-1-cid"
        // and never keeps "c".
        m_chat.fake.addScenario(
            {{QStringLiteral("path"), kPath},
             {QStringLiteral("times"), 1},
             {QStringLiteral("code"), 0},
             {QStringLiteral("data"), QJsonObject{{QStringLiteral("cid"), QStringLiteral("c")},
                                                  {QStringLiteral("messages"), QJsonArray()}}}});
        auto counter = std::make_shared<int>(0);
        m_uploader->conversationUpload(requestFor({QStringLiteral("q-1")}), m_session->objectID(), counter);
        QTRY_COMPARE_WITH_TIMEOUT(m_session->myAipCid(), QStringLiteral("up-1-cid"), kWaitMs);
        QCOMPARE(*counter, 1);
        QCOMPARE(m_chat.fake.requestsTo(kPath).size(), 2);
    }

private:
    ChatEngineFixture m_chat;
    // Declared after the fixture and so destroyed before it, while the view it was given still
    // exists.
    std::unique_ptr<ConversationUploader> m_uploader;
    AIDataChatSession *m_session = nullptr;
    QList<int> m_delays;
};

QTEST_GUILESS_MAIN(tst_ConversationUploader)
#include "tst_ConversationUploader.moc"
