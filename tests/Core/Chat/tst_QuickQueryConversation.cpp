/*
 * Checks how the engine stores a quick query exchange, a question with its answer and service ids,
 * in the default group, and when it uploads the result. The fake service, the store and the user
 * are set up once and shared, while each case gets its own group under the local id the engine
 * looks for. A case calls saveQuickQueryConversation, reads the session that took the two messages
 * and picks them apart by sender. What is stored can be checked as soon as the call returns, but
 * ids that come from an upload have to be awaited.
 */
#include "ChatEngineFixture.h"

#include "Foundation/Settings/SettingsStore.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QTest>

namespace {
constexpr int kWaitMs = 10000;
const QString kUpload = QStringLiteral("/v1/conversation/upload");

// Returns the first message whose sender is, or is not, the user. A message without a source
// counts as not mine, and the result is null when nothing fits.
AIDataChatMessage *byMe(AIDataChatSession *session, bool me)
{
    for (AIDataChatMessage *message : session->messages()) {
        const bool mine =
            message->sourceType() && message->sourceType()->source() == ChatSourceObj::SourceType::me;
        if (mine == me)
            return message;
    }
    return nullptr;
}
} // namespace

class tst_QuickQueryConversation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_chat.start());
        auto *user = m_chat.view()->insert<AIUser>();
        user->setId(QStringLiteral("user-1"));
        user->setDefault(true);
        // The user is saved before the store starts, and currentUser() is read only after that.
        // Every case hangs its group on this user, so the run can't go on without one.
        QVERIFY(m_chat.view()->saveData());
        m_chat.store->start();
        m_user = m_chat.store->currentUser();
        QVERIFY(m_user);
    }

    void init()
    {
        m_chat.fake.reset();
        // Settings outlive a case. Without this the "fr" row of translateLanguage would still be
        // in force for the rows after it.
        m_chat.defaults->localStorage().remove(QStringLiteral("QuickQuery.translateLanguageCode"));
        // Each case gets a default group of its own; the earlier ones step aside.
        for (AIDataChatGroup *earlier : m_user->chatGroups())
            earlier->setLocalId(QStringLiteral("earlier"));
        m_bot = m_chat.bot(QStringLiteral("gpt-4"));
        m_group = m_chat.group({m_bot});
        // The engine finds the default group by this id: withoutTheDefaultGroupNothingIsWritten
        // changes it and nothing is saved.
        m_group->setLocalId(QStringLiteral("gp10000"));
        m_group->setUser(m_user);
        m_chat.view()->saveData();
    }

    // The modify time decides which session is the newest, and one blank message is enough to make
    // a session count as busy.
    AIDataChatSession *session(double modifyTime, bool withMessage)
    {
        AIDataChatSession *session = AIDataContact::createSession(m_chat.view(), m_group);
        session->setModifyTime(modifyTime);
        if (withMessage)
            session->addMessagesObject(m_chat.view()->insert<AIDataChatMessage>());
        m_chat.view()->saveData();
        return session;
    }

    // A complete exchange by default: conversation id, question id and answer id are all present,
    // so no upload is needed. Passing std::nullopt leaves out the answer id. Its return type keeps
    // Qt Test from running this as a case.
    QuickQueryConversation::Exchange
    exchange(const std::optional<QString> &answerId = QStringLiteral("a-svc"))
    {
        return {QStringLiteral("What is 2+2?"),
                QStringLiteral("Four."),
                QStringLiteral("cid-svc"),
                QStringLiteral("q-svc"),
                answerId,
                nullptr,
                false};
    }

    void anEmptyNewestSessionTakesTheExchange()
    {
        // The times 1 and 2 make the empty session the newest, so it is filled and no other one is
        // made. The group's current session id therefore stays "kept".
        session(1, true);
        AIDataChatSession *empty = session(2, false);
        m_group->setChatSessionId(QStringLiteral("kept"));
        QCOMPARE(m_chat.engine->saveQuickQueryConversation(exchange()), m_group);
        QCOMPARE(empty->messages().size(), 2);
        QCOMPARE(empty->myAipCid(), QStringLiteral("cid-svc"));
        // The session takes its name from the answer, not from the question.
        QCOMPARE(empty->name(), QStringLiteral("Four."));
        QCOMPARE(m_group->chatSessionId(), QStringLiteral("kept"));
        QCOMPARE(byMe(empty, true)->messageId(), QStringLiteral("q-svc"));
        QCOMPARE(byMe(empty, false)->relatedRecipient(), m_bot);
        QVERIFY(!byMe(empty, false)->askMessage());
        QVERIFY(byMe(empty, false)->chatStatus().isEmpty());
        QVERIFY(!m_chat.view()->hasChanges());
        // Every id present and a conversation id: the service has it already.
        QTest::qWait(200);
        QVERIFY(m_chat.fake.requestsTo(kUpload).isEmpty());
    }

    void aBusyNewestSessionGetsANewCurrentOne()
    {
        // The newest session, with time 5, already has a message. The older one is empty, but
        // being empty doesn't help a session that is not the newest.
        session(5, true);
        session(1, false);
        m_chat.engine->saveQuickQueryConversation(exchange());
        AIDataChatSession *made = nullptr;
        // The group's current session id must now name one of its sessions; if it named none, made
        // would stay null.
        for (AIDataChatSession *candidate : m_group->sessions()) {
            if (candidate->id() == m_group->chatSessionId())
                made = candidate;
        }
        QVERIFY(made);
        // Two messages rule out the busy session, which would hold three.
        QCOMPARE(made->messages().size(), 2);
    }

    void aMissingIdUploadsAndTakesTheServiceIds()
    {
        m_chat.engine->saveQuickQueryConversation(exchange(std::nullopt));
        // The group is new and had no session, so the first one is the one just made.
        AIDataChatSession *made = m_group->sessions().first();
        AIDataChatMessage *answer = byMe(made, false);
        // Until the service has given an id, the answer goes by its own object id. This is checked
        // before the first wait, since the reply can only be handled once the event loop runs.
        QCOMPARE(answer->messageId(), answer->id());
        QTRY_COMPARE_WITH_TIMEOUT(made->myAipCid(), QStringLiteral("up-1-cid"), kWaitMs);
        QCOMPARE(byMe(made, true)->messageId(), QStringLiteral("up-1-msg-1"));
        QCOMPARE(answer->messageId(), QStringLiteral("up-1-msg-2"));
        const QJsonArray sent =
            QJsonDocument::fromJson(
                m_chat.fake.requestsTo(kUpload).first().value(QLatin1String("body")).toString().toUtf8())
                .object()
                .value(QLatin1String("messages"))
                .toArray();
        // The messages are sent in the order of the talk, question first, with the role taken from
        // the sender.
        QCOMPARE(sent.at(0).toObject().value(QLatin1String("role")), QJsonValue(QStringLiteral("user")));
        QCOMPARE(sent.at(1).toObject().value(QLatin1String("role")), QJsonValue(QStringLiteral("assistant")));
    }

    void anEmptyConversationIdIsStoredAsNone()
    {
        QuickQueryConversation::Exchange withoutCid = exchange();
        withoutCid.cid.clear();
        // The first upload fails, so no service id comes from it. That a request arrives at all
        // shows that a missing conversation id is reason enough to upload, even with both message
        // ids present.
        m_chat.fake.addScenario({{QStringLiteral("path"), kUpload},
                                 {QStringLiteral("status"), 500},
                                 {QStringLiteral("body"), QStringLiteral("down")},
                                 {QStringLiteral("times"), 1}});
        m_chat.engine->saveQuickQueryConversation(withoutCid);
        // Null and not just empty: isNull() is false for an empty text, so storing the cid as it
        // came would fail here.
        QVERIFY(m_group->sessions().first()->myAipCid().isNull());
        QTRY_COMPARE_WITH_TIMEOUT(m_chat.fake.requestsTo(kUpload).size(), 1, kWaitMs);
    }

    void translateLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("language");
        // A null text in the first column means that no code is set. The empty languages expected
        // here match a null as well as an empty text, since QString compares them as equal.
        QTest::newRow("unset, empty question") << QString() << QString() << QString();
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("hello") << QStringLiteral("French");
        // With a known code the question plays no part: it is empty here and the language is still
        // filled in.
        QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << QString()
                               << QStringLiteral("Chinese(Traditional)");
        QTest::newRow("unknown reads as auto, empty") << QStringLiteral("xx") << QString() << QString();
    }
    void translateLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, question);
        QFETCH(QString, language);
        // The init slot runs before each row and has removed the setting, so skipping this leaves
        // it unset.
        if (!stored.isNull())
            m_chat.defaults->localStorage().setValue(QStringLiteral("QuickQuery.translateLanguageCode"),
                                                     stored);
        auto *prompt = m_chat.view()->insert<AIPrompt>();
        prompt->setKey(QStringLiteral("translate"));
        QuickQueryConversation::Exchange translate = exchange();
        translate.question = question;
        translate.prompt = prompt;
        m_chat.engine->saveQuickQueryConversation(translate);
        AIDataChatMessage *asked = byMe(m_group->sessions().first(), true);
        QCOMPARE(asked->prompt(), prompt);
        QCOMPARE(asked->promptLanguage(), language);
    }

    void withoutTheDefaultGroupNothingIsWritten()
    {
        m_group->setLocalId(QStringLiteral("other"));
        // Saved first, so that the later hasChanges() would show only what the engine left behind.
        m_chat.view()->saveData();
        QVERIFY(!m_chat.engine->saveQuickQueryConversation(exchange()));
        QVERIFY(!m_chat.view()->hasChanges());
    }

private:
    ChatEngineFixture m_chat;
    // Set once for the whole run, unlike the bot and the group below, which init replaces for each
    // case.
    AIUser *m_user = nullptr;
    AIDataChatPeople *m_bot = nullptr;
    AIDataChatGroup *m_group = nullptr;
};

QTEST_GUILESS_MAIN(tst_QuickQueryConversation)
#include "tst_QuickQueryConversation.moc"
