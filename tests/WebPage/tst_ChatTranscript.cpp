// The transcript's logic without a web page: what the page gets when it starts, which messages it is sent
// while answers arrive (from the fake service), the latest-answer list, and the page's actions. Page
// calls are recorded.
#include "TranscriptFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Core/Chat/ChatPageSettings.h"
#include "WebPage/Transcript/ChatTranscript.h"
#include "WebPage/ImageCache.h"
#include "WebPage/PageAddress.h"
#include "WebPage/Transcript/PolicyLink.h"
#include "WebPage/Transcript/QuestionLink.h"
#include "WebPage/SchemeHandleModal.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Name = ChatBridgeCall::Name;

namespace {

// The result is dereferenced straight away, so the body must be one that fromBody() accepts; the
// tests here give it an actionType.
PageMessage action(const QJsonObject &body)
{
    return *PageMessage::fromBody(body);
}

// Keeps the order of the records, so a comparison with the result checks their order as well as
// which ones were sent.
QJsonArray ids(const QJsonArray &records)
{
    QJsonArray result;
    for (const QJsonValue record : records)
        result.append(record.toObject().value("id"));
    return result;
}

// Reads the list from the session and not from the transcript, to check what was stored. Text that
// is not a JSON array gives an empty list.
QStringList storedIds(const AIDataChatSession *session)
{
    QStringList result;
    for (const QJsonValue id : QJsonDocument::fromJson(session->recentMsgIds().toUtf8()).array())
        result.append(id.toString());
    return result;
}

} // namespace

// The tests play both neighbours of the transcript. They change messages in f.view() and save, or
// hand it page actions through webMessagesBox(), and then look at the recorded page calls in
// f.calls. Results of a save are awaited with QTRY macros, since the transcript may take them in
// later.
class tst_ChatTranscript : public QObject
{
    Q_OBJECT

    TranscriptFixture f;
    // One contact shared by the tests, made once; the sessions are made anew by the tests that
    // need them.
    AIDataChatPeople *m_bot = nullptr;
    QList<QUrl> m_opened;
    int m_policyWindows = 0;

    std::unique_ptr<ChatTranscript> transcript(AIDataChatSession *session)
    {
        // appear() already sends the page its start calls. They are cleared, so a test sees just
        // what its own steps cause; a test about the opening itself has to build its transcript
        // without this helper.
        auto made = std::make_unique<ChatTranscript>(session, false, session->chatRecipient());
        made->appear();
        f.calls.clear();
        return made;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.start());
        m_bot = f.bot(QStringLiteral("Writer"));
        // The opener is set for the class, not for one transcript, so links in all tests end in
        // m_opened and no browser or mail program starts. Returning true reports the link as
        // opened.
        ChatTranscript::setLinkOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        ChatTranscript::setPolicyWindowOpener([this] { ++m_policyWindows; });
    }

    // QTest runs this before each test function and each data row, which lets a row expect exactly
    // one opened link or window. Stored messages and settings are not reset.
    void init()
    {
        f.calls.clear();
        m_opened.clear();
        m_policyWindows = 0;
    }

    void initialState_data()
    {
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("latest"); // "null", "last" or "none"

        // Makes a question and an answer, stores the given text as the latest-answer list and
        // returns the session's id. The rows carry the id because the data function finishes
        // before the first row runs; the test then fetches the session by it.
        const auto conversation = [this](const QString &recent) {
            AIDataChatSession *session = f.session(m_bot);
            f.question(session, QStringLiteral("q"));
            f.answer(session, QStringLiteral("a"), m_bot);
            session->setRecentMsgIds(recent);
            f.view()->saveData();
            return session->id();
        };
        QTest::newRow("no messages") << f.session(m_bot)->id() << "null";
        // Without a usable list the last message counts as the latest: an empty text, text that is
        // not JSON and a list with a number in it end the same way.
        QTest::newRow("nothing stored") << conversation(QString()) << "last";
        QTest::newRow("stored list not JSON") << conversation(QStringLiteral("[oops")) << "last";
        // One entry of the wrong type spoils the whole list. The result is the last message's id,
        // not a list with "x" looked up and 3 skipped.
        QTest::newRow("stored list holds a number") << conversation(QStringLiteral("[\"x\", 3]")) << "last";
        // This list is readable but names no existing message, so the result is empty. There is no
        // falling back to the last message here.
        QTest::newRow("stored ids all gone") << conversation(QStringLiteral("[\"gone\"]")) << "none";
    }

    void initialState()
    {
        QFETCH(QString, sessionId);
        QFETCH(QString, latest);
        AIDataChatSession *session =
            f.view()->fetch<AIDataChatSession>(Predicate::eq("id", sessionId)).first();
        ChatTranscript view(session, true, m_bot);
        view.appear();
        // The calls are compared as a whole list, so an extra call or another order fails too. The
        // messages go last, after theme and font size.
        QCOMPARE(f.names(), (QStringList{"updateFontSize", "updateTheme", "updateFontSize", "initMessage"}));
        const QJsonObject payload = f.lastPayload(Name::InitMessage);
        QCOMPARE(payload.value("sessionId").toString(), sessionId);
        QCOMPARE(payload.value("isDeviceLogIn"), QJsonValue(false));
        QVERIFY(!payload.contains("groupTip"));
        QCOMPARE(payload.value("messages").toArray().size(), view.messages().size());
        // The three cases differ for the page: a conversation without messages sends [null], a
        // fallback sends one id, and a stored list whose messages are gone sends [].
        const QJsonArray expected = latest == QLatin1String("null") ? QJsonArray{QJsonValue::Null}
                                    : latest == QLatin1String("last")
                                        ? QJsonArray{view.messages().last()->id()}
                                        : QJsonArray();
        QCOMPARE(payload.value("latestIds").toArray(), expected);
        QVERIFY(view.isInited());
        QCOMPARE(view.msgCount(), view.messages().size());
    }

    void storedLatestIdsInMessageOrder()
    {
        AIDataChatSession *session = f.session(m_bot);
        AIDataChatMessage *first = f.answer(session, "a", m_bot);
        AIDataChatMessage *second = f.answer(session, "b", m_bot);
        // Stored as second, "gone", first. What is sent follows the order of the messages instead,
        // first then second, and the id without a message drops out.
        session->setRecentMsgIds(QStringLiteral("[\"%1\", \"gone\", \"%2\"]").arg(second->id(), first->id()));
        auto view = transcript(session);
        view->initPage();
        QCOMPARE(f.lastPayload(Name::InitMessage).value("latestIds"),
                 QJsonValue(QJsonArray{first->id(), second->id()}));
    }

    void groupTipUntilClosed()
    {
        // A group of one contact is enough: the tip belongs to groups, and the sessions in
        // initialState, which are with a single contact, have none.
        AIDataChatSession *session = f.session(f.chat.group({m_bot}));
        auto view = transcript(session);
        view->initPage();
        // The tip names the key that mentions a bot.
        QVERIFY(f.lastPayload(Name::InitMessage)
                    .value("groupTip")
                    .toString()
                    .contains(QStringLiteral("use @ to")));
        QStringList events;
        const int observer = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events << name; });
        view->webMessagesBox(action({{"actionType", "closeGroupChatTip"}}));
        // Removed before the checks, because a failing QCOMPARE leaves the function at once and
        // the observer holds a reference to the local list.
        AnalyticsSink::instance().removeObserver(observer);
        QCOMPARE(events, QStringList{"chat_message_copied"});
        // The closing is kept in the shared settings rather than in this transcript, so it
        // outlasts the view and holds for the tests after this one.
        QVERIFY(ChatPageSettings::groupTipClosed(UserDefaultHelper::shared()));
        view->initPage();
        QVERIFY(!f.lastPayload(Name::InitMessage).contains("groupTip"));
    }

    void pageStartSendsTheCookieFirst()
    {
        AIDataChatSession *session = f.session(m_bot);
        auto view = transcript(session);
        // The page's own "init" message starts the whole sequence, with the cookie address ahead
        // of the messages.
        view->webMessagesBox(action({{"actionType", "init"}}));
        QCOMPARE(f.names(), (QStringList{"initCookie", "updateTheme", "updateFontSize", "initMessage"}));
        // Signed out: the address only.
        QUrl cookie = PageAddress::serviceBaseUrl();
        // The path is added to the one the service address already has, so a service below a
        // subpath keeps it.
        cookie.setPath(cookie.path() + QStringLiteral("/v1/image/sign-cookie"));
        // Compares the whole object, so a further field, such as a token, would fail the test.
        QCOMPARE(f.lastPayload(Name::InitCookie), (QJsonObject{{"url", cookie.toString()}}));

        // Signed in: still the address only.
        AppContext &context = AppContext::shared();
        context.start();
        // qint64 is written out because the number does not fit an int, and QJsonValue has no
        // constructor for a plain long, which would make the call ambiguous where the literal has
        // that type. The sign-in is not undone, so the tests below run signed in.
        const QJsonObject record{{"id", "7"},
                                 {"email", ""},
                                 {"phone", ""},
                                 {"avatar", ""},
                                 {"register_type", "device"},
                                 {"nickname", "n"},
                                 {"token", QJsonObject{{"token", "T-7"},
                                                       {"expire_at", qint64(4102444800)},
                                                       {"refresh_token", "R-7"},
                                                       {"refresh_expire_at", qint64(4102444800)}}}};
        context.saveUserLoginInfo(SignInRecord::fromJson(record));
        // Waits until the token is really there. Without it the next check would pass for a
        // signed-out user and prove nothing.
        QTRY_VERIFY(context.userLoginInfo() && context.userLoginInfo()->hasToken());
        // The page never uses the token: it gets none.
        view->webMessagesBox(action({{"actionType", "init"}}));
        QCOMPARE(f.lastPayload(Name::InitCookie), (QJsonObject{{"url", cookie.toString()}}));
    }

    // A second answer asked for answer A replaces A in the stored list, at its end.
    void answeringAgainReplacesTheOperatedAnswer()
    {
        AIDataChatSession *session = f.session(f.chat.group({m_bot}));
        f.question(session, QStringLiteral("q"));
        AIDataChatMessage *a = f.answer(session, QStringLiteral("A"), m_bot);
        AIDataChatMessage *b = f.answer(session, QStringLiteral("B"), m_bot);
        // The starting list is [A, B]. With A as the operated answer, the new one makes it [B,
        // again]: A leaves its place and the new id goes to the end, not into the gap.
        session->setRecentMsgIds(QStringLiteral("[\"%1\", \"%2\"]").arg(a->id(), b->id()));
        f.view()->saveData();
        auto view = transcript(session);
        // Set before the new answer is saved, since the transcript reads it when it takes in that
        // answer.
        view->lastOperMsgId = a->id();
        AIDataChatMessage *again = f.answer(session, QString(), m_bot, QStringLiteral("waitReceive"));
        f.view()->saveData();
        QTRY_COMPARE(view->currentOperMsgIds(), (QStringList{b->id(), again->id()}));
        // Answering again keeps the operated id, unlike a new question, which clears it (see
        // groupQuestionTracksItsAnswers).
        QCOMPARE(view->lastOperMsgId, std::optional(a->id()));
        // The session's stored list may follow the transcript's own list a little later, so it is
        // awaited separately.
        QTRY_COMPARE(storedIds(session), (QStringList{b->id(), again->id()}));
        QTRY_COMPARE(f.named(Name::UpdateMessages).size(), 1);
        const QJsonObject update = f.lastPayload(Name::UpdateMessages);
        // A and B were complete and did not change, so they are absent from the messages; B still
        // appears among the ids.
        QCOMPARE(ids(update.value("msgs").toArray()), QJsonArray{again->id()});
        QCOMPARE(update.value("ids"), QJsonValue(QJsonArray{b->id(), again->id()}));
        QCOMPARE(update.value("msgs").toArray().first().toObject().value("sessionId").toString(),
                 session->id());
    }

    void groupQuestionTracksItsAnswers()
    {
        AIDataChatPeople *other = f.bot(QStringLiteral("Other"));
        AIDataChatSession *session = f.session(f.chat.group({m_bot, other}));
        auto view = transcript(session);
        // A left-over id from answering again. The new question must clear it, or the answers
        // would be taken as replacements for that message.
        view->lastOperMsgId = QStringLiteral("earlier");
        AIDataChatMessage *q = f.question(session, QStringLiteral("Both of you?"));
        AIDataChatMessage *one = f.answer(session, QString(), m_bot, QStringLiteral("waitReceive"));
        AIDataChatMessage *two = f.answer(session, QString(), other, QStringLiteral("waitReceive"));
        f.view()->saveData();
        // Three are tracked: the question and one answer from each of the two contacts. The
        // latest-answer list holds the two answers without the question.
        QTRY_COMPARE(view->trackingCount(), 3);
        QCOMPARE(view->currentOperMsgIds(), (QStringList{one->id(), two->id()}));
        QVERIFY(!view->lastOperMsgId);
        QTRY_COMPARE(storedIds(session), (QStringList{one->id(), two->id()}));
        QTRY_COMPARE(f.named(Name::UpdateMessages).size(), 1);
        QCOMPARE(ids(f.lastPayload(Name::UpdateMessages).value("msgs").toArray()),
                 (QJsonArray{q->id(), one->id(), two->id()}));

        // Once nothing waits or arrives, the last update goes out and tracking ends.
        one->setChatStatus(QStringLiteral("receiveComplete"));
        two->setChatStatus(QStringLiteral("receiveComplete"));
        f.view()->saveData();
        QTRY_COMPARE(view->trackingCount(), 0);
        // Counted after tracking has ended, so the last update is included and a later one would
        // raise the number.
        const int updates = int(f.named(Name::UpdateMessages).size());
        one->setMessage(QStringLiteral("edited later"));
        f.view()->saveData();
        // Longer than the update interval, so that an update still held back by the timer would
        // have gone out before the count is compared.
        QTest::qWait(ChatTranscript::updateIntervalMs + 100);
        QCOMPARE(f.named(Name::UpdateMessages).size(), updates);
    }

    // While answers arrive, an update carries only the tracked messages that changed since the last one;
    // the page keeps the others by id.
    void updatesCarryOnlyChangedMessages()
    {
        AIDataChatPeople *other = f.bot(QStringLiteral("Other"));
        AIDataChatSession *session = f.session(f.chat.group({m_bot, other}));
        auto view = transcript(session);
        AIDataChatMessage *q = f.question(session, QStringLiteral("Both?"));
        AIDataChatMessage *one = f.answer(session, QString(), m_bot, QStringLiteral("receiving"));
        AIDataChatMessage *two = f.answer(session, QString(), other, QStringLiteral("receiving"));
        f.view()->saveData();
        // The first update must be out before the text changes. Otherwise the change could travel
        // with it and there would be no second update to look at.
        QTRY_COMPARE(f.named(Name::UpdateMessages).size(), 1);
        QCOMPARE(ids(f.lastPayload(Name::UpdateMessages).value("msgs").toArray()),
                 (QJsonArray{q->id(), one->id(), two->id()}));

        two->setMessage(QStringLiteral("Yes"));
        f.view()->saveData();
        QTRY_COMPARE(f.named(Name::UpdateMessages).size(), 2);
        QJsonArray sent = f.lastPayload(Name::UpdateMessages).value("msgs").toArray();
        // Three messages are tracked but one changed, so one is sent.
        QCOMPARE(ids(sent), QJsonArray{two->id()});
        QCOMPARE(sent.first().toObject().value("content").toString(), QStringLiteral("Yes"));

        // One answer done, the other still arriving: tracking goes on for both.
        one->setMessage(QStringLiteral("Sure"));
        one->setChatStatus(QStringLiteral("receiveComplete"));
        f.view()->saveData();
        QTRY_COMPARE(f.named(Name::UpdateMessages).size(), 3);
        QCOMPARE(ids(f.lastPayload(Name::UpdateMessages).value("msgs").toArray()), QJsonArray{one->id()});
        // Still three, although one answer is complete: tracking ends for the whole round
        // together, when no answer is waiting or arriving.
        QCOMPARE(view->trackingCount(), 3);
        two->setChatStatus(QStringLiteral("receiveComplete"));
        f.view()->saveData();
        // The payload is read right after the count reaches zero, so the last update must have
        // been sent by the time tracking ends, not after it.
        QTRY_COMPARE(view->trackingCount(), 0);
        QCOMPARE(ids(f.lastPayload(Name::UpdateMessages).value("msgs").toArray()), QJsonArray{two->id()});
    }

    // Opening a conversation reads and sends its newest page of messages only; older pages go as the page
    // asks for them (by the oldest id it shows), oldest first, until none is left.
    void olderMessagesGoByPage()
    {
        AIDataChatSession *session = f.session(m_bot);
        QStringList all;
        // Even numbers become questions and odd ones answers, 0 the oldest. The index into "all"
        // is thus the place in the conversation, and the ranges below can be read as such.
        for (int i = 0; i < 120; ++i)
            all.append((i % 2 ? f.answer(session, QStringLiteral("a%1").arg(i), m_bot)
                              : f.question(session, QStringLiteral("q%1").arg(i)))
                           ->id());
        // The latest answers may be older than the first page (answered again long after).
        session->setRecentMsgIds(QStringLiteral("[\"%1\", \"%2\"]").arg(all.at(119), all.at(3)));
        f.view()->saveData();
        // Built by hand, because transcript() would clear the opening call that is checked here.
        auto made = std::make_unique<ChatTranscript>(session, false, session->chatRecipient());
        made->appear();
        // Of 120 messages the newest 50 are read, numbers 70 to 119, while msgCount() counts the
        // whole conversation.
        QCOMPARE(made->messages().size(), 50);
        QCOMPARE(made->msgCount(), 120);
        const QJsonObject opened = f.lastPayload(Name::InitMessage);
        const auto idList = [](const QStringList &list) { return QJsonArray::fromStringList(list); };
        QCOMPARE(ids(opened.value("messages").toArray()), idList(all.mid(70)));
        QCOMPARE(opened.value("hasOlder"), QJsonValue(true));
        // Number 3 is not among the messages sent, yet its id is. Both ids come in message order
        // although they were stored as 119, 3.
        QCOMPARE(opened.value("latestIds"), QJsonValue(QJsonArray{all.at(3), all.at(119)}));

        // Number 70 is the oldest the page shows, so the next 50 before it are sent, 20 to 69.
        // Numbers 0 to 19 remain, hence hasOlder is true.
        made->webMessagesBox(action({{"actionType", "loadOlder"}, {"id", all.at(70)}}));
        QJsonObject page = f.lastPayload(Name::PrependMessages);
        QCOMPARE(ids(page.value("msgs").toArray()), idList(all.mid(20, 50)));
        QCOMPARE(page.value("hasOlder"), QJsonValue(true));
        QCOMPARE(page.value("sessionId").toString(), session->id());

        // A message added meanwhile is tracked and keeps the older pages in reach.
        made->webMessagesBox(action({{"actionType", "loadOlder"}, {"id", all.at(70)}}));
        const QString added = f.question(session, QStringLiteral("q120"))->id();
        f.view()->saveData();
        QTRY_COMPARE(made->msgCount(), 121);
        QCOMPARE(made->messages().last()->id(), added);
        QTRY_COMPARE(ids(f.lastPayload(Name::UpdateMessages).value("msgs").toArray()), QJsonArray{added});

        // Asked from number 20, the last page is shorter: 0 to 19, with nothing older left.
        made->webMessagesBox(action({{"actionType", "loadOlder"}, {"id", all.at(20)}}));
        page = f.lastPayload(Name::PrependMessages);
        QCOMPARE(ids(page.value("msgs").toArray()), idList(all.mid(0, 20)));
        QCOMPARE(page.value("hasOlder"), QJsonValue(false));
        // The 120 messages and the added one, although the page before number 70 was asked for
        // twice: a repeated request must not put messages into the list a second time.
        QCOMPARE(made->messages().size(), 121);

        // An id the conversation does not hold asks for nothing.
        const qsizetype sent = f.named(Name::PrependMessages).size();
        // An unknown id and a missing one are both ignored; not even an empty page is sent, so the
        // count stays the same.
        made->webMessagesBox(action({{"actionType", "loadOlder"}, {"id", "unknown"}}));
        made->webMessagesBox(action({{"actionType", "loadOlder"}}));
        QCOMPARE(f.named(Name::PrependMessages).size(), sent);

        // A short conversation has nothing older.
        AIDataChatSession *small = f.session(m_bot);
        f.question(small, QStringLiteral("only"));
        f.view()->saveData();
        // The transcript lives for this one statement, which is enough because appear() sends the
        // opening call before it returns. For a short conversation hasOlder is left out rather
        // than sent as false.
        ChatTranscript(small, false, small->chatRecipient()).appear();
        QVERIFY(!f.lastPayload(Name::InitMessage).contains("hasOlder"));
    }

    void deletedMessagesDoNotStopTracking()
    {
        AIDataChatSession *session = f.session(m_bot);
        f.question(session, QStringLiteral("q"));
        AIDataChatMessage *old = f.answer(session, QStringLiteral("a"), m_bot);
        f.view()->saveData();
        auto view = transcript(session);
        QCOMPARE(view->msgCount(), 2);
        // The message is gone after this, so "old" must not be used again. The count falls from 2
        // to 1, and a deletion alone starts no tracking.
        f.view()->deleteObject(old);
        f.view()->saveData();
        QTRY_COMPARE(view->msgCount(), 1);
        QCOMPARE(view->trackingCount(), 0);
        f.question(session, QStringLiteral("next"));
        AIDataChatMessage *next = f.answer(session, QString(), m_bot, QStringLiteral("waitReceive"));
        f.view()->saveData();
        // The new question and its answer. The transcript must still notice additions after its
        // list has shrunk.
        QTRY_COMPARE(view->trackingCount(), 2);
        QCOMPARE(view->currentOperMsgIds(), QStringList{next->id()});
    }

    // A streamed answer of 20 pieces: updates at least 0.5 s apart, each with what changed since the one
    // before, the last with the whole text.
    void streamedAnswerUpdatesTwiceASecond()
    {
        AIDataChatSession *session = f.session(m_bot);
        auto view = transcript(session);
        QByteArray stream;
        QList<int> cuts;
        QString whole;
        for (int i = 0; i < 20; ++i) {
            const QString piece = QStringLiteral("word%1 ").arg(i);
            whole += piece;
            // The last of the 20 pieces is marked as the end of the answer. The cuts are byte
            // offsets, taken after each piece is added, so a cut falls between two pieces and not
            // inside one.
            stream += ChatEngineFixture::piece("gpt-3.5", piece, i == 19);
            cuts.append(int(stream.size()));
        }
        stream += "data:[DONE]\n\n";
        f.chat.streamScenario(stream, cuts, 60);
        f.chat.engine->send(f.chat.request(session, QStringLiteral("twenty words please"), {m_bot}));
        // Waits for tracking to begin before waiting for its end: the count is zero before the
        // answer starts too, and the second wait alone would pass at once.
        QTRY_VERIFY_WITH_TIMEOUT(view->trackingCount() > 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(view->trackingCount(), 0, 20000);

        const QList<TranscriptFixture::Call> updates = f.named(Name::UpdateMessages);
        // With fewer than two updates the loop below would compare nothing and pass.
        QVERIFY2(updates.size() >= 2, qPrintable(QString::number(updates.size())));
        // Measures the gap between neighbouring updates. The 5 ms allow for the clock and timer
        // not agreeing exactly.
        for (qsizetype i = 1; i < updates.size(); ++i)
            QVERIFY2(updates.at(i).atMs - updates.at(i - 1).atMs >= ChatTranscript::updateIntervalMs - 5,
                     qPrintable(QStringLiteral("%1 ms").arg(updates.at(i).atMs - updates.at(i - 1).atMs)));
        // The first update brings the question and the answer; later ones the answer alone, the last with
        // the whole text.
        QCOMPARE(updates.first().call.payload().value("msgs").toArray().size(), 2);
        const QJsonArray last = updates.last().call.payload().value("msgs").toArray();
        QCOMPARE(last.size(), 1);
        // The last update holds the full text and not just the newest pieces: what is left out of
        // an update is unchanged messages, not the earlier part of a message.
        QCOMPARE(last.at(0).toObject().value("content").toString(), whole);
        QCOMPARE(last.at(0).toObject().value("isProcessing"), QJsonValue(false));
    }

    void questionLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("question");
        const QString prefix = ChatPageSettings::defaultQuestionLinkPrefix;
        // The cat lies outside the 16-bit range and takes four bytes in UTF-8, so the row covers
        // more than plain letters.
        QTest::newRow("Base64 of UTF-8") << QuestionLink::make(prefix, QStringLiteral("Tell me 🐱 facts"))
                                         << QStringLiteral("Tell me 🐱 facts");
        // A space does not occur in Base64, so the text behind the prefix is the question as it
        // stands.
        QTest::newRow("not Base64") << prefix + "Tell me" << QStringLiteral("Tell me");
        // Padded Base64 comes in groups of four characters. These are three, so they are taken as
        // the question itself and not decoded.
        QTest::newRow("no fill") << prefix + "aGk" << QStringLiteral("aGk");
        // The bytes FF and FE do not occur in UTF-8. The decoded form is dropped and the encoded
        // text becomes the question.
        QTest::newRow("not UTF-8") << prefix + QString::fromLatin1(QByteArray("\xff\xfe", 2).toBase64())
                                   << QString::fromLatin1(QByteArray("\xff\xfe", 2).toBase64());
        // One byte over the limit once decoded, so this text too stays encoded.
        const QString tooLong =
            QString::fromLatin1(QByteArray(QuestionLink::maxQuestionLength + 1, 'x').toBase64());
        QTest::newRow("too long") << prefix + tooLong << tooLong;
    }

    void questionLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, question);
        QCOMPARE(QuestionLink::question(ChatPageSettings::defaultQuestionLinkPrefix, link),
                 std::optional(question));
        // Without the prefix there is no question, which is not the same as an empty one: the link
        // then goes the way of other links.
        QVERIFY(
            !QuestionLink::question(ChatPageSettings::defaultQuestionLinkPrefix, "https://example.com/x"));
    }

    // The policy window opens for the policy address's origin at or below its path, nothing else.
    void policyLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("matches");
        const QString host = QStringLiteral("https://policy.example.com");
        QTest::newRow("the address") << host << host << true;
        QTest::newRow("below it") << host << host + "/bots?x=1#a" << true;
        // 443 is the port https has anyway, so naming it leaves the origin the same; 8443 further
        // down is another origin.
        QTest::newRow("the scheme's port") << host << "https://policy.example.com:443/bots" << true;
        QTest::newRow("host in capitals") << host << "https://POLICY.example.com/bots" << true;
        // Gives the host "policy.example.comx". It begins with the right characters, so comparing
        // the start of the text would let it through; the host has to be compared as a whole.
        QTest::newRow("longer host") << host << host + "x/bots" << false;
        QTest::newRow("subdomain of another") << host << host + ".example.net/" << false;
        // What stands before the @ is a user name, so the host of this link is example.net.
        QTest::newRow("user name") << host << host + "@example.net/" << false;
        // The host is right here, but a link with a user name is refused all the same.
        QTest::newRow("user name on our host") << host << "https://a@policy.example.com/" << false;
        QTest::newRow("other port") << host << "https://policy.example.com:8443/" << false;
        QTest::newRow("other scheme") << host << "http://policy.example.com/" << false;
        // "/botsx" begins with "/bots" but is not below it. A path matches when it is the same or
        // goes on after a slash, as the next two rows show.
        QTest::newRow("path's sibling") << host + "/bots" << host + "/botsx" << false;
        QTest::newRow("path's child") << host + "/bots/" << host + "/bots/terms" << true;
        QTest::newRow("path itself") << host + "/bots" << host + "/bots" << true;
        QTest::newRow("not an address") << host << "policy.example.com" << false;
    }

    void policyLinks()
    {
        QFETCH(QString, address);
        QFETCH(QString, link);
        QFETCH(bool, matches);
        QCOMPARE(PolicyLink::matches(address, link), matches);
    }

    void questionLinkAsksTheChatsBot()
    {
        AIDataChatSession *session = f.session(m_bot);
        auto view = transcript(session);
        // The text after the prefix has a space and an exclamation mark, so it is not Base64 and
        // is asked as written.
        view->webMessagesBox(action({{"actionType", "clickLink"},
                                     {"data", ChatPageSettings::defaultQuestionLinkPrefix + "not base64!"}}));
        QTRY_VERIFY(!session->messages().isEmpty());
        const QList<AIDataChatMessage *> asked = session->messages();
        // Looks for the question among the messages instead of counting them, since an answer may
        // have been added by then as well.
        QVERIFY(std::any_of(asked.cbegin(), asked.cend(), [](const AIDataChatMessage *message) {
            return message->sourceType()->source() == ChatSourceObj::SourceType::me &&
                   message->message() == QLatin1String("not base64!");
        }));
        // The prefix is recognised before the link could go to the system.
        QVERIFY(m_opened.isEmpty());
    }

    void linksLeaveOnlyForTheWebAndMail_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened"); // what reaches the system, empty when nothing does
        QTest::addColumn<int>("policyWindows");
        QTest::newRow("https") << "https://example.com/a?b=1" << "https://example.com/a?b=1" << 0;
        QTest::newRow("http") << "http://example.com/" << "http://example.com/" << 0;
        // A plain mail address goes out unchanged; the two rows after it show what happens to its
        // fields.
        QTest::newRow("mailto") << "mailto:someone@example.com" << "mailto:someone@example.com" << 0;
        // A mail program takes attachments and more from a mail link: only the address, subject and body go.
        QTest::newRow("mailto with fields")
            << "mailto:a@example.com?attach=/etc/passwd&subject=Hi%20there&cc=b@example.com&body=Text%26more"
            << "mailto:a@example.com?subject=Hi%20there&body=Text%26more" << 0;
        // The dropped field was the only one, so the question mark goes with it.
        QTest::newRow("mailto, attachment only")
            << "mailto:a@example.com?attachment=%2Fetc%2Fshadow" << "mailto:a@example.com" << 0;
        QTest::newRow("file") << "file:///etc/passwd" << "" << 0;
        QTest::newRow("javascript") << "javascript:alert(1)" << "" << 0;
        QTest::newRow("custom scheme") << "zoommtg://join?x=1" << "" << 0;
        // The page's own scheme is not a web address either, so it does not reach the system.
        QTest::newRow("our page scheme") << "orbel://api.example.com/index.html" << "" << 0;
        QTest::newRow("empty") << "" << "" << 0;
        // Opens the policy window instead of the browser, so nothing is counted as opened.
        QTest::newRow("policy") << ChatPageSettings::defaultPolicyLinkPrefix + "/bots" << "" << 1;
        // Addresses that only begin with the policy address's characters belong to other hosts: the browser.
        const QString lookalike = ChatPageSettings::defaultPolicyLinkPrefix + ".example.net/bots";
        // The added text becomes part of the host name, so the policy window must stay closed and
        // the link is treated like any web link.
        QTest::newRow("policy host's lookalike") << lookalike << lookalike << 0;
        const QString userInfo = ChatPageSettings::defaultPolicyLinkPrefix + "@example.net/bots";
        QTest::newRow("policy host as a user name") << userInfo << userInfo << 0;
    }

    void linksLeaveOnlyForTheWebAndMail()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QFETCH(int, policyWindows);
        auto view = transcript(f.session(m_bot));
        view->webMessagesBox(action({{"actionType", "clickLink"}, {"data", link}}));
        QCOMPARE(m_opened.size(), opened.isEmpty() ? 0 : 1);
        // Compared fully encoded, because %26 in a mail body must stay as it is: turned into a
        // plain "&", it would end the body and begin another field.
        if (!opened.isEmpty())
            QCOMPARE(m_opened.first().toString(QUrl::FullyEncoded), opened);
        QCOMPARE(m_policyWindows, policyWindows);
        // Following a link asks nothing of the page, whether the link was opened or refused.
        QVERIFY(f.calls.isEmpty());
    }

    // Quoting goes to the contact's input: a question that quoted an image quotes that image, anything else
    // its text (none for an unknown message), and the attached image goes.
    void quotes()
    {
        AIDataChatSession *session = f.session(m_bot);
        AIDataChatMessage *withImage = f.question(session, QStringLiteral("What is this?"));
        // The address and the id belong together: quoting copies both to the contact and has to
        // clear both.
        withImage->setQuoteImageUrl(QStringLiteral("https://img.example.com/shot.png"));
        withImage->setQuoteImageId(QStringLiteral("img-7"));
        AIDataChatMessage *text = f.answer(session, QStringLiteral("A cat."), m_bot);
        f.view()->saveData();
        auto view = transcript(session);
        QStringList events;
        const int observer = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events << name; });
        const auto quote = [&view](const QString &id) {
            view->webMessagesBox(action({{"actionType", "quoteAction"}, {"data", id}}));
        };

        quote(withImage->id());
        QCOMPARE(m_bot->recentChatImageUrl(), QStringLiteral("https://img.example.com/shot.png"));
        QCOMPARE(m_bot->recentChatImageId(), QStringLiteral("img-7"));
        QVERIFY(m_bot->recentChatQuoteText().isEmpty());

        // A new quote replaces the one before: the text comes in and the image goes, so the input
        // holds one or the other.
        quote(text->id());
        QCOMPARE(m_bot->recentChatQuoteText(), QStringLiteral("A cat."));
        QVERIFY(m_bot->recentChatImageUrl().isEmpty());

        // Puts the image back first, so that the unknown id has something to clear. Without it the
        // checks below would hold even if the second call did nothing.
        quote(withImage->id());
        quote(QStringLiteral("unknown"));
        QVERIFY(m_bot->recentChatImageUrl().isEmpty() && m_bot->recentChatImageId().isEmpty());
        QVERIFY(m_bot->recentChatQuoteText().isEmpty());
        QVERIFY(!f.view()->hasChanges()); // saved
        AnalyticsSink::instance().removeObserver(observer);
        // Four calls to quote(), four events: the one with the unknown id is counted too.
        QCOMPARE(events.count(QStringLiteral("chat_message_quoted")), 4);
    }

    void previewSize_data()
    {
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QSize>("window");
        // 4000 by 1000 becomes a quarter of its size and 300 by 900 two thirds, both with their
        // proportions kept. The very tall image gets a window of 200 by 800, which no longer has
        // its shape.
        QTest::newRow("wide") << QSizeF(4000, 1000) << QSize(1000, 250);
        QTest::newRow("tall") << QSizeF(300, 900) << QSize(200, 600);
        QTest::newRow("very tall") << QSizeF(100, 2000) << QSize(200, 800);
    }

    void previewSize()
    {
        QFETCH(QSizeF, image);
        QFETCH(QSize, window);
        QCOMPARE(ChatTranscript::previewSize(image), window);
    }

    void imageClickOpensACachedImageOnly()
    {
        const QString url = QStringLiteral("https://img.example.com/u/tall.png");
        QImage image(300, 900, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        // Stored under the key made from the address by the same function the image handler
        // offers, so the click finds the image without a download.
        ImageCache::shared().store(SchemeHandleModal::contactImageCacheKey(url), png);

        auto view = transcript(f.session(m_bot));
        QList<QPair<QString, QSize>> previews;
        view->setPreviewOpener([&previews](const QString &u, const QSize &size) {
            previews.append({u, size});
        });
        // The image that is not cached is clicked first and must open nothing. If it did, the
        // first preview would carry the wrong address.
        view->webMessagesBox(
            action({{"actionType", "clickImg"}, {"imageUrl", "https://img.example.com/none.png"}}));
        view->webMessagesBox(action({{"actionType", "clickImg"}, {"imageUrl", url}, {"id", "m1"}}));
        QTRY_COMPARE(previews.size(), 1);
        // 300 by 900 gives the window of the "tall" row in previewSize.
        QCOMPARE(previews.first(), qMakePair(url, QSize(200, 600)));
        // The wait above ends with the first preview. This pause gives a late one for the other
        // image time to appear before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(previews.size(), 1);
    }
};

QTEST_MAIN(tst_ChatTranscript)
#include "tst_ChatTranscript.moc"
