#include "Core/Prompts/QuickCommandModel.h"
#include "PromptSyncFixture.h"
#include "ServiceTestSupport.h"
#include "Shell/ShellPromptSync.h"

#include <QTest>

// The user-data manager's prompt step against the fake service: a new user's built-ins come before the first
// listing, and a failure says whether trying again can help.
class tst_ShellPromptSync : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;

    struct Outcome
    {
        bool done = false;
        std::optional<UserDataManager::Failure> failure;
    };
    static UserDataManager::Done into(Outcome &outcome)
    {
        return [&outcome](const std::optional<UserDataManager::Failure> &failure) { outcome = {true, failure}; };
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    void aNewUserHoldsTheBuiltInsBeforeTheFirstListing()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        ShellPromptSync prompts(*f.store.controller, model);
        QVERIFY(f.user->prompts().isEmpty());
        Outcome outcome;
        prompts.run(f.user, into(outcome));
        // Held as soon as the run starts; the listing goes out from the store's thread after that (whether
        // it has reached the service by now is a race, so only its coming is checked).
        QCOMPARE(f.user->prompts().size(), 8);
        QTRY_VERIFY(outcome.done);
        QVERIFY(!outcome.failure);
        QVERIFY(!m_fake.requestsTo("/v1/prompt/list_all").isEmpty());
    }

    void aUserWithPromptsGetsNoneAdded()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        ShellPromptSync prompts(*f.store.controller, model);
        f.prompt("1", "a", 500);
        f.store.view()->saveData();
        Outcome outcome;
        prompts.run(f.user, into(outcome));
        QCOMPARE(f.user->prompts().size(), 1);
        QTRY_VERIFY(outcome.done);
    }

    void failures_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<bool>("retry");
        QTest::newRow("service code") << QJsonObject{{"code", 1003}, {"msg", "no"}} << false;
        QTest::newRow("refused status") << QJsonObject{{"status", 500}, {"body", ""}} << true;
    }
    void failures()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(bool, retry);
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        ShellPromptSync prompts(*f.store.controller, model);
        f.prompt("1", "a", 500);
        f.store.view()->saveData();
        scenario.insert("path", "/v1/prompt/list_all");
        m_fake.addScenario(scenario);
        Outcome outcome;
        prompts.run(f.user, into(outcome));
        QTRY_VERIFY(outcome.done);
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->retry, retry);
        // The order alone fails the same way.
        scenario.insert("path", "/v1/prompt/get_order");
        m_fake.addScenario(scenario);
        Outcome order;
        prompts.runOrder(f.user, into(order));
        QTRY_VERIFY(order.done);
        QVERIFY(order.failure);
        QCOMPARE(order.failure->retry, retry);
    }
};

QTEST_GUILESS_MAIN(tst_ShellPromptSync)
#include "tst_ShellPromptSync.moc"
