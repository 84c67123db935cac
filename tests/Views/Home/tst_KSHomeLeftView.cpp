/*
 * Clicks through the home window's left column and its more menu, then compares the usage events,
 * stored settings, tab selection, images and popover states that result. ColumnFixture injects the
 * column through HomeViewSeams with its own context, a hand-stepped clock and callbacks that only
 * write words into a trail. Tests that compare the store's events show the window first and clear
 * the list before clicking, so events from start-up don't count. The border, entry and choice
 * tests build the more menu on its own, outside the column. The last test saves pictures of the
 * window and the menu in each look.
 */
#include "ChatStoreFixture.h"
#include "ManualScheduler.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/Home/KSHomeLeftModel.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/Home/KSAppHomeView.h"
#include "Views/Home/KSAppHomeViewChat.h"
#include "Views/Home/KSAppHomeViewContact.h"
#include "Views/Home/KSHomeLeftMoreView.h"
#include "Views/Home/KSHomeLeftTabButton.h"
#include "Views/Home/KSHomeLeftView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/ToggleSwitch.h"
#include "Widgets/Popover/KSPopViewModeifer.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using Entry = KSHomeLeftMoreMenu::Entry;

namespace {
// Counts the times a widget comes on screen.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // False lets the event go on to the widget; true would swallow it, and the watched widget
        // would never handle its own show.
        return false;
    }
};

// The home view of a one-user store with the left column on a context of its own and a stepped clock;
// every window the more menu opens is written into `trail`, next to the usage events.
struct ColumnFixture
{
    // Members are destroyed in reverse order, so `home` goes before the trail, clock, context and
    // store that its column and callbacks refer to. Keep it declared below them.
    ChatStoreFixture store;
    TemporaryAppContext app;
    ManualScheduler scheduler;
    // Read through `this` at each trust check, so a test can still change it after the fixture is
    // built, as textTools does.
    bool trusted = false;
    QStringList trail;
    std::unique_ptr<KSAppHomeView> home;
    // Set by the leftColumn seam, which is installed only while `home` is being constructed. The
    // column is created with the parent handed to the seam, and the fixture does not delete it.
    KSHomeLeftView *column = nullptr;

    explicit ColumnFixture(bool withRating = true)
    {
        // Marked as default and saved before the home view is made, so the view starts on a store
        // that already holds its user.
        store.user->setDefault(true);
        store.save();
        AppContext &context = app.make();
        context.setTrustCheck([this] { return trusted; });
        // The seam has to be in place before the home view is constructed. `withRating` is
        // captured by value because the parameter ends with the constructor.
        HomeViewSeams::shared().leftColumn = [this, withRating](KSAppHomeView &view, QWidget *parent) {
            column = new KSHomeLeftView(view,
                                        {app.context(),
                                         [](AIUser *) { return new QLabel(QStringLiteral("account")); },
                                         [this] { trail.append(QStringLiteral("settings")); }, links(withRating),
                                         scheduler},
                                        parent);
            return column;
        };
        HomeViewSeams::shared().contactTab = [](KSAppHomeView &view, QWidget *parent) {
            return new KSAppHomeViewContact(view, parent);
        };
        home = std::make_unique<KSAppHomeView>(store.controller, nullptr, store.selection);
        // The seams are shared by the whole process and the lambda above captures this fixture.
        // Left installed, the next home view built would write into a fixture that may already be
        // gone.
        HomeViewSeams::shared() = HomeViewSeams();
    }

    // Used by the column's seam and directly by the menu tests, so a choice leaves the same words
    // in the trail either way. The callbacks capture the fixture, which must outlive each menu
    // built from them.
    KSHomeLeftMoreMenu::Links links(bool withRating)
    {
        KSHomeLeftMoreMenu::Links made;
        made.showInviteWindow = [this] { trail.append(QStringLiteral("invite")); };
        made.openBrowserExtension = [this] { trail.append(QStringLiteral("extension")); };
        made.showWhatsNewGuideWindow = [this] { trail.append(QStringLiteral("what's new")); };
        // Without it the callback stays empty, and the menu leaves its entry out: four rows
        // instead of five, with "Contact Us" moving from index 4 to 3.
        if (withRating)
            made.showRatingPrompt = [this] { trail.append(QStringLiteral("rating")); };
        // The source is kept behind the word, so a choice from the menu reads "contact more menu"
        // and the test also checks where it says it came from.
        made.showContactUs = [this](const QString &source) { trail.append(QStringLiteral("contact ") + source); };
        return made;
    }

    // Waits until the window system has exposed the window, because the clicks that follow need
    // widgets that are laid out and on screen.
    void show()
    {
        home->resize(1000, 700);
        home->show();
        QVERIFY(QTest::qWaitForWindowExposed(home.get()));
    }

    SettingsStore &standard() { return app.defaults().localStorage(); }
};
} // namespace

class tst_KSHomeLeftView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a look applied by an
    // earlier one does not carry over.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // A click selects the tab and logs it, also on the tab already selected; the images follow.
    void tabClicks()
    {
        ColumnFixture f;
        f.show();
        QCOMPARE(f.column->tabButtons().size(), 2);
        KSHomeLeftTabButton *chats = f.column->tabButtons().at(0);
        KSHomeLeftTabButton *bots = f.column->tabButtons().at(1);
        QCOMPARE(chats->imageName(), QStringLiteral("sidebar_chat_selected"));
        QCOMPARE(bots->imageName(), QStringLiteral("sidebar_bots"));
        f.store.events.clear();
        QTest::mouseClick(chats, Qt::LeftButton);
        QTest::mouseClick(bots, Qt::LeftButton);
        QTest::mouseClick(bots, Qt::LeftButton);
        QCOMPARE(f.store.events, QStringList({"Tab_switch_click {type: chat}", "Tab_switch_click {type: contact}",
                                              "Tab_switch_click {type: contact}"}));
        QCOMPARE(f.home->sidebarSelectedIndex(), TabIndex::contact);
        QCOMPARE(f.home->currentTab(), f.home->contactTab());
        QCOMPARE(bots->imageName(), QStringLiteral("sidebar_bots_selected"));
        QVERIFY(!chats->isSelected());
        // Under the pointer the idle tab shows its hover image; the selected one keeps its own.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        // Sent straight to the buttons, so the result does not depend on where the real pointer
        // is. Both get the same event; only the selected state makes their images differ.
        QApplication::sendEvent(chats, &enter);
        QApplication::sendEvent(bots, &enter);
        QCOMPARE(chats->imageName(), QStringLiteral("sidebar_chat_hover"));
        QCOMPARE(bots->imageName(), QStringLiteral("sidebar_bots_selected"));
    }

    // The side-bar switch turned off: true under its key, the context told, then the event.
    void sidebarSwitchOff()
    {
        ColumnFixture f;
        f.show();
        ToggleSwitch *toggle = f.column->sidebarSwitch();
        QVERIFY(toggle->isChecked());
        // Filled inside the observer, at the moment the event is logged. Reading the setting and
        // the context after the click would show the final values but not that they were written
        // before the event.
        QVariant keyAtLog;
        std::optional<bool> enabledAtLog;
        const int observer = AnalyticsSink::instance().addObserver(
            [&](const QString &, const std::optional<QVariantMap> &) {
                keyAtLog = f.standard().value(QStringLiteral("ShowSidebarOpenToggleKey"));
                enabledAtLog = f.app.context().orbelEnabled.value().first;
            });
        f.store.events.clear();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // Removed before the first comparison, since a failing QCOMPARE returns from the test and
        // would leave an observer holding references to dead locals. It also keeps the second
        // click from overwriting the two captured values.
        AnalyticsSink::instance().removeObserver(observer);
        QCOMPARE(f.store.events, QStringList{"orbel_closed {from: home_window}"});
        QCOMPARE(keyAtLog, QVariant(true));
        QCOMPARE(enabledAtLog, std::optional<bool>(false));
        // This key is inverted: it holds true while the side bar is off. ShowSidebarOpenToggleKey
        // is true after both clicks, so it can't be read as the state of the switch.
        QVERIFY(f.standard().boolValue(SettingsKeys::orbelUnEnabled));
        QVERIFY(!toggle->isChecked());
        // Turned on again: still true under the key.
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(f.store.events.last(), QStringLiteral("orbel_opened {from: home_window}"));
        QCOMPARE(f.standard().value(QStringLiteral("ShowSidebarOpenToggleKey")), QVariant(true));
        QVERIFY(f.app.context().orbelEnabled.value().first);
    }

    void sidebarFollowsTheContext()
    {
        ColumnFixture f;
        f.show();
        // Changed from outside, without a click: the switch has to follow the context in both
        // directions.
        f.app.context().updateSidebarEnabled(false);
        QVERIFY(!f.column->sidebarSwitch()->isChecked());
        f.app.context().updateSidebarEnabled(true);
        QVERIFY(f.column->sidebarSwitch()->isChecked());
    }

    void textTools_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<bool>("onAfter");
        QTest::addColumn<bool>("dotAfter");
        // Without the permission the context reports false at once: the switch comes back, the dot stays,
        // the event tells what the user chose.
        QTest::newRow("without permission") << false << false << true;
        QTest::newRow("with permission") << true << true << false;
    }

    void textTools()
    {
        QFETCH(bool, trusted);
        QFETCH(bool, onAfter);
        QFETCH(bool, dotAfter);
        ColumnFixture f;
        f.trusted = trusted;
        f.show();
        // The accessor gives a pointer that is null once the dot is gone, so the same call serves
        // as the test for its presence.
        QVERIFY(f.column->textToolRedDot());
        f.store.events.clear();
        QTest::mouseClick(f.column->textToolSwitch(), Qt::LeftButton);
        QCOMPARE(f.store.events, QStringList{"quick_text_tools_open {from: home_window}"});
        QCOMPARE(f.standard().value(QStringLiteral("ShowTextToolToggleKey")), QVariant(true));
        // In the row without permission the click still logs the open event and writes the key,
        // but the switch ends unchecked and the dot remains. With permission the switch stays on
        // and the dot goes.
        QCOMPARE(f.column->textToolSwitch()->isChecked(), onAfter);
        QCOMPARE(f.column->textToolRedDot() != nullptr, dotAfter);
        if (!trusted)
            return;
        // Off again: the dot stays away for the life of the column.
        QTest::mouseClick(f.column->textToolSwitch(), Qt::LeftButton);
        QCOMPARE(f.store.events.last(), QStringLiteral("quick_text_tools_close {from: home_window}"));
        QVERIFY(!f.column->textToolSwitch()->isChecked());
        QVERIFY(!f.column->textToolRedDot());
    }

    void textToolsAlreadyOnAtShow()
    {
        ColumnFixture f;
        f.app.context().textToolEnabled.send(true);
        // The value is already true here, yet the dot is still there: it goes when the column is
        // shown, not when the value is sent.
        QVERIFY(f.column->textToolRedDot());
        f.show();
        QVERIFY(f.column->textToolSwitch()->isChecked());
        QVERIFY(!f.column->textToolRedDot());
    }

    // Four seconds after the first show the selection goes to the other tab and back within one turn: the
    // tab stack never switches, so the bots tab is never shown, and nothing is logged.
    void refreshAfterFourSeconds()
    {
        ColumnFixture f;
        ShowCounter botsShown;
        // The filter sits on the bots tab itself, so even a show too brief to leave a trace in the
        // current tab would be counted.
        f.home->contactTab()->installEventFilter(&botsShown);
        f.show();
        QSignalSpy selections(f.home.get(), &KSAppHomeView::sidebarSelectedIndexChanged);
        f.store.events.clear();
        // One millisecond short of the delay nothing may happen. The next step reaches it exactly
        // and gives two signals, one for the move to the other tab and one for the move back.
        f.scheduler.advance(KSHomeLeftView::refreshDelayMs - 1);
        QCOMPARE(selections.count(), 0);
        f.scheduler.advance(1);
        QCOMPARE(selections.count(), 2);
        // Runs work that was put off to the event loop, so a late tab switch would show up in the
        // checks below.
        QCoreApplication::processEvents();
        QCOMPARE(f.home->sidebarSelectedIndex(), TabIndex::chat);
        QCOMPARE(f.home->currentTab(), f.home->chatTab());
        QCOMPARE(botsShown.shows, 0);
        QVERIFY(f.store.events.isEmpty());
        // Once only.
        f.home->hide();
        // A second show must not start the delay again. Advancing by twice the delay would fire a
        // new timer, and the count would rise from 2 to 4.
        f.show();
        f.scheduler.advance(KSHomeLeftView::refreshDelayMs * 2);
        QCOMPARE(selections.count(), 2);
    }

    void accountPopover()
    {
        ColumnFixture f;
        f.show();
        KSPopViewModeifer *pop = f.column->accountPopover();
        QCOMPARE(pop->parameters().id, std::optional<QString>(QStringLiteral("accoutview_pop")));
        QTest::mouseClick(f.column->avatarButton(), Qt::LeftButton);
        QVERIFY(pop->isPresented());
        // The presented flag changes with the click, while the panel may need some turns of the
        // event loop to appear, so this line polls.
        QTRY_VERIFY(pop->panel() && pop->panel()->isVisible());
        QTest::mouseClick(f.column->avatarButton(), Qt::LeftButton);
        QVERIFY(!pop->isPresented());
        QTest::mouseClick(f.column->settingsButton(), Qt::LeftButton);
        QCOMPARE(f.trail, QStringList{"settings"});
    }

    void moreMenuBorder_data()
    {
        QTest::addColumn<int>("appearance");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<qreal>("width");
        // The width is 1 only where the result is dark. Code 0 ignores a dark desktop, code 1
        // ignores a light one, and code 2 follows the desktop.
        QTest::newRow("light, light desktop") << 0 << false << 0.0;
        QTest::newRow("light, dark desktop") << 0 << true << 0.0;
        QTest::newRow("dark, light desktop") << 1 << false << 1.0;
        QTest::newRow("dark, dark desktop") << 1 << true << 1.0;
        QTest::newRow("desktop's, light") << 2 << false << 0.0;
        QTest::newRow("desktop's, dark") << 2 << true << 1.0;
        // The desktop is dark here on purpose: a width of 0 shows that an unknown code is treated
        // as light and does not follow the desktop.
        QTest::newRow("unknown code") << 7 << true << 0.0;
    }

    void moreMenuBorder()
    {
        QFETCH(int, appearance);
        QFETCH(bool, systemDark);
        QFETCH(qreal, width);
        ColumnFixture f;
        KSHomeLeftMoreView menu(KSHomeLeftMoreMenu(f.links(true)), appearance, systemDark, {});
        QCOMPARE(menu.borderWidth(), width);
    }

    // The entries in order with the divider after the invite entry; without a rating prompt no "Rate us".
    void moreMenuEntries()
    {
        ColumnFixture f;
        // Reads the labels by their object name, so each row must hold a QLabel named "entryText";
        // without one, findChild gives null and the test crashes.
        const auto texts = [](const KSHomeLeftMoreView &menu) {
            QStringList shown;
            for (const ContentButton *row : menu.rows())
                shown.append(row->findChild<QLabel *>(QStringLiteral("entryText"))->text());
            return shown;
        };
        KSHomeLeftMoreView menu(KSHomeLeftMoreMenu(f.links(true)), 0, false, {});
        QCOMPARE(texts(menu), QStringList({"Invite & earn", "Browser extension", "What's new", "Rate us",
                                           "Contact Us"}));
        // This menu is never shown, so its layout has to be run by hand before the positions of
        // rows and divider mean anything.
        menu.adjustSize();
        QVERIFY(menu.divider());
        QVERIFY(menu.divider()->geometry().top() > menu.rows().at(0)->geometry().bottom());
        QVERIFY(menu.divider()->geometry().bottom() < menu.rows().at(1)->geometry().top());
        KSHomeLeftMoreView unrated(KSHomeLeftMoreMenu(f.links(false)), 0, false, {});
        QCOMPARE(texts(unrated), QStringList({"Invite & earn", "Browser extension", "What's new", "Contact Us"}));
    }

    void moreMenuChoices_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("trail");
        // The window first, its event after it, then the menu closes.
        QTest::newRow("invite") << 0 << QStringList{"invite", "orbelbar_more_menu_invite", "close"};
        // No event name stands between the two words: this entry, "What's new" and "Contact Us"
        // log nothing, while the invite and rating entries do.
        QTest::newRow("extension") << 1 << QStringList{"extension", "close"};
        QTest::newRow("what's new") << 2 << QStringList{"what's new", "close"};
        QTest::newRow("rating") << 3 << QStringList{"rating", "main_window_star_rating", "close"};
        QTest::newRow("contact") << 4 << QStringList{"contact more menu", "close"};
    }

    void moreMenuChoices()
    {
        QFETCH(int, row);
        QFETCH(QStringList, trail);
        // Built before the observer is added, so events logged while the home view is being made
        // stay out of the trail.
        ColumnFixture f;
        const int observer = AnalyticsSink::instance().addObserver(
            [&f](const QString &name, const std::optional<QVariantMap> &) { f.trail.append(name); });
        // The links, the observer and this close callback all append to one list, so a single
        // comparison checks what happened and in which order.
        KSHomeLeftMoreView menu(KSHomeLeftMoreMenu(f.links(true)), 0, false,
                                [&f] { f.trail.append(QStringLiteral("close")); });
        menu.rows().at(row)->click();
        // As the observer captures the fixture, it has to go before the comparison, which returns
        // from the test when it fails.
        AnalyticsSink::instance().removeObserver(observer);
        QCOMPARE(f.trail, trail);
    }

    // "More" opens the menu and a second press closes it; an entry closes it too.
    void moreButtonToggles()
    {
        ColumnFixture f;
        f.show();
        KSPopViewModeifer *pop = f.column->morePopover();
        QTest::mouseClick(f.column->moreButton(), Qt::LeftButton);
        QVERIFY(pop->isPresented());
        QTest::mouseClick(f.column->moreButton(), Qt::LeftButton);
        QVERIFY(!pop->isPresented());
        QTest::mouseClick(f.column->moreButton(), Qt::LeftButton);
        // The third press opens the menu again; the panel is polled for, since it may come later
        // than the click.
        QTRY_VERIFY(pop->panel());
        auto *menu = pop->panel()->findChild<KSHomeLeftMoreView *>();
        QVERIFY(menu);
        // Rows count from 0, so 2 is "What's new". The trail then holds that one word, because
        // opening and closing the menu write nothing.
        menu->rows().at(2)->click();
        QVERIFY(!pop->isPresented());
        QCOMPARE(f.trail, QStringList{"what's new"});
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            // Made anew for each look, so the widgets are built under the palette being pictured.
            ColumnFixture f;
            f.show();
            // The bots tab chosen, the pointer over the chats tab, the text tools off (their dot shown).
            QTest::mouseClick(f.column->tabButtons().at(1), Qt::LeftButton);
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(f.column->tabButtons().at(0), &enter);
            QVERIFY(f.home->grab().save(dir.filePath(QStringLiteral("home-left-column-%1.png").arg(look))));
            // The menu takes its look as a code, 1 for dark and 0 for light. The desktop flag can
            // stay false, since it counts only for code 2.
            KSHomeLeftMoreView menu(KSHomeLeftMoreMenu(f.links(true)), look == QLatin1String("dark") ? 1 : 0,
                                    false, {});
            menu.show();
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            QEnterEvent onRow(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(menu.rows().at(2), &onRow);
            QVERIFY(menu.grab().save(dir.filePath(QStringLiteral("home-more-menu-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_KSHomeLeftView)
#include "tst_KSHomeLeftView.moc"
