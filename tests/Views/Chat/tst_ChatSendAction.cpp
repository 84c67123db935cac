/*
 * Checks when a chat input may send and what a send leaves behind, driving KSChatInputViewModel
 * through sendDraft, sendDisabled and sendRefused. A test puts the draft and status on a session
 * and the quote, prompt and image on its recipient, builds the view model with input(), sends, and
 * reads back the outcome, logged events, request bodies and stored messages. The outcome is known
 * at once; messages and requests arrive later and are polled. All tests share one fixture that is
 * started once, so init() has to clear its records before each test and each data row.
 */
#include "InputEngineFixture.h"

#include "Store/Entities/AIDataChatMessage.h"
#include "Models/Chat/ChatSendAction.h"

#include <QTest>

namespace {
constexpr int kWaitMs = 10000;
using Outcome = ChatSendAction::Outcome;

// Takes the first message whose source is me, skipping messages without a source type, and gives
// null while there is none. With two questions in a session it still finds just one, so a test
// that sends twice has to look up the other by its content.
AIDataChatMessage *questionOf(AIDataChatSession *session)
{
    for (AIDataChatMessage *message : session->messages()) {
        if (message->sourceType() && message->sourceType()->source() == ChatSourceObj::SourceType::me)
            return message;
    }
    return nullptr;
}

// Gives an empty list while no question exists, so a polled comparison can call it right after a
// send. An answer without a recipient adds an empty name instead of being dropped, which makes the
// comparison fail. The names are sorted because the order of the answers does not matter.
QStringList answeringBots(AIDataChatSession *session)
{
    QStringList names;
    if (AIDataChatMessage *question = questionOf(session)) {
        for (AIDataChatMessage *answer : question->anwsers())
            names.append(answer->relatedRecipient() ? answer->relatedRecipient()->name() : QString());
    }
    names.sort();
    return names;
}
} // namespace

// The send rule and the send action of a chat input, on the real engine, store and fake service.
class tst_ChatSendAction : public QObject
{
    Q_OBJECT
private:
    // One engine for the whole class: Qt Test runs the functions on the same object, so what a
    // test leaves in here reaches the next one unless init() clears it.
    InputEngineFixture fixture;
    AIDataChatPeople *m_writer = nullptr;
    AIDataChatPeople *m_coder = nullptr;
    AIDataChatGroup *m_group = nullptr;

    // The caller owns the view model. In input(session)->sendDraft() it is a temporary that dies
    // once the comparison is done, so those tests also show that an answer arrives without the
    // input that asked for it.
    std::unique_ptr<KSChatInputViewModel> input(AIDataChatSession *session,
                                                ContentInViewType place = ContentInViewType::main)
    {
        return std::make_unique<KSChatInputViewModel>(place, fixture.user, session, session->chatRecipient(),
                                                      fixture.environment());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(fixture.start()); }

    void init()
    {
        fixture.chat.fake.reset();
        fixture.events.clear();
        fixture.rating.checks.clear();
        // The count of sent messages lives in the settings and would carry over; the rating test
        // needs it to start from nothing to read 1 and then 2.
        fixture.settings().remove(CommentOnStarLink::sendMessageCountKey);
        m_writer =
            fixture.bot(QStringLiteral("Writer"), InputEngineFixture::Kind::gpt4Bot, QStringLiteral("1002"));
        m_coder = fixture.bot(QStringLiteral("Coder"), InputEngineFixture::Kind::claude2Bot,
                              QStringLiteral("1003"), QStringLiteral("claude2"));
        m_group = fixture.group({m_writer, m_coder});
    }

    void sendRule_data()
    {
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("prompt"); // the chosen prompt's text; none when empty
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("uploading");
        // Disabled and refused agree in every row but the one with an uploading image, where
        // sendDisabled stays false and the send is refused all the same.
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("refused"); // the button and the key

        const QString full = QString(6000, QLatin1Char('a'));
        // Each emoji is a surrogate pair, so this string has 12000 UTF-16 units. Its row passes
        // only if the limit counts characters; QString::size() would put it at twice the limit.
        const QString emojis = QString(QStringLiteral("\U0001F600")).repeated(6000);
        QTest::newRow("text") << "hello"
                              << ""
                              << ""
                              << "none" << false << false << false;
        QTest::newRow("blanks only") << " \n\t "
                                     << ""
                                     << ""
                                     << "none" << false << true << true;
        // A quote together with a prompt stands in for the missing text. The next two rows show
        // that neither is enough alone.
        QTest::newRow("empty with a quote and a prompt") << ""
                                                         << "quoted"
                                                         << "Explain"
                                                         << "none" << false << false << false;
        QTest::newRow("empty with a quote, no prompt") << ""
                                                       << "quoted"
                                                       << ""
                                                       << "none" << false << true << true;
        QTest::newRow("empty with a prompt, no quote") << ""
                                                       << ""
                                                       << "Explain"
                                                       << "none" << false << true << true;
        QTest::newRow("6000 characters") << full << ""
                                         << ""
                                         << "none" << false << false << false;
        QTest::newRow("6000 emoji are 6000 characters") << emojis << ""
                                                        << ""
                                                        << "none" << false << false << false;
        // The prompt's text counts towards the limit: 6000 + 1 = 6001 is refused, while 6000 alone
        // in the rows above is still allowed.
        QTest::newRow("6000 and a 1-character prompt") << full << ""
                                                       << "x"
                                                       << "none" << false << true << true;
        QTest::newRow("busy") << "hello"
                              << ""
                              << ""
                              << "receiving" << false << true << true;
        QTest::newRow("sendComplete is busy") << "hello"
                                              << ""
                                              << ""
                                              << "sendComplete" << false << true << true;
        // Only known status words block the input, such as receiving and sendComplete above and
        // waitReceive in a later test. A word outside that set leaves sending possible.
        QTest::newRow("an unknown state is idle") << "hello"
                                                  << ""
                                                  << ""
                                                  << "paused" << false << false << false;
        QTest::newRow("an image uploading") << "hello"
                                            << ""
                                            << ""
                                            << "none" << true << false << true;
    }
    void sendRule()
    {
        QFETCH(QString, draft);
        QFETCH(QString, quote);
        QFETCH(QString, prompt);
        QFETCH(QString, status);
        QFETCH(bool, uploading);
        QFETCH(bool, disabled);
        QFETCH(bool, refused);
        AIDataChatSession *session = fixture.session(m_writer);
        session->setInputDraft(draft);
        session->setChatStatus(status);
        m_writer->setRecentChatQuoteText(quote);
        m_writer->setRecentChatImageUploading(uploading);
        if (!prompt.isEmpty())
            m_writer->setAiprompt(fixture.prompt(QStringLiteral("chosen"), prompt));
        const auto model = input(session);
        QCOMPARE(model->sendDisabled(), disabled);
        QCOMPARE(model->sendRefused(), refused);
    }

    void aMentionInAGroupGoesToTheNamedBot()
    {
        AIDataChatSession *session = fixture.session(m_group);
        // Both members are in the mention list, but the draft names Coder alone. The event, the
        // single answer and the one entry in chat_models show that Writer is dropped before
        // sending.
        fixture.status->atRobots = {m_coder, m_writer};
        session->setInputDraft(QStringLiteral("@Coder fix this, please"));
        const auto model = input(session);
        QCOMPARE(model->sendDraft(), Outcome::sent);

        QCOMPARE(fixture.event(QStringLiteral("groupchat_mention_bots")),
                 (QVariantMap{{QStringLiteral("name"), QStringLiteral("Coder")}}));
        QCOMPARE(fixture.event(QStringLiteral("Chat_sent")),
                 (QVariantMap{{QStringLiteral("useCommand"), QStringLiteral("false")},
                              {QStringLiteral("api"), QStringLiteral("defaultApi")},
                              {QStringLiteral("robotId"), QStringLiteral("0:1003")}}));
        QTRY_COMPARE_WITH_TIMEOUT(answeringBots(session), QStringList{QStringLiteral("Coder")}, kWaitMs);
        QCOMPARE(questionOf(session)->message(), QStringLiteral("@Coder fix this, please"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.chat.completionBodies().size(), 1, kWaitMs);
        // Mentioned bots go out as a list of models.
        QCOMPARE(fixture.chat.completionBodies()[0].value(QLatin1String("chat_models")).toArray().size(), 1);
        // What belonged to the draft is gone.
        QCOMPARE(session->inputDraft(), QString());
        QVERIFY(fixture.status->atRobots.isEmpty());
        QVERIFY(!fixture.status->selectedRobot());
        // The next init() resets the fake service, so a test that sends waits for its session here
        // and no answer runs on into the next test.
        fixture.waitIdle(session);
    }

    void withoutAMentionTheDefaultBotAnswers()
    {
        // With no bot mentioned, the stored default id picks the recipient, and the mention event
        // is logged with that bot's name just the same.
        m_group->setDefaultRobotId(m_writer->id());
        AIDataChatSession *session = fixture.session(m_group);
        session->setInputDraft(QStringLiteral("  hello there \n"));
        QCOMPARE(input(session)->sendDraft(), Outcome::sent);
        QCOMPARE(fixture.event(QStringLiteral("groupchat_mention_bots")),
                 (QVariantMap{{QStringLiteral("name"), QStringLiteral("Writer")}}));
        QCOMPARE(fixture.event(QStringLiteral("Chat_sent")).value(QStringLiteral("robotId")).toString(),
                 QStringLiteral("0:1002"));
        QTRY_COMPARE_WITH_TIMEOUT(answeringBots(session), QStringList{QStringLiteral("Writer")}, kWaitMs);
        QCOMPARE(questionOf(session)->message(), QStringLiteral("hello there"));
        QTRY_COMPARE_WITH_TIMEOUT(fixture.chat.completionBodies().size(), 1, kWaitMs);
        // The default bot goes out in the model field, unlike a mentioned bot, which goes out in
        // the chat_models list even when it is the only one.
        QCOMPARE(fixture.chat.completionBodies()[0].value(QLatin1String("model")).toString(),
                 QStringLiteral("gpt-4"));
        fixture.waitIdle(session);
    }

    void noDefaultBotAndNoMentionSendsNothing()
    {
        // Neither member is a GPT-3.5 bot and no default is stored: the group has no answering bot.
        m_group->setDefaultRobotId(QString());
        AIDataChatSession *session = fixture.session(m_group);
        session->setInputDraft(QStringLiteral("anyone?"));
        // A prompt is chosen so that the checks below cover everything a send would clear: after
        // noRecipient both the draft and the prompt must still be there for another try.
        auto *prompt = fixture.prompt(QStringLiteral("Explain"), QStringLiteral("Explain:"));
        m_group->setAiprompt(prompt);
        QCOMPARE(input(session)->sendDraft(), Outcome::noRecipient);
        QCOMPARE(session->inputDraft(), QStringLiteral("anyone?"));
        QCOMPARE(m_group->aiprompt(), prompt);
        QVERIFY(fixture.events.isEmpty());
        QVERIFY(!fixture.settings().value(CommentOnStarLink::sendMessageCountKey).isValid());
        // An absence cannot be polled for, as the check would pass at once. The fixed pause gives
        // a wrongly started send time to add a message or a request.
        QTest::qWait(300);
        QVERIFY(session->messages().isEmpty());
        QVERIFY(fixture.chat.completionBodies().isEmpty());
    }

    void aBotChatGoesToItsOwnBotFromEitherPlace()
    {
        // The side bar's chat with one bot while the main window shows another: each input sends to the
        // bot of its own session.
        AIDataChatSession *sideBar = fixture.session(m_coder);
        AIDataChatSession *mainWindow = fixture.session(m_writer);
        sideBar->setInputDraft(QStringLiteral("from the side bar"));
        mainWindow->setInputDraft(QStringLiteral("draft of the main window"));
        // Kept in a variable so that both inputs exist while the side bar sends. A send that took
        // its recipient or draft from the other input would show up in the checks below.
        const auto main = input(mainWindow);
        QCOMPARE(input(sideBar, ContentInViewType::orbel)->sendDraft(), Outcome::sent);
        QTRY_COMPARE_WITH_TIMEOUT(answeringBots(sideBar), QStringList{QStringLiteral("Coder")}, kWaitMs);
        // A bot chat logs no mention event; the main window's draft is untouched.
        QVERIFY(!fixture.eventNames().contains(QStringLiteral("groupchat_mention_bots")));
        QCOMPARE(mainWindow->inputDraft(), QStringLiteral("draft of the main window"));
        QVERIFY(mainWindow->messages().isEmpty());
        fixture.waitIdle(sideBar);
    }

    void theSecondSentMessageAsksForARating()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        const auto model = input(session);
        session->setInputDraft(QStringLiteral("one"));
        QCOMPARE(model->sendDraft(), Outcome::sent);
        QCOMPARE(fixture.settings().value(CommentOnStarLink::sendMessageCountKey).toInt(), 1);
        QVERIFY(fixture.rating.checks.isEmpty());
        // The same session sends again, and one that is still answering would refuse with
        // Outcome::busy and leave the count at 1.
        fixture.waitIdle(session);

        session->setInputDraft(QStringLiteral("two"));
        QCOMPARE(model->sendDraft(), Outcome::sent);
        QCOMPARE(fixture.settings().value(CommentOnStarLink::sendMessageCountKey).toInt(), 2);
        QCOMPARE(fixture.rating.checks, QList<bool>{false});
        fixture.waitIdle(session);
    }

    void aQuoteGoesWithThePromptAndWinsOverAnImage()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        auto *prompt = fixture.prompt(QStringLiteral("Explain"), QStringLiteral("Explain this:"));
        m_writer->setAiprompt(prompt);
        m_writer->setRecentChatQuoteText(QStringLiteral("the quoted words"));
        m_writer->setRecentChatImageId(QStringLiteral("img-1"));
        m_writer->setRecentChatImageUrl(QStringLiteral("https://example.invalid/img-1.jpeg"));
        fixture.chat.view()->saveData();
        const auto model = input(session);
        QVERIFY(!model->sendDisabled());
        QCOMPARE(model->sendDraft(), Outcome::sent);

        // A send clears just what it used. The quote won over the image, so quote and prompt go,
        // while the image stays for the next message.
        QCOMPARE(m_writer->recentChatQuoteText(), QString());
        QVERIFY(!m_writer->aiprompt());
        QCOMPARE(m_writer->recentChatImageId(), QStringLiteral("img-1"));
        QTRY_VERIFY_WITH_TIMEOUT(questionOf(session), kWaitMs);
        QCOMPARE(questionOf(session)->message(), QString());
        QCOMPARE(questionOf(session)->quoteText(), QStringLiteral("the quoted words"));
        QCOMPARE(questionOf(session)->prompt(), prompt);
        QCOMPARE(questionOf(session)->quoteImageId(), QString());
        fixture.waitIdle(session);

        // The image goes with the next message, without the prompt, and then leaves the input.
        session->setInputDraft(QStringLiteral("and this picture?"));
        // The prompt is chosen again to show that it does not travel with an image: the second
        // question must come out with no prompt, although one was set when it was sent.
        m_writer->setAiprompt(prompt);
        QCOMPARE(model->sendDraft(), Outcome::sent);
        QCOMPARE(m_writer->recentChatImageId(), QString());
        QCOMPARE(m_writer->recentChatImageUrl(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(session->messages().size(), 4, kWaitMs);
        AIDataChatMessage *second = nullptr;
        // The 4 messages are two questions with an answer each. questionOf() would stop at one
        // question, so the second is found by its image id, which the first was shown not to have.
        for (AIDataChatMessage *message : session->messages()) {
            if (message->quoteImageId() == QLatin1String("img-1"))
                second = message;
        }
        QVERIFY(second);
        QCOMPARE(second->message(), QStringLiteral("and this picture?"));
        QVERIFY(!second->prompt());
        fixture.waitIdle(session);
    }

    void anOpenListOrABusySessionSendsNothing()
    {
        AIDataChatSession *session = fixture.session(m_writer);
        session->setInputDraft(QStringLiteral("wait"));
        const auto model = input(session);
        // An open prompt list holds the send back although draft and session are ready. It is
        // closed again before the status changes, so the second refusal can come only from the
        // busy session.
        model->setShowPrompts(true);
        QCOMPARE(model->sendDraft(), Outcome::listShown);
        model->setShowPrompts(false);
        session->setChatStatus(QStringLiteral("waitReceive"));
        QCOMPARE(model->sendDraft(), Outcome::busy);
        QCOMPARE(session->inputDraft(), QStringLiteral("wait"));
        QVERIFY(fixture.events.isEmpty());
    }
};

// No GUI application is created, so nothing in these tests may build a widget. The moc file is
// included because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_ChatSendAction)
#include "tst_ChatSendAction.moc"
