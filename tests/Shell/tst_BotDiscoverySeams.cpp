/*
 * Drives the Discover page against a fake service and reads the store after each step to see when
 * the directory's bot is written. init() scripts a listing with one bot, and the test opens its
 * card twice: once to close it without adding, once to add it. Between the steps it saves the view
 * context on purpose, since an unsaved candidate held there would be written along with it. The
 * shared controller and the discovery factory are global, so cleanup() takes both back.
 */
#include "ChatStoreFixture.h"
#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Models/Bots/KSProfilePopverViewModel.h"
#include "ServiceTestSupport.h"
#include "Shell/BotDiscoverySeams.h"
#include "Views/Bots/AIRobotCandidateView.h"
#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Home/BotsTabSeams.h"
#include "Widgets/Buttons/ContentButton.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QTest>

// The Discover page as the shell registers it, with the real profile card: a card's bot is stored only
// by its "Add Bot", as one of the user's, whatever else saves the view context meanwhile.
class tst_BotDiscoverySeams : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // Serves both as the only item of the listing and as the reply to the add. storedChefs() looks
    // for its bot_id, 4001, and prints its creator, 9.
    static QJsonObject entry()
    {
        return {{"bot_id", 4001},      {"local_id", 1},    {"creator", 9},           {"name", "Chef"},
                {"prompt", "Cook."},   {"gender", 0},      {"category", "Fresh life"}, {"avatar", ""},
                {"signature", "Cooks"}, {"bot_type", 1},   {"first_command", ""},    {"greeting", "g"},
                {"update_time", 1234}, {"create_time", 1}};
    }

    // The directory bot's stored rows, as "<user id> <creator>".
    static QStringList storedChefs(ChatStoreFixture &store)
    {
        // A context apart from the view context, so that the result reflects what was saved and
        // not objects the page still holds.
        const auto context = store.controller.newBackgroundContext();
        QStringList rows;
        // An added bot of user "user-1" reads "user-1 9"; one stored without a user would read
        // "nobody 9" and fail the comparison.
        for (const AIDataChatPeople *bot :
             context->fetch<AIDataChatPeople>(Predicate::eq(QStringLiteral("botId"), QStringLiteral("4001"))))
            rows.append((bot->user() ? bot->user()->id() : QStringLiteral("nobody")) + QLatin1Char(' ') +
                        QString::number(bot->creatorNum()));
        return rows;
    }

    // The page must be shown and its first row loaded, or there is no rectangle to click.
    // visualRect() is in viewport coordinates, and the viewport is also what receives an item
    // view's mouse events.
    static KSProfilePopverView *openCard(AIRobotCandidateView &page)
    {
        QListView *grid = page.grid();
        const QRect card = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, card.center());
        return page.profileSheet() ? page.profileSheet()->findChild<KSProfilePopverView *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the fake service does not start, Qt Test runs none of the test functions.
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }
    void init()
    {
        ServiceTestSupport::resetClient(false);
        // Drops the scenarios of the test before, so the listing must be added after it.
        m_fake.reset();
        m_fake.addScenario({{"path", "/v1/bots/find"},
                            {"code", 0},
                            {"data", QJsonObject{{"pager", QJsonObject{{"total", 1}, {"page_size", 200}, {"page", 1}}},
                                                 {"List", QJsonArray{entry()}}}}});
    }
    void cleanup()
    {
        BotsTabSeams::shared().discovery = nullptr;
        PersistenceController::setShared(nullptr);
    }

    void onlyTheAddStoresTheBot()
    {
        ChatStoreFixture store;
        // Points into this test's own store, which is why cleanup() sets it back to null.
        PersistenceController::setShared(&store.controller);
        BotDiscoverySeams::install();
        // Created without a parent, so the unique_ptr owns it; declared after the store, it is
        // destroyed before it.
        std::unique_ptr<QWidget> pane(BotsTabSeams::shared().discovery({store.user}, nullptr));
        auto *page = qobject_cast<AIRobotCandidateView *>(pane.get());
        QVERIFY(page);
        page->resize(700, 600);
        page->show();
        QTRY_COMPARE(page->grid()->model()->rowCount(), 1);

        // A save of the view context while the card shows (a message sent from the side bar), then a close.
        KSProfilePopverView *card = openCard(*page);
        QVERIFY(card);
        QCOMPARE(card->mainText()->text(), QStringLiteral("Add Bot"));
        // Gives the view context a real change, so the save has something to write.
        store.user->setName(QStringLiteral("changed"));
        QVERIFY(store.view()->saveData());
        QVERIFY(storedChefs(store).isEmpty());
        card->closeButton()->click();
        QTRY_VERIFY(!page->profileSheet());
        QTRY_VERIFY(!page->model()->temporaryRobot());
        QVERIFY(storedChefs(store).isEmpty());
        // A candidate left pending here would reach the store with the next save.
        QVERIFY(!store.view()->hasChanges());

        // Added: one bot, the user's, with the service's fields.
        m_fake.addScenario({{"path", "/v1/bots/add"}, {"code", 0}, {"data", entry()}});
        card = openCard(*page);
        QVERIFY(card);
        card->mainButton()->click();
        // The new button text marks the end of the request, so the store is read only after it.
        QTRY_COMPARE(card->mainText()->text(), QStringLiteral("Chat Now"));
        QCOMPARE(storedChefs(store), QStringList{QStringLiteral("user-1 9")});
        card->closeButton()->click();
        QTRY_VERIFY(!page->profileSheet());
        // Waits past the model's delayed deletion after a close, to show that it spares a bot that
        // was added.
        QTest::qWait(KSProfilePopverViewModel::deleteDelayMs + 50);
        QCOMPARE(storedChefs(store), QStringList{QStringLiteral("user-1 9")});
    }
};

QTEST_MAIN(tst_BotDiscoverySeams)
#include "tst_BotDiscoverySeams.moc"
