/*
 * Runs AppContext through start, sign-in, sign-out, request errors and its stored switches, with
 * recorders in place of the request pipeline and the windows. A saved sign-in goes to the secret
 * store first and then to the settings; an observation of the stored record later publishes the
 * login state and hands the token to the pipeline. Much of this happens on later turns of the
 * event loop, so checks made straight after a call show what is done at once, and the QTRY checks
 * show what follows. Before each test init builds a new context on empty settings and clears the
 * shared recorders.
 */
#include "App/AppContext.h"
#include "App/Links/ShellManagers.h"
#include "App/Links/UserStoreLink.h"
#include "App/Login/LoginRecordStore.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/MemorySecretStore.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "RecordingSecretStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Stands in for the request pipeline until the service client installs itself.
class PipelineRecorder : public ServiceClientLink
{
public:
    // Empty after setAuthorization without a token and after dropSharedHeaders alike; the entries
    // in calls tell the two apart.
    std::optional<QString> authorization;
    QStringList calls;
    // The token the adapter was given with each push of a started context.
    QList<std::optional<QString>> startedTokens;
    // Pushes made before the start is through are left out, so the first entry of startedTokens is
    // what the started context began with.
    void setSignInState(bool appInitAble, const std::optional<SignInRecord> &record, AppState) override
    {
        if (appInitAble)
            startedTokens.append(record ? record->token() : std::nullopt);
    }
    // Logs only whether a token came, so tests can compare the order of calls without naming
    // tokens.
    void setAuthorization(const std::optional<QString> &token) override
    {
        authorization = token;
        calls.append(token ? QStringLiteral("auth") : QStringLiteral("noauth"));
    }
    void dropSharedHeaders() override
    {
        authorization.reset();
        calls.append(QStringLiteral("drop"));
    }
    void installTokenAdapter() override { calls.append(QStringLiteral("adapter")); }
    void cancelAllRequests() override { calls.append(QStringLiteral("cancel")); }
    void touchCompletionEmpty() override { calls.append(QStringLiteral("touch")); }
    // The callback is never run, so a test sees the context as it is while that request stays
    // unanswered.
    void sendCompletionEmpty(std::function<void(const std::optional<QString> &)>) override
    {
        calls.append(QStringLiteral("send"));
    }
};

// The store's link once a current user exists.
class KnownUser : public UserStoreLink
{
public:
    std::optional<QString> currentUserRegisterType() override { return QStringLiteral("phone"); }
};

// Keeps the requests in the order the window was opened; an empty entry means it was opened
// without one.
class WindowRecorder : public ShellManagers
{
public:
    int signInClosed = 0;
    QList<std::optional<ImportLoginInfo>> signInShown;
    void closeSignInWindow() override { ++signInClosed; }
    void showSignInWindow(const std::optional<ImportLoginInfo> &request) override
    {
        signInShown.append(request);
    }
};

// Builds the record through SignInRecord::fromJson, as parsed data would be. The result is
// dereferenced unchecked, so the fields here must stay enough for a valid record. Without a token
// the whole token object is left out; with "T1" the refresh token is "R-T1". The qint64 casts are
// needed because the expiry value does not fit a 32-bit int.
SignInRecord record(const QString &id, const QString &type, const std::optional<QString> &token)
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("email"), QString()},
                     {QStringLiteral("phone"), QString()},
                     {QStringLiteral("avatar"), QString()},
                     {QStringLiteral("register_type"), type},
                     {QStringLiteral("nickname"), QStringLiteral("n")}};
    if (token)
        json.insert(QStringLiteral("token"),
                    QJsonObject{{QStringLiteral("token"), *token},
                                {QStringLiteral("expire_at"), qint64(4102444800)},
                                {QStringLiteral("refresh_token"), QStringLiteral("R-") + *token},
                                {QStringLiteral("refresh_expire_at"), qint64(4102444800)}});
    return *SignInRecord::fromJson(json);
}
} // namespace

class tst_AppContextLogin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaultHelper> m_defaults;
    MemorySecretStore m_secrets;
    PipelineRecorder m_pipeline;
    WindowRecorder m_windows;
    // Built on m_defaults and given pointers to the secrets and recorders above, so it has to go
    // before they do.
    std::unique_ptr<AppContext> m_context;
    QList<AppLoginState> m_states;

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private Q_SLOTS:
    void init()
    {
        // The files go before the helper opens them, or it would read the previous test's
        // settings.
        QFile::remove(path("local.conf"));
        QFile::remove(path("group.conf"));
        m_defaults = std::make_unique<UserDefaultHelper>(path("local.conf"), path("group.conf"));
        // The secret store lives as long as the test class, so a token left by the last test would
        // otherwise be found at the next start.
        m_secrets.remove(QStringLiteral("userLoginInfo"));
        // Assigning a new recorder empties its fields but keeps its address, which the context is
        // given below.
        m_pipeline = PipelineRecorder();
        m_windows.signInClosed = 0;
        m_windows.signInShown.clear();
        m_context = std::make_unique<AppContext>(*m_defaults);
        m_context->setSecretStore(&m_secrets);
        m_context->setServiceClient(&m_pipeline);
        m_context->setManagers(&m_windows);
        m_states.clear();
        // Subscribed before a test calls start(), so the states published by the start are in the
        // list too.
        m_context->loginState.subscribe(m_context.get(), [this](AppLoginState s) { m_states.append(s); });
    }
    // init replaces m_defaults, so the context built on the old one must be gone by then.
    void cleanup() { m_context.reset(); }

    // The sign-in window opens with the request a poster attaches (the heading after code 1006), and with the
    // default one when the post carries none.
    void signInPostsCarryTheirRequest()
    {
        m_context->start();
        NotificationCenter::shared().post(
            QStringLiteral("ShowLoginNotificationName"),
            QVariantMap{{QStringLiteral("closeAble"), false},
                        {QStringLiteral("incomeTitle"), QStringLiteral("Please sign in to continue")}});
        NotificationCenter::shared().post(QStringLiteral("ShowLoginNotificationName"));
        // No wait is needed, since both posts have reached the window by the time post() returns.
        QCOMPARE(m_windows.signInShown.size(), 2);
        QVERIFY(m_windows.signInShown[0]);
        QCOMPARE(m_windows.signInShown[0]->incomeTitle, QStringLiteral("Please sign in to continue"));
        QVERIFY(!m_windows.signInShown[0]->closeAble);
        QVERIFY(!m_windows.signInShown[1]);
        // Unlike the posts, this call is given time, as the window need not be open when it
        // returns.
        m_context->presentSignInWindow();
        QTRY_COMPARE(m_windows.signInShown.size(), 3);
        QVERIFY(!m_windows.signInShown[2]);
    }

    void firstLaunchStaysSignedOutUntilADeviceSignIn()
    {
        m_context->start();
        QVERIFY(m_context->appInitAble());
        // Only the first three calls are fixed: the token adapter goes in before the first request
        // is sent. Later pushes may follow.
        QCOMPARE(m_pipeline.calls.mid(0, 3), (QStringList{"adapter", "touch", "send"}));
        // Gives queued work time to run, so a second state published by mistake would be caught by
        // the exact comparison.
        QTest::qWait(20);
        QCOMPARE(m_states, QList<AppLoginState>{AppLoginState::unLogin});
        m_context->saveUserLoginInfo(
            record(QStringLiteral("7"), QStringLiteral("device"), QStringLiteral("T1")));
        QTRY_COMPARE(m_states.size(), 2);
        QCOMPARE(m_states.last(), AppLoginState::deviceLogin);
        // The token gets its own wait because it need not reach the pipeline together with the
        // state.
        QTRY_COMPARE(m_pipeline.authorization, QStringLiteral("T1"));
        QCOMPARE(m_defaults->currentUserId(), QStringLiteral("7"));
    }

    void accountRecordIsSentOnceAndClosesTheSignInWindow_data()
    {
        QTest::addColumn<QString>("registerType");
        QTest::addColumn<AppLoginState>("expected");
        QTest::newRow("phone") << "phone" << AppLoginState::accountLogin;
        // Whatever begins with "device" is a device sign-in, so "device-2" counts; the next row
        // shows that case matters.
        QTest::newRow("device prefix") << "device-2" << AppLoginState::deviceLogin;
        QTest::newRow("capital Device is an account") << "Device" << AppLoginState::accountLogin;
    }
    void accountRecordIsSentOnceAndClosesTheSignInWindow()
    {
        QFETCH(QString, registerType);
        QFETCH(AppLoginState, expected);
        m_context->start();
        const SignInRecord r = record(QStringLiteral("9"), registerType, QStringLiteral("T2"));
        m_context->saveUserLoginInfo(r);
        // The two states are the signed-out one from the start and the one from this record.
        QTRY_COMPARE(m_states.size(), 2);
        QCOMPARE(m_states.last(), expected);
        // A device sign-in leaves the window open, since the user has not signed in to an account.
        QCOMPARE(m_windows.signInClosed, expected == AppLoginState::accountLogin ? 1 : 0);
        // Saving the same record again must publish nothing. There is no event to wait for, so a
        // fixed pause gives a wrong third state time to appear.
        m_context->saveUserLoginInfo(r);
        QTest::qWait(50);
        QCOMPARE(m_states.size(), 2);
        if (registerType == QLatin1String("phone"))
            QTRY_COMPARE(m_context->appstate.value(), AppState::binged);
    }

    void tokenLivesInTheSecretStoreOnly()
    {
        m_context->start();
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("SECRET-T")));
        // Writes pending settings to disk, since the check below reads the files and not the
        // settings in memory.
        m_defaults->localStorage().synchronize();
        for (const char *file : {"local.conf", "group.conf"}) {
            QFile f(path(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains("SECRET-T"), file);
        }
        QVERIFY(m_secrets.value(QStringLiteral("userLoginInfo"))->contains("SECRET-T"));
        // A fresh context finds the whole record again.
        AppContext again(*m_defaults);
        again.setSecretStore(&m_secrets);
        std::optional<SignInRecord> loaded;
        again.loadUserLoginInfo([&loaded](const std::optional<SignInRecord> &record) { loaded = record; });
        // The record comes through a callback, possibly on a later turn.
        QTRY_VERIFY(loaded);
        QCOMPARE(loaded->token(), QStringLiteral("SECRET-T"));
    }

    // With a keyring that answers later, the start goes on only once the stored record's token has been
    // read: the token adapter starts with the stored sign-in, and nothing runs inside start() itself.
    void startFollowsTheKeyringsAnswer()
    {
        RecordingSecretStore keyring;
        KnownUser user;
        m_context->setSecretStore(&keyring);
        m_context->setUserStore(&user);
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("T9")));
        QVERIFY(m_defaults->groupStorage()->userLoginInfo().isEmpty()); // the token is kept first
        // The stored record has to be there before start(), or the context would start signed out
        // and prove nothing about the token.
        QTRY_VERIFY(!m_defaults->groupStorage()->userLoginInfo().isEmpty());

        // Shows that start() does not wait in an event loop of its own: such a loop would run this
        // queued call and set the flag before start() returned.
        bool queued = false;
        QMetaObject::invokeMethod(
            m_context.get(), [&queued] { queued = true; }, Qt::QueuedConnection);
        m_context->start();
        QVERIFY(!queued);
        QVERIFY(!m_context->appInitAble());
        QVERIFY(!m_pipeline.calls.contains(QStringLiteral("adapter")));
        QTRY_VERIFY(m_context->appInitAble());
        // Looks at the first push, not the last: a start with an empty token that is corrected
        // afterwards would fail here.
        QCOMPARE(m_pipeline.startedTokens.first(), std::optional<QString>(QStringLiteral("T9")));
        QVERIFY(m_pipeline.calls.contains(QStringLiteral("adapter")));
        QTRY_COMPARE(m_pipeline.authorization, QStringLiteral("T9"));
        // The user link is local to this test while the context lives until cleanup(), so the
        // pointer is taken back.
        m_context->setUserStore(nullptr);
    }

    // A sign-out that comes while the keyring still keeps the sign-in's token wins: the late answer does
    // not sign the user in again.
    void signOutDuringASlowSignInWins()
    {
        RecordingSecretStore keyring;
        m_context->setSecretStore(&keyring);
        m_context->start();
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("T8")));
        // No turn of the event loop passes between the save and this call, so the keyring's answer
        // is still to come.
        m_context->signOut();
        // Leaves time for the late answer to arrive; checking at once would pass even if it signed
        // the user in afterwards.
        QTest::qWait(300);
        QTRY_COMPARE(m_states.last(), AppLoginState::unLogin);
        QVERIFY(!m_context->userLoginInfo());
        QVERIFY(m_defaults->groupStorage()->userLoginInfo().isEmpty());
        // The token must not stay behind in the keyring either, even if it was kept before the
        // removal.
        QVERIFY(!keyring.kept.value(QStringLiteral("userLoginInfo")));
    }

    void signOutRunsInTwoSteps()
    {
        m_context->start();
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("T3")));
        QTRY_COMPARE(m_states.last(), AppLoginState::accountLogin);
        // Drops the calls made by the start and the sign-in, so the order checked below is that of
        // the sign-out alone.
        m_pipeline.calls.clear();
        m_context->signOut();
        // First step only removes the stored record.
        QVERIFY(m_defaults->groupStorage()->userLoginInfo().isEmpty());
        QVERIFY(!m_secrets.value(QStringLiteral("userLoginInfo")));
        // Nothing has run since signOut() returned, so the old state still stands and the pipeline
        // is untouched.
        QCOMPARE(m_states.last(), AppLoginState::accountLogin);
        QVERIFY(m_pipeline.calls.isEmpty());
        // The observation finishes it.
        QTRY_COMPARE(m_states.last(), AppLoginState::unLogin);
        // The headers go before the running requests are cancelled, and the touch comes last.
        QCOMPARE(m_pipeline.calls.mid(0, 3), (QStringList{"drop", "cancel", "touch"}));
        QVERIFY(!m_context->userLoginInfo());
        // This is the separate push of an empty token, which comes in addition to the drop above.
        QTRY_VERIFY(m_pipeline.calls.contains(QStringLiteral("noauth")));
    }

    // Signing out shows the guest on the next turn whatever the keyring does with the secrets, asks it to
    // forget them once, and a keyring that never answers holds up the next sign-in only for the store's
    // time limit.
    void signOutShowsTheGuestWhateverTheKeyringDoes_data()
    {
        QTest::addColumn<int>("answer");
        // The enum travels as an int, which spares declaring it as a meta type, and is cast back
        // in the test.
        QTest::newRow("keyring keeps") << int(RecordingSecretStore::Answer::Keeps);
        QTest::newRow("no keyring: every call refused") << int(RecordingSecretStore::Answer::Refuses);
        QTest::newRow("keyring never answers") << int(RecordingSecretStore::Answer::Never);
    }
    void signOutShowsTheGuestWhateverTheKeyringDoes()
    {
        QFETCH(int, answer);
        RecordingSecretStore keyring;
        m_context->setSecretStore(&keyring);
        m_context->start();
        // Lets the start finish first, so the states that follow belong to the sign-in and the
        // sign-out.
        QTest::qWait(20);
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("T5")));
        QTRY_COMPARE(m_states.last(), AppLoginState::accountLogin);
        // Switched only now, because the sign-in above needs a keyring that keeps its token.
        keyring.answer = RecordingSecretStore::Answer(answer);
        keyring.calls.clear();

        m_context->signOut();
        // The limit holds for the keyring that never answers too, so the guest must show without
        // waiting for the removal.
        QTRY_COMPARE_WITH_TIMEOUT(m_states.last(), AppLoginState::unLogin, 1000);
        QVERIFY(!m_context->userLoginInfo());
        QVERIFY(m_defaults->groupStorage()->userLoginInfo().isEmpty());
        // Leaves time for a repeated removal to show up; even a refused one must be asked for just
        // once.
        QTest::qWait(300);
        QCOMPARE(keyring.calls, QStringList{QStringLiteral("remove userLoginInfo")});
        QCOMPARE(m_states.last(), AppLoginState::unLogin);

        keyring.answer = RecordingSecretStore::Answer::Keeps;
        m_context->saveUserLoginInfo(
            record(QStringLiteral("6"), QStringLiteral("phone"), QStringLiteral("T6")));
        // After a keyring that never answered, this sign-in may first have to wait out the removal
        // still pending, so the limit is the store's step timeout plus two seconds for the rest.
        QTRY_COMPARE_WITH_TIMEOUT(m_pipeline.authorization, QStringLiteral("T6"),
                                  LoginRecordStore::kStepTimeoutMs + 2000);
        QCOMPARE(m_states.last(), AppLoginState::accountLogin);
    }

    void recordWithoutTokenRemovesTheHeader()
    {
        m_context->start();
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("device"), QStringLiteral("T4")));
        // The header is empty from the beginning, so it must be seen filled before an empty one
        // proves that it was removed.
        QTRY_COMPARE(m_pipeline.authorization, QStringLiteral("T4"));
        m_context->saveUserLoginInfo(record(QStringLiteral("5"), QStringLiteral("device"), std::nullopt));
        QTRY_COMPARE(m_pipeline.authorization, std::nullopt);
    }

    void requestErrorsSignOutOnlyForTheCurrentToken()
    {
        QList<QString> events;
        // The observer writes into the local list and sits in a process-wide sink, so it is taken
        // out again at the end of the test.
        const int observer = AnalyticsSink::instance().addObserver(
            [&](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
        m_context->start();
        m_context->saveUserLoginInfo(
            record(QStringLiteral("5"), QStringLiteral("phone"), QStringLiteral("NOW")));
        QTRY_COMPARE(m_states.last(), AppLoginState::accountLogin);

        // A late answer to a request sent with an earlier token: the code is one about the
        // sign-in, but "OLD" is not the current "NOW", so the user stays.
        m_context->handleRequestError({1002, QStringLiteral("expired"), true, QStringLiteral("OLD")});
        // The opposite case: the token is the current one, but 500 does not end a sign-in.
        m_context->handleRequestError({500, QStringLiteral("server"), true, QStringLiteral("NOW")});
        QTest::qWait(50);
        QVERIFY(m_context->userLoginInfo());
        // Both errors are reported to analytics even though neither signs the user out.
        QCOMPARE(events.count(QStringLiteral("Network_error")), 2);

        // Code and token both match now, so this one signs the user out.
        m_context->handleRequestError({1006, QStringLiteral("kicked"), true, QStringLiteral("NOW")});
        QTRY_COMPARE(m_states.last(), AppLoginState::unLogin);
        AnalyticsSink::instance().removeObserver(observer);
    }

    void appStateOnlyRises()
    {
        m_context->updateAppState(AppState::binged);
        // Asking for the lower state changes neither the published value nor the stored 2.
        m_context->updateAppState(AppState::unbing);
        QCOMPARE(m_context->appstate.value(), AppState::binged);
        QCOMPARE(m_defaults->localStorage().intValue(SettingsKeys::appStateKey), 2);
        // Written past the context on purpose. An update without a state reads the stored number
        // again, and 7 matches no known state, so the result is unknow even though binged was
        // reached before.
        m_defaults->localStorage().setValue(SettingsKeys::appStateKey, 7);
        m_context->updateAppState(std::nullopt);
        QCOMPARE(m_context->appstate.value(), AppState::unknow);
    }

    void withoutTheSuiteStartStopsEarly()
    {
        // The empty second path leaves the helper without a group store, where the sign-in record
        // would be kept.
        UserDefaultHelper noSuite(path("local.conf"), QString());
        AppContext context(noSuite);
        PipelineRecorder pipeline;
        context.setServiceClient(&pipeline);
        context.start();
        QVERIFY(!context.appInitAble());
        // The start gives up before it touches the pipeline, so not even the token adapter is
        // installed.
        QVERIFY(pipeline.calls.isEmpty());
    }

    void textToolsWithoutTrust()
    {
        m_context->setTrustCheck([] { return false; });
        QList<bool> sent;
        m_context->textToolEnabled.subscribe(m_context.get(), [&](bool v) { sent.append(v); });
        // The published value needs both the user's choice and trust. The choice is stored as
        // true, but false is sent as long as trust is missing.
        m_context->updateTextToolEnabled(true);
        QCOMPARE(sent.last(), false);
        QVERIFY(m_defaults->localStorage().boolValue(SettingsKeys::textToolLocalSwitch));
        QCOMPARE(m_defaults->localStorage().intValue(SettingsKeys::textToolNew), 1);
        m_context->setTrustCheck([] { return true; });
        // Without a value the stored choice is combined with the trust check again, so the tool
        // comes on without the user choosing anew.
        m_context->updateTextToolEnabled(std::nullopt);
        QCOMPARE(sent.last(), true);
    }

    void disabledApplicationKeepsItsFirstName()
    {
        m_context->start();
        m_context->addToTextToolBlackList({{QStringLiteral("bundleId"), QStringLiteral("org.app")},
                                           {QStringLiteral("name"), QStringLiteral("App")}});
        // The same bundle id comes with another name; the entry that is already there stays.
        m_context->addToTextToolBlackList({{QStringLiteral("bundleId"), QStringLiteral("org.app")},
                                           {QStringLiteral("name"), QStringLiteral("Other")}});
        QCOMPARE(m_context->textToolBlackList().value(QStringLiteral("org.app")).toString(),
                 QStringLiteral("App"));
        m_context->removeFromTextToolBlackList(QStringLiteral("org.app"));
        QVERIFY(m_context->textToolBlackList().isEmpty());
        // The map with the names and the set of ids are read separately, so a removal has to reach
        // both.
        QVERIFY(!m_context->textToolBlackListSet()->contains(QStringLiteral("org.app")));
        // An unknown program disables nothing.
        m_context->addToTextToolBlackList(
            {{QStringLiteral("bundleId"), QString()}, {QStringLiteral("name"), QString()}});
        // An empty id must not become a key, in the map or in the set.
        QVERIFY(m_context->textToolBlackList().isEmpty());
        QVERIFY(m_context->textToolBlackListSet()->isEmpty());
    }
};

// Runs on a QCoreApplication without a display; its event loop delivers the queued work that the
// QTRY checks and qWait calls depend on.
QTEST_GUILESS_MAIN(tst_AppContextLogin)
#include "tst_AppContextLogin.moc"
