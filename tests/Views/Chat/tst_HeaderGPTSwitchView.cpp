/*
 * Checks the two-tab model switch shown for a role-play bot. Each test builds a bot and a
 * HeaderGPTSwitchView on a ChatInputFixture and compares the model stored on the bot, the selected
 * tab in view->model() and the icon names of the tab bar. Showing the view or calling setPeople()
 * takes the selection from the stored model; a tap goes the other way, writing the model, saving
 * and announcing it. Selection and icon are separate results and can disagree.
 */
#include "ChatInputFixture.h"

#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderGPTSwitchViewSideTabBarView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Buttons/ContentButton.h"

#include <QApplication>
#include <QTest>

class tst_HeaderGPTSwitchView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // When shown, the stored model (compared upper-cased) selects its tab and lights its icon.
    void theStoredModelMarksItsTab_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("icons");
        const QStringList firstLit{QStringLiteral("mac-side-gpt3"), QStringLiteral("mac-side-gpt4-disable")};
        const QStringList secondLit{QStringLiteral("mac-side-gpt3-disable"), QStringLiteral("mac-side-gpt4")};
        const QStringList noneLit{QStringLiteral("mac-side-gpt3-disable"),
                                  QStringLiteral("mac-side-gpt4-disable")};
        QTest::newRow("the second title") << "GPT-4.0" << 1 << secondLit;
        QTest::newRow("the second title in lower case") << "gpt-4.0" << 1 << secondLit;
        QTest::newRow("the first title") << "GPT-3.5" << 0 << firstLit;
        // Without a stored model the handed-in title stays selected; no icon is lit.
        QTest::newRow("none") << "" << 0 << noneLit;
        // No tab index equals -1, so the loop expects both tabs unselected. The row above has the
        // same unlit icons but expects tab 0 to be selected.
        QTest::newRow("a model of no tab") << "claude2" << -1 << noneLit;
    }
    void theStoredModelMarksItsTab()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QStringList, icons);
        // Declared before the view and so destroyed after it, because the view is built on this
        // fixture's bot and status.
        ChatInputFixture fixture;
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("Poet"), PeopleObj::ChatbotType::rolePlayBot);
        if (!stored.isEmpty())
            bot->setChatModel(stored);
        std::unique_ptr<HeaderGPTSwitchView> view(HeaderGPTSwitchView::forRolePlayBot(bot, fixture.status));
        view->show();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(view->model()->isSelected(i), i == selected);
            QCOMPARE(view->tabBar()->tabIconName(i), icons[i]);
        }
    }

    // A tap stores the tab's title, saves and announces the change once; the selected tab does it again.
    void aTapStoresSavesAndAnnounces()
    {
        ChatInputFixture fixture;
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("Poet"), PeopleObj::ChatbotType::rolePlayBot);
        bot->setChatModel(QStringLiteral("GPT-4.0"));
        // Puts GPT-4.0 into the store first. GPT-3.5 read back below can then come only from a
        // save made by the tap.
        fixture.view()->saveData();
        QList<bool> announced;
        fixture.status.currentRobotChatModeChanged.subscribe(this,
                                                             [&](bool value) { announced.append(value); });
        std::unique_ptr<HeaderGPTSwitchView> view(HeaderGPTSwitchView::forRolePlayBot(bot, fixture.status));
        view->show();

        QTest::mouseClick(view->tabBar()->tab(0), Qt::LeftButton);
        QCOMPARE(bot->chatModel(), QStringLiteral("GPT-3.5"));
        QCOMPARE(fixture.storedText(bot, QStringLiteral("chatModel")), QStringLiteral("GPT-3.5"));
        QCOMPARE(announced, QList<bool>{true});
        QVERIFY(view->model()->isSelected(0));
        QCOMPARE(view->tabBar()->tabIconName(0), QStringLiteral("mac-side-gpt3"));

        // Tab 0 is already selected, yet a second true is announced, so a subscriber must not take
        // an announcement as proof that the model differs from before.
        QTest::mouseClick(view->tabBar()->tab(0), Qt::LeftButton);
        QCOMPARE(announced, (QList<bool>{true, true}));
    }

    // A model changed elsewhere moves the selection of the built-in default bot only; any other bot's
    // selection stays until the switch is given a bot again.
    void onlyTheDefaultBotFollowsOutsideChanges_data()
    {
        QTest::addColumn<QString>("localId");
        QTest::addColumn<bool>("follows");
        QTest::newRow("the default bot") << "1000" << true;
        QTest::newRow("another bot") << "1001" << false;
        QTest::newRow("a bot without local id") << "" << false;
    }
    void onlyTheDefaultBotFollowsOutsideChanges()
    {
        QFETCH(QString, localId);
        QFETCH(bool, follows);
        ChatInputFixture fixture;
        AIDataChatPeople *bot =
            fixture.bot(QStringLiteral("Poet"), PeopleObj::ChatbotType::rolePlayBot, localId);
        bot->setChatModel(QStringLiteral("GPT-3.5"));
        std::unique_ptr<HeaderGPTSwitchView> view(HeaderGPTSwitchView::forRolePlayBot(bot, fixture.status));
        view->show();
        bot->setChatModel(QStringLiteral("GPT-4.0"));
        // The view was already shown when the model went from GPT-3.5 to GPT-4.0, so tab 1 is
        // selected only if the switch reacts to the change; otherwise tab 0 stays.
        QCOMPARE(view->model()->isSelected(1), follows);
        // The icon follows the stored model in every case.
        QCOMPARE(view->tabBar()->tabIconName(1), QStringLiteral("mac-side-gpt4"));

        // The detour over a bot with the other model makes the selection move to 0 and then to 1.
        // Handing in the same bot directly would show nothing for the default bot, whose tab 1 is
        // selected by now.
        AIDataChatPeople *other = fixture.bot(QStringLiteral("Other"), PeopleObj::ChatbotType::rolePlayBot);
        other->setChatModel(QStringLiteral("GPT-3.5"));
        view->model()->setPeople(other);
        QVERIFY(view->model()->isSelected(0));
        view->model()->setPeople(bot);
        QVERIFY(view->model()->isSelected(1));
    }
};

QTEST_MAIN(tst_HeaderGPTSwitchView)
#include "tst_HeaderGPTSwitchView.moc"
