/*
 * Drives InvitePanelModel through fetching the reward counts, deciding who must sign in, and
 * creating and copying a link, with a fake service answering the requests. Each test starts with
 * new settings, a newly loaded store that has a current user, and an empty clipboard list. Copied
 * text goes to that list through a callback, and the "copied" period runs on a manual scheduler,
 * so neither the real clipboard nor real waiting is needed. User, app state and stored link are
 * set up before prepare() or createLink() is called on the panel.
 */
#include "../../Service/ServiceTestSupport.h"
#include "App/AppContext.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "ManualScheduler.h"
#include "Models/Invite/InvitePanelModel.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/AIUser.h"
#include "Store/Entities/KestruneModel.h"
#include "TemporaryAppContext.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The invite panel against the fake service: counts, who must sign in first, the link's checks and the copy.
class tst_InvitePanelModel : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    QTemporaryDir m_dir;
    TemporaryAppContext m_temp;
    std::unique_ptr<PersistenceController> m_store;
    ManualScheduler m_scheduler;
    QStringList m_clipboard;

    // The model gets a plain pointer to the store and does not own it. Tests keep the model in a
    // local variable, so it is gone before cleanup() destroys the store.
    std::unique_ptr<InvitePanelModel> make()
    {
        return std::make_unique<InvitePanelModel>(m_temp.context(), m_store.get(), m_scheduler,
                                                  [this](const QString &text) { m_clipboard.append(text); });
    }

    // Writes the user record and waits for the callback, so that a panel made afterwards finds it.
    // The wait also keeps the local flag alive while the callback may still write to it.
    void signIn(const QString &registerType, const QString &nickName = {}, const QString &email = {})
    {
        bool done = false;
        m_store->refreshUser({QStringLiteral("user-7"), email, {}, {}, registerType, nickName},
                             [&done] { done = true; });
        QTRY_VERIFY(done);
    }

    // A code other than 0 can be paired with a good link, to show that the code alone is enough to
    // refuse the reply.
    void linkReply(const QJsonValue &link, int code = 0)
    {
        m_fake.addScenario({{"path", "/v1/invite/create"},
                            {"code", code},
                            {"data", QJsonObject{{"key", "k"}, {"link", link}}},
                            {"msg", ""}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
        ServiceTestSupport::resetClient(true);
    }
    void init()
    {
        m_fake.reset();
        m_clipboard.clear();
        m_temp.make();
        // The old store has to let go of its file before the file is removed and a new store opens
        // the same path. On the first run there is nothing to remove, and the result of remove()
        // is ignored.
        m_store.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("store.sqlite")));
        m_store = std::make_unique<PersistenceController>(m_dir.filePath(QStringLiteral("store.sqlite")),
                                                          KestruneModel::model());
        QString error;
        QVERIFY2(m_store->load(&error), qPrintable(error));
        m_store->start();
        // start() brings a current user without any sign-in; the tests begin only when it is
        // there.
        QTRY_VERIFY(m_store->currentUser());
    }
    void cleanup() { m_store.reset(); }

    void countsFromTheServiceAreKept_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("code 0") << 0;
        QTest::newRow("a code that is not 0 still carries counts") << 7;
    }
    void countsFromTheServiceAreKept()
    {
        QFETCH(int, code);
        auto panel = make();
        // With new settings and no reply yet, the message falls back to 1 and 5. The reply below
        // uses other numbers, so the change can be seen.
        QCOMPARE(panel->rewardMessage().gpt4, QStringLiteral("1 GPT-4 Turbo"));
        QCOMPARE(panel->rewardMessage().gpt35, QStringLiteral("5 GPT-3.5 Turbo"));
        m_fake.addScenario({{"path", "/v1/invite/config"},
                            {"code", code},
                            {"data", QJsonObject{{"GPT3Dot5Count", 10}, {"GPT4Count", 2}}},
                            {"msg", ""}});
        panel->prepare();
        QTRY_COMPARE(panel->gpt40(), 2);
        // Both counts come in one reply, so once the first has changed the second can be read
        // without waiting.
        QCOMPARE(panel->gpt35(), 10);
        const InvitePanelModel::RewardMessage message = panel->rewardMessage();
        QVERIFY(message.text.contains(QStringLiteral("2 GPT-4 Turbo and 10 GPT-3.5 Turbo")));
        // Kept for the next opening, whoever is signed in.
        auto again = make();
        // This second model never calls prepare(), so its counts can only be those the first one
        // left behind.
        QCOMPARE(again->gpt40(), 2);
        QCOMPARE(again->gpt35(), 10);
    }

    void whoMustSignInFirst_data()
    {
        QTest::addColumn<QString>("registerType");
        QTest::addColumn<AppState>("appState");
        QTest::addColumn<bool>("needSignin");
        // A "device" registration must sign in even when the device is bound. For "phone" the app
        // state decides, and "oauth2" passes even while that state is unknow.
        QTest::newRow("guest") << "device" << AppState::binged << true;
        QTest::newRow("phone") << "phone" << AppState::binged << false;
        QTest::newRow("phone, device not bound") << "phone" << AppState::unbing << true;
        QTest::newRow("account") << "oauth2" << AppState::unknow << false;
    }
    void whoMustSignInFirst()
    {
        QFETCH(QString, registerType);
        QFETCH(AppState, appState);
        QFETCH(bool, needSignin);
        signIn(registerType);
        m_temp.context().appstate.send(appState);
        auto panel = make();
        panel->prepare();
        QCOMPARE(panel->needSignin(), needSignin);
        // An account sign-in brings the copy controls.
        m_temp.context().loginState.send(AppLoginState::accountLogin);
        // The panel follows the login state by itself: the answer changes at once, without a
        // second prepare(). In the guest row it goes from true to false.
        QVERIFY(!panel->needSignin());
    }

    void theLinkIsResolvedKeptAndCopied_data()
    {
        QTest::addColumn<QJsonValue>("link");
        QTest::addColumn<QString>("kept");
        // A bare path is joined to the site's base address, while a complete web address is kept
        // as it came.
        QTest::newRow("a path") << QJsonValue("abc") << "https://www.orbel.ai/abc";
        QTest::newRow("an address") << QJsonValue("https://example.com/i/9") << "https://example.com/i/9";
    }
    void theLinkIsResolvedKeptAndCopied()
    {
        QFETCH(QJsonValue, link);
        QFETCH(QString, kept);
        signIn(QStringLiteral("phone"), QStringLiteral("Ann"));
        int copies = 0;
        // The comparison adds 1 for a matching event and 0 for others, so the sum shows that one
        // press logs exactly one copy. The observer writes to a local variable and is therefore
        // removed within the test.
        const auto token = AnalyticsSink::instance().addObserver(
            [&copies](const QString &name, const std::optional<QVariantMap> &) {
                copies += name == QLatin1String("Setting_invite_copy");
            });
        auto panel = make();
        linkReply(link);
        panel->createLink();
        QVERIFY(panel->loading());
        QTRY_VERIFY(panel->copied());
        AnalyticsSink::instance().removeObserver(token);
        QVERIFY(!panel->loading());
        QCOMPARE(panel->inviteLink(), kept);
        QCOMPARE(m_clipboard, QStringList{kept});
        QCOMPARE(copies, 1);
        QCOMPARE(m_temp.context().defaults().inviteLink(), std::optional(kept));
        const QJsonObject sent = m_fake.requestsTo(QStringLiteral("/v1/invite/create")).last();
        // The nickname stored by signIn() travels in the body of the create request.
        QVERIFY(sent.value("body").toString().contains(QStringLiteral("Ann")));
        // Pins the length of the "copied" state from both sides: it still holds one millisecond
        // before copiedMs and is over exactly at it.
        m_scheduler.advance(InvitePanelModel::copiedMs - 1);
        QVERIFY(panel->copied());
        m_scheduler.advance(1);
        QVERIFY(!panel->copied());
    }

    // A failed request, a refusing code, or a link that is no web address: the error line, the old link kept.
    void aBadReplyKeepsTheOldLink_data()
    {
        QTest::addColumn<QJsonValue>("link");
        QTest::addColumn<int>("code");
        // The first three rows have code 0, so it is the link that is refused; the last has a
        // usable link, so it is the code.
        QTest::newRow("javascript") << QJsonValue("javascript:alert(1)") << 0;
        QTest::newRow("file") << QJsonValue("file:///etc/passwd") << 0;
        QTest::newRow("empty") << QJsonValue("") << 0;
        QTest::newRow("code 1") << QJsonValue("abc") << 1;
    }
    void aBadReplyKeepsTheOldLink()
    {
        QFETCH(QJsonValue, link);
        QFETCH(int, code);
        // The old link is stored before the model is made, so there is something that a bad reply
        // could wrongly replace.
        m_temp.context().defaults().setInviteLink(QStringLiteral("https://www.orbel.ai/old"));
        auto panel = make();
        panel->prepare();
        linkReply(link, code);
        panel->createLink();
        QTRY_VERIFY(panel->getLinkError());
        QVERIFY(!panel->loading());
        QVERIFY(!panel->copied());
        QVERIFY(m_clipboard.isEmpty());
        QCOMPARE(panel->inviteLink(), QStringLiteral("https://www.orbel.ai/old"));
        QCOMPARE(m_temp.context().defaults().inviteLink(),
                 std::optional(QStringLiteral("https://www.orbel.ai/old")));
        // The next press starts clean.
        panel->createLink();
        // Checked without waiting: createLink() clears the error as it starts, before the new
        // reply can come in.
        QVERIFY(!panel->getLinkError());
    }
};

QTEST_MAIN(tst_InvitePanelModel)
#include "tst_InvitePanelModel.moc"
