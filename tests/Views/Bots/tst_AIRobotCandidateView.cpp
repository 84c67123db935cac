/*
 * Runs the Discover page against a fake service process and follows it from the first request to
 * the cards and the sheets they open. One process serves the whole class; init resets it and the
 * client, a test then adds the replies it wants, and without one the fake answers with its own
 * directory of three bots. Showing the view starts a load, and clicking a card makes a temporary
 * bot that is handed to the profile and editor factories the test sets. Counting stored bots
 * before and after shows whether that temporary bot reached the store.
 */
#include "../../Core/Bots/BotStoreFixture.h"
#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "ScreenshotLooks.h"
#include "Views/Bots/AIRobotCandidateView.h"
#include "Views/Bots/CandidateItems.h"

#include <QDialog>
#include <QJsonArray>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

#include <cmath>

// The Discover page against the fake service: its states, and a card's profile and editor sheets with the
// card's temporary bot.
class tst_AIRobotCandidateView : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServiceProcess> m_fake;

    // Makes one bot as the directory reply carries it. The local id is taken from the bot id, so
    // 5002 gets local id 2; fields that do not matter to these tests have fixed values.
    static QJsonObject entry(qint64 id, const QString &name, const QString &category, const QString &avatar,
                             const QString &signature)
    {
        return {{"bot_id", id},
                {"local_id", id % 1000},
                {"creator", 0},
                {"name", name},
                {"prompt", "p"},
                {"gender", 0},
                {"category", category},
                {"avatar", avatar},
                {"signature", signature},
                {"bot_type", 1},
                {"first_command", ""},
                {"greeting", "g"},
                {"update_time", 1700000000001LL},
                {"create_time", 1690000000001LL}};
    }

    // The page keeps its states in a stacked layout, so the current widget's object name tells
    // which state is showing.
    static QWidget *shownState(AIRobotCandidateView &view)
    {
        return view.findChild<QStackedLayout *>()->currentWidget();
    }

    // visualRect gives viewport coordinates and item views take their mouse events on the
    // viewport, so the click goes there and not to the grid itself. The view must be shown and
    // filled first, or the rectangle is empty.
    static void clickCard(AIRobotCandidateView &view, int row)
    {
        QListView *grid = view.grid();
        const QRect card = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, card.center());
    }

    // Saves before counting on purpose: a temporary bot wrongly inserted into the view context
    // would be written by this save and raise the count.
    static int storedBots(BotStoreFixture &store)
    {
        store.view()->saveData();
        return store.view()->fetch<AIDataChatPeople>().size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fake has to be running before the client is pointed at it.
        m_fake = std::make_unique<FakeServiceProcess>();
        QVERIFY(m_fake->start());
        ServiceTestSupport::useFakeService(*m_fake);
    }

    void init()
    {
        // Without this, replies that an earlier test queued or left in place would answer the
        // requests of the next one, and requestsTo would count old requests.
        ServiceTestSupport::resetClient(false);
        m_fake->reset();
    }

    void loadsEachTimeItShows()
    {
        // Limited to one use, so the first load fails and the retry gets the fake's own directory.
        m_fake->addScenario({{"path", "/v1/bots/find"}, {"times", 1}, {"status", 500}, {"body", "oops"}});
        BotStoreFixture store;
        AIRobotCandidateView view(store.view());
        view.resize(700, 600);
        view.show();
        // Read right after show, before the event loop has had a chance to deliver the reply, so
        // the loading state must be set at once.
        QCOMPARE(shownState(view)->objectName(), QStringLiteral("discoverLoading"));
        QTRY_COMPARE(shownState(view)->objectName(), QStringLiteral("discoverError"));

        // Try again has to go through a new request, after which the grid takes the place of the
        // error state.
        QTest::mouseClick(view.findChild<QPushButton *>(QStringLiteral("tryAgain")), Qt::LeftButton);
        QTRY_COMPARE(view.grid()->model()->rowCount(), 3);
        QVERIFY(view.grid()->isVisible());
        QCOMPARE(view.model()->columnCount(), 3);
        QCOMPARE(view.grid()->model()->index(0, 0).data(CandidateItems::TitleRole).toString(), "Chef");

        view.hide();
        view.show();
        // Three requests: the failed one, the retry, and one for showing the page again although
        // it already had its directory.
        QTRY_COMPARE(m_fake->requestsTo("/v1/bots/find").size(), 3);
    }

    // Without the shell's profile card a card opens nothing; with it, the card's bot is shown, logged each
    // time, and goes again however the sheet closes unless it was added.
    void cardOpensProfileAndEditor()
    {
        BotStoreFixture store;
        AIRobotCandidateView view(store.view());
        view.resize(700, 600);
        view.show();
        QTRY_COMPARE(view.grid()->model()->rowCount(), 3);
        // The fixture may hold bots of its own, so later checks compare with this count and not
        // with zero.
        const int before = storedBots(store);

        // No factory is set yet, so the click must leave neither a sheet nor a temporary bot
        // behind.
        clickCard(view, 1);
        QVERIFY(!view.profileSheet());
        QVERIFY(!view.model()->temporaryRobot());

        AIRobotCandidateView::ProfileActions actions;
        AIDataChatPeople *shown = nullptr;
        // Stands in for the shell: it keeps the bot and the callbacks it is given, so the test can
        // act as the card and call close or edit itself.
        view.setProfileCardFactory(
            [&](AIDataChatPeople *bot, const AIRobotCandidateView::ProfileActions &given) {
                shown = bot;
                actions = given;
                return new QPushButton(QStringLiteral("Profile of %1").arg(bot->name()));
            });
        QList<AIDataChatPeople *> edited;
        std::function<void()> closeEditor;
        // Records which bot is edited and keeps the close callback, so the test decides when the
        // editor goes.
        view.setEditorFactory([&](AIDataChatPeople *bot, const std::function<void()> &close) {
            edited.append(bot);
            closeEditor = close;
            return new QPushButton(QStringLiteral("Editor"));
        });

        // Closed by the card.
        clickCard(view, 1);
        // Row 1 is the second bot of the fake's directory, "Poet", whose local id 2 and bot id
        // 4002 appear in the logged event.
        QVERIFY(view.profileSheet());
        QCOMPARE(shown->name(), QStringLiteral("Poet"));
        QTRY_COMPARE(store.events.filter("DiscoverBots_robot_chosed"),
                     QStringList{"DiscoverBots_robot_chosed {ID: 2, botId: 4002}"});
        // The temporary bot may be dropped some event-loop turns after the callback, so its end is
        // awaited. The store is counted after that, when the cleanup has run.
        actions.close();
        QTRY_VERIFY(!view.model()->temporaryRobot());
        QVERIFY(!view.profileSheet());
        QCOMPARE(storedBots(store), before);

        // Dismissed with Esc.
        clickCard(view, 0);
        QDialog *sheet = view.profileSheet();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        // Esc closes the dialog without the card's own close callback being called, so the page
        // has to notice the dialog's end and drop the bot by itself.
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!view.profileSheet());
        QTRY_VERIFY(!view.model()->temporaryRobot());
        QCOMPARE(storedBots(store), before);

        // Edit: the editor sheet for the bot; the bot stays while the editor shows it.
        clickCard(view, 2);
        // Opened from the profile while that sheet is still up, so for a moment two sheets use the
        // same bot.
        actions.edit(shown);
        QVERIFY(view.editorSheet());
        QCOMPARE(edited, QList<AIDataChatPeople *>{shown});
        // Closing the profile must not take the bot away from under the editor. It goes when the
        // editor, now the last sheet showing it, is closed too.
        actions.close();
        QTRY_VERIFY(!view.profileSheet());
        QVERIFY(view.model()->temporaryRobot());
        closeEditor();
        QTRY_VERIFY(!view.editorSheet());
        QTRY_VERIFY(!view.model()->temporaryRobot());
        QCOMPARE(storedBots(store), before);

        // A save of the view context while a card shows (a message sent from the side bar) stores none of
        // it; the card's add stores a copy of its own (tst_BotDiscoverySeams).
        clickCard(view, 0);
        // Gives the view context a real change, so that saveData has something to write while the
        // card is open.
        store.user->setName(QStringLiteral("changed"));
        QVERIFY(store.view()->saveData());
        QCOMPARE(storedBots(store), before);
        actions.close();
        QTRY_VERIFY(!view.profileSheet());
        QTRY_VERIFY(!view.model()->temporaryRobot());
        QCOMPARE(storedBots(store), before);
    }

    // A card reads as one to click: its name stands out from the card as a heading does (a contrast of at
    // least 4.5 to 1 in both looks), not in the signature's grey.
    void cardNamesReadAsActive()
    {
        BotStoreFixture store;
        // One entry, so row 0 is known to be this card, with a default avatar and a short
        // signature.
        const QJsonArray directory{entry(5002, "Poet", "Writing", "avatar_default", "Short poems.")};
        const QJsonObject pager{{"total", 1}, {"page_size", 200}, {"page", 1}};
        m_fake->addScenario({{"path", "/v1/bots/find"},
                             {"code", 0},
                             {"data", QJsonObject{{"pager", pager}, {"List", directory}}}});
        // Relative luminance as used for contrast ratios: each channel is made linear, then
        // weighted by how bright the eye sees it. The weights add up to 1, so white gives 1 and
        // black 0.
        const auto luminance = [](const QColor &c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        for (const AppPalette::Look look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            // Applied before the view is built, so the card is drawn in this look from the start.
            AppPalette::apply(*qApp, look);
            AIRobotCandidateView view(store.view());
            view.resize(700, 560);
            view.show();
            QTRY_COMPARE(view.grid()->model()->rowCount(), 1);
            QListView *grid = view.grid();
            const QRect card = grid->visualRect(grid->model()->index(0, 0));
            const QImage shot = grid->viewport()->grab(card).toImage();
            // One point stands for the card's colour, so nothing may be drawn there: halfway
            // across and 60 down, above the name. Image pixels match card coordinates at a device
            // pixel ratio of 1.
            const QColor background = shot.pixelColor(card.width() / 2, 60);
            // The name's line: 56 + 20 below the card's top, about 20 high.
            double strongest = 1;
            // Looks at rows 77 to 96 and leaves out 16 pixels at either side, to keep the card's
            // edges out of the measurement.
            for (int y = 77; y < 97; ++y) {
                for (int x = 16; x < card.width() - 16; ++x) {
                    const double a = luminance(shot.pixelColor(x, y)), b = luminance(background);
                    // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05, so
                    // black on white gives 1.05 / 0.05 = 21 and equal colours give 1. The highest
                    // value counts, because the smoothed edges of letters are paler than their
                    // strokes.
                    strongest = std::max(strongest, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
                }
            }
            QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
        }
        // The palette belongs to the whole application, so the light look is put back for the
        // tests that follow.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }

    void screenshots()
    {
        BotStoreFixture store;
        // Signatures of very different lengths, several avatar names and one category text with
        // two categories, so the pictures show how cards cope with uneven content.
        const QJsonArray directory{
            entry(5001, "VeltorGPT", "Writing, Coding", "logo-groupchat",
                  "The everyday assistant for writing, "
                  "questions and code."),
            entry(5002, "Poet", "Writing", "avatar_default",
                  "Short poems on any subject, in any mood you ask for."),
            entry(5003, "Code Reviewer", "Coding", "logo_gpt4",
                  "Reads a patch and says what may break, why, and "
                  "how to mend it, with examples of a safer "
                  "form for each point."),
            entry(5004, "Chef", "Life", "../x", "Recipes from what is in your kitchen."),
            entry(5005, "Tutor", "Study", "logo_claude2", "Explains a subject step by step."),
        };
        const QJsonObject pager{{"total", directory.size()}, {"page_size", 200}, {"page", 1}};
        // No limit on uses: a new view loads the directory in each look, and each of them has to
        // get these five bots.
        m_fake->addScenario({{"path", "/v1/bots/find"},
                             {"code", 0},
                             {"data", QJsonObject{{"pager", pager}, {"List", directory}}}});
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            AIRobotCandidateView view(store.view());
            view.resize(700, 560);
            view.show();
            // Waits for the cards, since a picture taken earlier would show the loading state.
            QTRY_COMPARE(view.grid()->model()->rowCount(), 5);
            QVERIFY(view.grab().save(dir.filePath(QStringLiteral("discover-%1.png").arg(look))));
        });
    }

    void errorScreenshots()
    {
        BotStoreFixture store;
        // Again without a limit, so the page fails in each look and not just in the first.
        m_fake->addScenario({{"path", "/v1/bots/find"}, {"status", 500}, {"body", "oops"}});
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            AIRobotCandidateView view(store.view());
            view.resize(700, 560);
            view.show();
            QTRY_COMPARE(shownState(view)->objectName(), QStringLiteral("discoverError"));
            QVERIFY(view.grab().save(dir.filePath(QStringLiteral("discover-error-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_AIRobotCandidateView)
#include "tst_AIRobotCandidateView.moc"
