/*
 * Drives the user-data manager through full refreshes, retries, periodic runs, held start-up runs
 * and changes of user. The quick prompt, prompt order and contact list steps only store their
 * completion callback until answer() calls it, and the scheduler puts work into SteppedTimers,
 * whose clock moves only with advance(). Of the steps, only the profile goes over HTTP to the fake
 * service, so its checks wait with QTRY macros while the others compare at once. init() builds the
 * store, context and manager anew before each test, and cleanup() takes them down.
 */
#include "App/UserData/UserDataManager.h"
#include "Foundation/NotificationCenter.h"
#include "Service/PublicConfigure.h"
#include "Service/SignInContext.h"
#include "Service/UserEndpoints.h"
#include "Store/Entities/AIUser.h"
#include "../Service/ServiceTestSupport.h"
#include "../Store/StoreFixture.h"
#include "TemporaryAppContext.h"

#include <QTest>

#include <cmath>

using Command = UserDataManager::Command;
using State = UserDataManager::State;

namespace {
// Timers the test steps: each piece of work runs once its time has come.
struct SteppedTimers
{
    // Milliseconds on the test's own clock; the times in due are absolute on it, not waits.
    qint64 now = 0;
    QList<std::pair<qint64, std::function<void()>>> due;
    // The clock jumps to its new time before any work runs, so work scheduled by a run counts its
    // wait from the end of the step. The scan starts over after each run, because the work may
    // have changed the list and the index would no longer fit. Work that falls due by the new time
    // runs in the same call, even if it was added during it.
    void advance(qint64 ms)
    {
        now += ms;
        for (bool ran = true; ran;) {
            ran = false;
            for (qsizetype i = 0; i < due.size(); ++i) {
                if (due[i].first <= now) {
                    // Taken out of the list before the call, so it runs once and may itself append
                    // to the list.
                    const auto work = due.takeAt(i).second;
                    work();
                    ran = true;
                    break;
                }
            }
        }
    }
    // The remaining waits, shortest first: with the clock at 1000, work due at 5000 gives 4000.
    QList<qint64> pending() const
    {
        QList<qint64> times;
        for (const auto &[at, work] : due)
            times.append(at - now);
        std::sort(times.begin(), times.end());
        return times;
    }
};

// Without a token the record has no token object at all, which loginStates tells apart from a
// record that has one. The fields have to be ones SignInRecord::fromJson accepts, since its result
// is dereferenced directly.
SignInRecord record(const QString &id, const QString &type, const std::optional<QString> &token)
{
    QJsonObject json{{"id", id},          {"email", ""}, {"phone", ""}, {"avatar", ""},
                     {"register_type", type}, {"nickname", "N"}};
    if (token)
        json.insert("token", QJsonObject{{"token", *token},
                                         {"expire_at", 4102444800LL},
                                         {"refresh_token", "r"},
                                         {"refresh_expire_at", 4102444800LL}});
    return *SignInRecord::fromJson(json);
}
} // namespace

// The user-data manager on a real store and an app context of its own, its profile step against the fake
// service; the prompt and bot steps are answered by the test (their runs have their own tests).
class tst_UserDataManager : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    std::unique_ptr<StoreFixture> m_store;
    TemporaryAppContext m_contexts;
    SteppedTimers m_timers;
    std::unique_ptr<UserDataManager> m_manager;
    // Callbacks of the runs that are still unanswered, oldest first. The size of an entry is
    // therefore the number of open runs, not of all runs so far.
    QHash<Command, QList<UserDataManager::Done>> m_started;
    // Each token passed to setAuthorization, in order, so a repeated or missing call shows as well
    // as a wrong value.
    QStringList m_headers;
    double m_updatePrompt = 0;
    // Kept from init(), so that a test can add a step and build another manager from the set.
    UserDataManager::Steps m_steps;
    // Work handed to whenSettled; it stays here until the test calls it.
    QList<std::function<void()>> m_held;

    AppContext &context() { return m_contexts.context(); }
    // Has the store refresh its user from these fields and runs the event loop until the store
    // reports back. After 5 s without a report it only warns, and the user returned is whatever
    // the store has then.
    AIUser *signInUser(const QString &id)
    {
        bool done = false;
        m_store->controller->refreshUser(SignInFields{id, {}, {}, {}, "phone", "N"}, [&done] { done = true; });
        if (!QTest::qWaitFor([&done] { return done; }, 5000))
            qWarning("no current user");
        return m_store->controller->currentUser();
    }
    // Ends the oldest open run of the command; no failure means success. The callback leaves the
    // list before it is called, so a run that starts as a result counts as a new one. With no open
    // run it warns and does nothing.
    void answer(Command command, const std::optional<UserDataManager::Failure> &failure = std::nullopt)
    {
        if (m_started[command].isEmpty())
            qWarning("nothing to answer");
        else
            m_started[command].takeFirst()(failure);
    }
    int userInfoRequests() { return int(m_fake.requestsTo("/v1/user/info").size()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
        qRegisterMetaType<Command>();
    }
    void init()
    {
        m_fake.reset();
        ServiceTestSupport::resetClient(false);
        m_store = std::make_unique<StoreFixture>();
        m_contexts.make();
        m_timers = SteppedTimers();
        m_started.clear();
        m_headers.clear();
        m_updatePrompt = 0;
        m_held.clear();
        UserDataManager::Steps steps;
        for (Command command : {Command::quickPrompt, Command::promptOrder, Command::contactList}) {
            // Each lambda holds its own copy of command, so the three steps file their callbacks
            // under different keys.
            auto step = [this, command](AIUser *, UserDataManager::Done done) { m_started[command].append(done); };
            if (command == Command::quickPrompt)
                steps.quickPrompt = step;
            else if (command == Command::promptOrder)
                steps.promptOrder = step;
            else
                steps.contactList = step;
        }
        // Sets the real shared header as well as noting the token, because the profile request
        // takes its authorization from there and aSignedInUserGetsOneFullRefresh checks what
        // arrives.
        steps.setAuthorization = [this](const QString &token) {
            m_headers.append(token);
            AINetwork::PublicConfigure::shared().setHeader(QStringLiteral("Authorization"), token);
        };
        // Read at each call, so a test can change m_updatePrompt after the manager has been built.
        steps.updatePromptSeconds = [this] { return m_updatePrompt; };
        m_steps = steps;
        m_manager = std::make_unique<UserDataManager>(context(), *m_store->controller, steps);
        m_manager->setScheduler([this](int ms, std::function<void()> work) {
            m_timers.due.append({m_timers.now + ms, std::move(work)});
        });
    }
    void cleanup()
    {
        // The manager goes first, as it was built on the context and on the store's controller.
        m_manager.reset();
        m_contexts.reset();
        m_store.reset();
    }

    // The context holds a sign-in record with a token, but the store has no current user. That
    // alone keeps both the observing and a direct request from starting a step or setting the
    // header.
    void withoutAUserNothingHappens()
    {
        context().replaceUserLoginInfo(record("u1", "phone", "tok"));
        m_manager->startObserving();
        m_manager->requestSync(Command::quickPrompt);
        // The hash itself is empty only while no step has run, since a step creates the entry for
        // its command.
        QVERIFY(m_started.isEmpty());
        QVERIFY(m_headers.isEmpty());
    }

    // Observing with a signed-in user starts the profile, the quick prompts and the contact list
    // by itself. The prompt order is not among them while the quick prompts are unanswered.
    void aSignedInUserGetsOneFullRefresh()
    {
        const QString token = "fake-token-1";
        signInUser("u1");
        context().replaceUserLoginInfo(record("u1", "phone", token));
        m_manager->startObserving();
        QCOMPARE(m_headers, QStringList{token});
        QCOMPARE(m_started.value(Command::quickPrompt).size(), 1);
        QCOMPARE(m_started.value(Command::contactList).size(), 1);
        QVERIFY(m_started.value(Command::promptOrder).isEmpty());
        QTRY_COMPARE(userInfoRequests(), 1);
        QCOMPARE(m_fake.requestsTo("/v1/user/info").value(0).value("headers").toObject().value("authorization").toString(),
                 token);
        // The same state again is dropped.
        context().loginState.send(AppLoginState::accountLogin);
        QCOMPARE(m_started.value(Command::quickPrompt).size(), 1);
    }

    void loginStates()
    {
        signInUser("u1");
        context().replaceUserLoginInfo(record("d1", "device", "guest"));
        m_manager->startObserving();
        QCOMPARE(m_headers, QStringList{"guest"});
        // The guest's runs have to end first: a command asked for while it still runs is dropped,
        // so the account's refresh would start nothing.
        answer(Command::quickPrompt);
        answer(Command::contactList);
        // Only the end of the profile run matters here, not whether the service accepts the
        // made-up token.
        QTRY_COMPARE(m_manager->state(Command::accountInfo) == State::loading, false);
        context().replaceUserLoginInfo(record("u1", "phone", "account")); // device → account: again
        QCOMPARE(m_headers, (QStringList{"guest", "account"}));
        // The guest's run was answered and left the list, so the 1 is the account's.
        QCOMPARE(m_started.value(Command::quickPrompt).size(), 1);
        context().replaceUserLoginInfo(std::nullopt); // signed out: the header stays as it was
        QCOMPARE(m_headers.size(), 2);
        context().replaceUserLoginInfo(record("u1", "phone", std::nullopt)); // no token: nothing
        QCOMPARE(m_headers.size(), 2);
    }

    // A notification starts a command only if it carries the manager's own user and a real Command
    // value. The four payloads each miss one of these: another object as the user, no user, no
    // command, and the command as a string.
    void onlyThisUsersCommandsRun()
    {
        AIUser *user = signInUser("u1");
        m_manager->startObserving();
        QObject other;
        const QVariant command = QVariant::fromValue(Command::contactList);
        for (const QVariant &payload :
             {QVariant(QVariantMap{{"user", QVariant::fromValue<QObject *>(&other)}, {"command", command}}),
              QVariant(QVariantMap{{"command", command}}), QVariant(QVariantMap{{"user", QVariant::fromValue<QObject *>(user)}}),
              QVariant(QVariantMap{{"user", QVariant::fromValue<QObject *>(user)}, {"command", "contactList"}})})
            NotificationCenter::shared().post(UserDataManager::syncNotificationName, payload);
        QVERIFY(m_started.value(Command::contactList).isEmpty());
        m_manager->requestSync(Command::contactList);
        m_manager->requestSync(Command::contactList); // dropped while it runs
        QCOMPARE(m_started.value(Command::contactList).size(), 1);
        answer(Command::contactList);
        m_manager->requestSync(Command::contactList);
        // The first run has been answered, so this is the second, which the finished state lets
        // through.
        QCOMPARE(m_started.value(Command::contactList).size(), 1);
    }

    // The wait is the number of failures squared, in seconds. Failures 1 and 2 wait 1000 and 4000
    // ms, the success leaves the count at 2, and failures 3 and 4 wait 9000 and 16000 ms. The
    // fifth failure schedules nothing, which ends the loop with the state failed.
    void retriesAfterOneFourNineAndSixteenSeconds()
    {
        signInUser("u1");
        m_manager->startObserving();
        const UserDataManager::Failure failed{ServiceError{"offline", 0}, true};
        m_manager->requestSync(Command::contactList);
        QList<qint64> waits;
        // Failures with a success between them: the count goes on.
        for (bool succeeds : {false, false, true, false, false, false}) {
            answer(Command::contactList, succeeds ? std::nullopt : std::optional(failed));
            if (succeeds) {
                // After a success no retry is pending to start the next run, so the test asks for
                // it; after a failure advance() starts it.
                m_manager->requestSync(Command::contactList);
                continue;
            }
            if (m_timers.pending().isEmpty())
                break;
            waits.append(m_timers.pending().first());
            m_timers.advance(waits.last());
        }
        QCOMPARE(waits, (QList<qint64>{1000, 4000, 9000, 16000}));
        QCOMPARE(m_manager->state(Command::contactList), State::failed);
        QVERIFY(m_timers.pending().isEmpty());
    }

    void failuresThatAreNotRetried()
    {
        signInUser("u1");
        m_manager->startObserving();
        m_manager->requestSync(Command::quickPrompt);
        // The last field, false here and true in the retry test, is what rules out a retry.
        answer(Command::quickPrompt, UserDataManager::Failure{ServiceError{"bad", 1003}, false});
        QCOMPARE(m_manager->state(Command::quickPrompt), State::failed);
        QVERIFY(m_timers.pending().isEmpty());
        // The profile with a refused account token (no record while the device is tied to an account).
        AINetwork::SignInContext::shared().setAppInitAble(true);
        AINetwork::SignInContext::shared().setUserLoginInfo(std::nullopt);
        AINetwork::SignInContext::shared().setAppState(AINetwork::AppState::binged);
        // The token adapter joins the interceptors so that the profile request meets the sign-in
        // state set above.
        AINetwork::PublicConfigure::shared().appendInterceptor(TokenAdapter::shared());
        m_manager->requestSync(Command::accountInfo);
        QTRY_COMPARE(m_manager->state(Command::accountInfo), State::failed);
        QVERIFY(m_timers.pending().isEmpty());
    }

    // The stored number within half an hour and a week, whatever an earlier version kept: past about 24.8
    // days its milliseconds overflowed the timer, which never ran again.
    void periodIsClamped_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("seconds");
        QTest::newRow("absent") << 0.0 << 1800;
        QTest::newRow("ten minutes") << 600.0 << 1800;
        QTest::newRow("two hours") << 7200.0 << 7200;
        // As milliseconds this is 2147484000, just above the largest 32-bit int, 2147483647. The
        // limit of a week is 604800000 ms and fits.
        QTest::newRow("just over 24.8 days") << 2147484.0 << 7 * 86400;
        // The limit has to be applied to the double: converting so large a value to an int first
        // is undefined in C++.
        QTest::newRow("beyond an int") << 1e300 << 7 * 86400;
        // Comparisons with NaN are false, so it slips past a plain pair of limits; the shortest
        // period is expected for it.
        QTest::newRow("not a number") << std::nan("") << 1800;
    }
    void periodIsClamped()
    {
        QFETCH(double, stored);
        QFETCH(int, seconds);
        QCOMPARE(UserDataManager::periodSeconds(stored), seconds);
        signInUser("u1");
        m_manager->startObserving();
        m_updatePrompt = stored;
        m_manager->requestSync(Command::quickPrompt);
        answer(Command::quickPrompt);
        // Compared as a whole list, so a second pending timer would fail the check as well as a
        // wrong wait.
        QCOMPARE(m_timers.pending(), QList<qint64>{qint64(seconds) * 1000});
    }

    void periodicRunsAndTheirInterval()
    {
        signInUser("u1");
        m_manager->startObserving();
        m_updatePrompt = 7200;
        // The clock stands still between the rounds, so whatever timers they leave fall due
        // together at 7200000 ms.
        for (int run = 0; run < 2; ++run) {
            m_manager->requestSync(Command::quickPrompt);
            answer(Command::quickPrompt);
            // The prompt order has an open run here because the quick prompts have just finished.
            answer(Command::promptOrder);
        }
        // Two finished syncs, one pending run per command.
        m_timers.advance(7200 * 1000);
        QCOMPARE(m_started.value(Command::quickPrompt).size(), 1);
        QCOMPARE(m_started.value(Command::promptOrder).size(), 1);
    }

    void theProfileKeepsThePresentToken()
    {
        // A token the fake knows: its device sign-in.
        const auto reply = ServiceTestSupport::send(AINetwork::deviceLogin());
        QVERIFY(reply && reply->ok());
        const QString token = QJsonDocument::fromJson(reply->value().body).object()["data"].toObject()["token"].toObject()["token"].toString();
        signInUser("u1");
        context().replaceUserLoginInfo(record("u1", "phone", token));
        m_manager->startObserving();
        QTRY_COMPARE(m_manager->state(Command::accountInfo), State::succeed);
        // The fake's profile is the device's; the token stays the one the program holds.
        QCOMPARE(context().userLoginInfo()->token(), std::optional<QString>(token));
        // The record went in as "phone"; that it now says "device" shows the profile reply did
        // arrive and replace it, so the unchanged token above was kept on purpose of the merge and
        // not for want of a reply.
        QCOMPARE(context().userLoginInfo()->registerType(), "device");
    }

    // Runs asked for before start-up settles wait for it, each once; those held across another user's
    // restart are dropped, and the new user's run.
    void runsWaitUntilSettled()
    {
        m_steps.whenSettled = [this](std::function<void()> step) { m_held.append(std::move(step)); };
        // The steps are handed over at construction, so adding whenSettled takes a new manager.
        m_manager = std::make_unique<UserDataManager>(context(), *m_store->controller, m_steps);
        signInUser("u1");
        context().replaceUserLoginInfo(record("u1", "phone", "tok"));
        m_manager->startObserving();
        QCOMPARE(m_held.size(), 3); // profile, prompts, bots
        QVERIFY(m_started.isEmpty());
        // A held command already counts as loading, which is why asking for it again adds nothing
        // to the held work.
        QCOMPARE(m_manager->state(Command::contactList), State::loading);
        m_manager->requestSync(Command::contactList); // already waiting: dropped
        QCOMPARE(m_held.size(), 3);

        signInUser("u2");
        m_manager->restartObserving();
        QCOMPARE(m_held.size(), 6);
        // The list is emptied before the loop, so a step that holds more work appends to a new
        // list and not to the one being walked. Of the six, the three held for u1 do nothing and
        // the three for u2 run, hence one start per command below instead of two.
        for (const auto &step : std::exchange(m_held, {}))
            step();
        QCOMPARE(m_started.value(Command::quickPrompt).size(), 1);
        QCOMPARE(m_started.value(Command::contactList).size(), 1);
        QTRY_COMPARE(userInfoRequests(), 1);
        answer(Command::contactList);
        QCOMPARE(m_manager->state(Command::contactList), State::succeed);
    }

    // The failed run leaves a retry due at 1000 ms, and that timer is still in m_timers after the
    // change of user. The restart clears the state and the failure count, and the old timer must
    // not start the contact list for u2.
    void anotherUserStartsAfresh()
    {
        signInUser("u1");
        m_manager->startObserving();
        m_manager->requestSync(Command::contactList);
        answer(Command::contactList, UserDataManager::Failure{ServiceError{"offline", 0}, true});
        QCOMPARE(m_manager->state(Command::contactList), State::failed);
        signInUser("u2");
        m_manager->restartObserving();
        // The context was given no sign-in record in this test, so the restart begins no refresh
        // that would make the state loading.
        QCOMPARE(m_manager->state(Command::contactList), State::normal);
        QCOMPARE(m_manager->failureCount(Command::contactList), 0);
        m_timers.advance(1000); // the old user's retry does nothing
        QVERIFY(m_started.value(Command::contactList).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_UserDataManager)
#include "tst_UserDataManager.moc"
