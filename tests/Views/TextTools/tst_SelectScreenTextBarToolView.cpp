/*
 * Plays a text selection in another program and works the toolbar that appears, checking what
 * reaches the clipboard, the recorded asks and chats, the settings and the event log. make() wires
 * the manager and the close menu to callbacks that read this object's fields, so a test steers the
 * pointer, window class and PRIMARY text by changing those fields. select() then plays the drag,
 * and toolbar() and item() look up the shown widgets afresh. Prompts may be added before or after
 * make(), but select() needs the manager that make() builds. cleanup() takes the objects down in a
 * set order, as they refer to one another.
 */
#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Models/TextTools/TextBarCloseMenu.h"
#include "Platform/ScreenSpace.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Prompts/OrbelBarPromptView.h"
#include "Views/TextTools/SelectScreenTextBarToolView.h"
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Views/TextTools/TextBarCloseMenuHandle.h"
#include "Views/TextTools/TextBarCloseMenuView.h"
#include "Views/TextTools/TextBarWindowHandle.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Windows/KSPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {
// One recorded call of the ask callback. The prompt is null for the plain Ask item, and QPointer
// also turns null if the prompt is deleted before the test looks.
struct Asked
{
    QPointer<AIPrompt> prompt;
    QString text;
    QRectF rect;
};
} // namespace

// The toolbar's buttons and close menu on the real manager, windows, store and settings; the quick-ask
// panel, the chat window and the pointer are recorded or given (y-up points).
class tst_SelectScreenTextBarToolView : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temp;
    std::unique_ptr<ChatStoreFixture> m_store;
    std::unique_ptr<TextBarCloseMenu> m_menu;
    std::unique_ptr<SelectScreenTextBarManage> m_manage;
    QList<Asked> m_asked;
    QList<std::pair<QString, const QObject *>> m_chats;
    QPointF m_pointer;
    // Number of PRIMARY claims so far, read by the detector through the probe. Raising it between
    // press and release makes a drag look like one that selected text. init() does not reset it.
    quint64 m_claims = 0;
    std::optional<QString> m_primary;
    QString m_class = QStringLiteral("Editor");
    // Grows by 1000 with each press and is not reset, so the detector does not see time run
    // backwards from one drag to the next: the first press comes at 2000, the second at 3000.
    qint64 m_time = 1000;

    // The unique id is "id-" plus the name, and the toolbar button's object name ends in that id,
    // so item("id-Summarize") finds the button of the prompt "Summarize".
    AIPrompt *prompt(const QString &name, bool pinned)
    {
        auto *made = m_store->view()->insert<AIPrompt>();
        made->setName(name);
        made->setUniqueId(QStringLiteral("id-") + name);
        made->setInUse(QStringLiteral("<<chat>>"));
        made->setBarPin(pinned);
        m_store->user->addPromptsObject(made);
        m_store->save();
        return made;
    }

    // Builds the manager first, then the menu, which takes the manager by reference. The callbacks
    // capture `this` and read m_manage and m_menu when they are called, so it does not matter that
    // both are still null when the lambdas are written.
    AppContext &make()
    {
        AppContext &context = m_temp.make();
        context.start();
        // Lets events posted by start() run first, so that they cannot land on top of the login
        // state and the switch sent below.
        QTest::qWait(0);
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        MouseSelectedText::Probe probe;
        // A text cursor at all times, so that no test here hangs on the cursor's shape.
        probe.cursorIsText = [] { return true; };
        probe.windowClass = [this] { return m_class; };
        probe.primaryClaims = [this] { return m_claims; };
        probe.readPrimary = [this] { return m_primary; };
        SelectScreenTextBarManage::Surroundings s;
        // The context is captured by reference. It belongs to m_temp, which cleanup() resets after
        // the manager, so it outlives this callback.
        s.makeWindow = [this, &context]() -> std::unique_ptr<TextBarWindow> {
            TextBarContent content;
            content.manager = m_manage.get();
            content.closeMenu = m_menu.get();
            content.environment.showChatWindow = [this](const QString &text, const QObject *window) {
                m_chats.append({text, window});
            };
            // The clipboard takes ownership of the QMimeData. With nothing but setText() called on
            // it, text/plain is the one format on offer, which copyLeavesOnlyTheTextAndHides()
            // checks.
            content.environment.copy = [](const QString &text) {
                auto *data = new QMimeData;
                data->setText(text);
                QGuiApplication::clipboard()->setMimeData(data);
            };
            content.settings = &context.defaults().localStorage();
            return makeSelectScreenTextBarWindow(m_store->user, content);
        };
        s.pointer = [this] { return m_pointer; };
        s.ask = [this](AIPrompt *asked, const QString &text, const QRectF &rect) {
            m_asked.append({asked, text, rect});
        };
        // The manager is built before the menu, so m_menu can still be null here.
        s.hideCloseMenu = [this] {
            if (m_menu && m_menu->isShowing())
                m_menu->hide();
        };
        m_manage = std::make_unique<SelectScreenTextBarManage>(context, m_store->view(), probe, s);
        TextBarCloseMenu::Surroundings menu;
        menu.findMenu = &TextBarCloseMenuHandle::find;
        menu.pointer = [this] { return m_pointer; };
        // Qt measures y downwards from the top, while the menu is placed in y-up points, so the
        // full and the usable rectangle of each screen are both converted.
        menu.screens = [] {
            QList<TextBarCloseMenu::Screen> screens;
            for (const QScreen *screen : QGuiApplication::screens())
                screens.append({ScreenSpace::primary().toYUp(QRectF(screen->geometry())),
                                ScreenSpace::primary().toYUp(QRectF(screen->availableGeometry()))});
            return screens;
        };
        m_menu = std::make_unique<TextBarCloseMenu>(*m_manage, context, std::move(menu));
        // Started last: a window made earlier would be given a null close menu, because makeWindow
        // copies the plain pointers at the time of the call.
        m_manage->start();
        return context;
    }

    // A drag in another program whose owner claims PRIMARY with `text`; the toolbar shows.
    void select(const QString &text)
    {
        MouseSelectedText &detector = m_manage->selectedTextObj();
        m_pointer = {300, 300};
        // Press at x = 200 and release at x = 300: 100 points, far more than the jitter of a
        // click.
        detector.leftMouseDown({200, 300}, m_time += 1000);
        m_primary = text;
        // The count moves after the press and before the release, so the claim belongs to this
        // drag.
        ++m_claims;
        detector.leftMouseUp(m_pointer);
        // The detector works through a serial queue. Draining it finishes that part, and the
        // retrying check below then gives the window time to show.
        detector.queue().drain();
        QTRY_VERIFY(toolbar());
    }
    // Null while the window is missing or hidden, so `!toolbar()` is how the tests ask whether it
    // has gone. The lookup is repeated on each call, because the window may have been replaced
    // since the last one.
    SelectScreenTextBarToolView *toolbar() const
    {
        SelectScreenTextBarWindow *window = findSelectScreenTextBarWindow();
        auto *root = window && window->isVisible() ? window->findChild<SelectScreenTextBarView *>() : nullptr;
        return root ? root->toolView() : nullptr;
    }
    // The id is "Search" for Ask, "Copy" for Copy and the unique id for a pinned prompt. Call it
    // only while the toolbar shows, since the result of toolbar() is used without a null check.
    ContentButton *item(const QString &id) const
    {
        for (ContentButton *button : toolbar()->itemButtons()) {
            if (button->objectName() == QStringLiteral("textBarItem-") + id)
                return button;
        }
        return nullptr;
    }
    // Holds no value once the selection is dropped, so `!selection()` means "nothing selected" and
    // not "empty text".
    std::optional<QString> selection() const { return m_manage->selectedTextObj().selectedText.value(); }
    // Keeps the toolbar's own events in the order they were logged, so that other events in the
    // store's log do not disturb the comparisons with last() or with whole lists.
    QStringList textBarEvents() const
    {
        QStringList names;
        for (const QString &event : std::as_const(m_store->events)) {
            if (event.startsWith(QLatin1String("quick_text_tools")))
                names.append(event);
        }
        return names;
    }

private Q_SLOTS:
    // Runs once, before the first widget is made, so that every widget gets the style and the
    // translated names. The application takes ownership of the style.
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        ScreenshotLooks::installTranslation();
    }
    // m_class is set back because disableForThisApp() changes it.
    void init()
    {
        m_store = std::make_unique<ChatStoreFixture>();
        m_asked.clear();
        m_chats.clear();
        m_class = QStringLiteral("Editor");
    }
    // The manager goes first, so that a hideCloseMenu call on its way down still finds a live
    // menu. The context and the store follow, as the manager and its window use them. The final
    // wait runs deferred deletions, so the next test does not find the old window.
    void cleanup()
    {
        m_manage.reset();
        m_menu.reset();
        m_temp.reset();
        m_store.reset();
        QTest::qWait(0);
    }

    // No pin: logo, Ask and Copy with their names, more, close; a prompt pinned elsewhere appears on the
    // shown toolbar and turns the names into tips.
    void itemsFollowThePins()
    {
        make();
        select(QStringLiteral("words"));
        SelectScreenTextBarToolView *bar = toolbar();
        QVERIFY(bar->logoButton()->isVisible());
        QVERIFY(bar->moreButton()->isVisible());
        QVERIFY(bar->closeButton()->isVisible());
        QCOMPARE(bar->itemButtons().size(), 2);
        // With two items each button carries its name in a QLabel, so finding a label, or none,
        // tells the two layouts apart.
        QVERIFY(item(QStringLiteral("Search"))->findChild<QLabel *>());
        QCOMPARE(item(QStringLiteral("Copy"))->findChild<QLabel *>()->text(), QStringLiteral("Copy"));
        prompt(QStringLiteral("Summarize"), true);
        // The new pin reaches the shown toolbar without another selection. The check retries
        // because the update may take a turn of the event loop, and the buttons are looked up
        // again afterwards since they may have been rebuilt.
        QTRY_COMPARE(toolbar()->itemButtons().size(), 3);
        QVERIFY(!item(QStringLiteral("Search"))->findChild<QLabel *>());
        QVERIFY(item(QStringLiteral("id-Summarize")));
    }

    void copyLeavesOnlyTheTextAndHides()
    {
        make();
        // Other text goes in first, so that a click that copied nothing would fail the checks
        // below.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        select(QStringLiteral("words"));
        QTest::mouseClick(item(QStringLiteral("Copy")), Qt::LeftButton);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(data->text(), QStringLiteral("words"));
        // The selection is gone as soon as the click returns, whereas the window may take a moment
        // to hide, hence the retry on the next line.
        QVERIFY(!selection());
        QTRY_VERIFY(!toolbar());
        QVERIFY(m_asked.isEmpty());
        QCOMPARE(textBarEvents().last(), QStringLiteral("quick_text_tools_use_shortcut_prompt {name: Copy}"));
    }

    void askAndAPinnedPromptGoToTheQuickAskPanel()
    {
        AIPrompt *pinned = prompt(QStringLiteral("Summarize"), true);
        make();
        select(QStringLiteral("words"));
        // Both rectangles are read before the click, which hides the toolbar.
        const QRectF frame = m_manage->window()->frame();
        const QRectF dragged = m_manage->selectedTextObj().draggedRect();
        QTest::mouseClick(item(QStringLiteral("Search")), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 1);
        QVERIFY(!m_asked[0].prompt);
        QCOMPARE(m_asked[0].text, QStringLiteral("words"));
        // The rectangle handed on takes x from the toolbar and the rest from the drag. In y-up
        // points top() is the low edge, so a drag at y = 300 gives 290, 10 points below it.
        QCOMPARE(m_asked[0].rect, QRectF(frame.x(), dragged.top() - 10, dragged.width(), dragged.height()));
        QTRY_VERIFY(!toolbar());

        // A fresh selection is needed, as the first click hid the toolbar.
        select(QStringLiteral("other words"));
        QTest::mouseClick(item(QStringLiteral("id-Summarize")), Qt::LeftButton);
        QCOMPARE(m_asked.size(), 2);
        QCOMPARE(m_asked[1].prompt.data(), pinned);
        QCOMPARE(m_asked[1].text, QStringLiteral("other words"));
    }

    void theLogoHandsTheTextToTheChat()
    {
        make();
        select(QStringLiteral("words"));
        // Fetched before the click, so the comparison holds even if the click takes the window
        // away.
        const QObject *window = findSelectScreenTextBarWindow();
        QTest::mouseClick(toolbar()->logoButton(), Qt::LeftButton);
        QCOMPARE(m_chats.size(), 1);
        QCOMPARE(m_chats[0].first, QStringLiteral("words"));
        QCOMPARE(m_chats[0].second, window);
        QVERIFY(!selection());
        QCOMPARE(textBarEvents().last(), QStringLiteral("quick_text_tools_click_orbel"));
    }

    // More twice opens and closes the picker (with pins); the close button while the picker shows swaps
    // them; a prompt picked runs on the text.
    void moreAndCloseSwapPickerAndMenu()
    {
        // Not pinned, so the prompt can be reached through the picker but has no button on the
        // toolbar.
        AIPrompt *summarize = prompt(QStringLiteral("Summarize"), false);
        make();
        select(QStringLiteral("words"));
        SelectScreenTextBarToolView *bar = toolbar();
        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QVERIFY(m_manage->showPromptView.value());
        // The flag changes within the click, but the picker may be built and shown later, so this
        // check retries.
        QTRY_VERIFY(bar->picker() && bar->picker()->isVisible());
        QVERIFY(bar->picker()->model()->data().isSetPin());
        QCOMPARE(bar->pickerPopover()->panel()->objectName(),
                 QLatin1String(SelectScreenTextBarManage::showPromptWindowId));
        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QVERIFY(!m_manage->showPromptView.value());
        QVERIFY(!bar->pickerPopover()->isPresented());

        // Opens the picker again, so that the close button has something to swap: the picker's
        // flag must drop and the menu must show after a single click.
        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        QVERIFY(!m_manage->showPromptView.value());
        QVERIFY(m_menu->isShowing());
        QVERIFY(TextBarCloseMenuHandle::find()->isVisible());
        // The swap the other way round: one click hides the menu and brings the picker back.
        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QVERIFY(!m_menu->isShowing());
        QTRY_VERIFY(bar->picker());
        // Emits the picker's own signal in place of a click on a row. From there the prompt takes
        // the same way as a toolbar item: it is asked with the selected text and logged by name.
        Q_EMIT bar->picker()->model()->data().selectComplete(summarize);
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].prompt.data(), summarize);
        // Only the last event is compared, because the clicks on the more button have logged
        // events of their own.
        QCOMPARE(textBarEvents().mid(textBarEvents().size() - 1),
                 QStringList{QStringLiteral("quick_text_tools_use_shortcut_prompt {name: Summarize}")});
    }

    // The view model is built by hand and select() is not called, so there is no text to act on.
    // Chat, ask and copy must then stay untouched, while the more button still switches the
    // picker's flag.
    void withoutASelectionActionsOnlyLog()
    {
        make();
        TextBarCloseMenu &menu = *m_menu;
        SelectScreenTextBarToolViewModel model(*m_manage, menu,
                                               {[this](const QString &text, const QObject *w) {
                                                    m_chats.append({text, w});
                                                },
                                                [](const QString &) { QFAIL("copied"); }},
                                               nullptr);
        model.openChat(nullptr);
        // With no pinned prompts, pinItems() gives the two standing items, Ask and Copy, as the
        // log below shows.
        for (const auto &item : SelectScreenTextBarToolViewModel::pinItems({}))
            model.runItem(item);
        model.toggleMore();
        QVERIFY(m_manage->showPromptView.value());
        model.toggleMore();
        QVERIFY(m_chats.isEmpty());
        QVERIFY(m_asked.isEmpty());
        // Five calls give five events in call order. Opening and closing the picker log the same
        // event, so it appears twice.
        QCOMPARE(textBarEvents(),
                 (QStringList{QStringLiteral("quick_text_tools_click_orbel"),
                              QStringLiteral("quick_text_tools_use_shortcut_prompt {name: Ask}"),
                              QStringLiteral("quick_text_tools_use_shortcut_prompt {name: Copy}"),
                              QStringLiteral("quick_text_tools_click_more"),
                              QStringLiteral("quick_text_tools_click_more")}));
    }

    void menuPlacement_data()
    {
        QTest::addColumn<QRectF>("toolbar");
        QTest::addColumn<QPointF>("origin");
        // A 1440 x 900 screen whose panels take 40 points (y-up: its bottom edge is y = 0).
        QTest::newRow("below, overlapping 5") << QRectF(400, 500, 200, 32) << QPointF(548, 500 - 150 + 5);
        // In the row above, x is the toolbar's right edge less 52, 600 - 52 = 548, and y is 355,
        // where the menu's top overlaps the toolbar by 5. Here the same sum gives 120 - 150 + 5 =
        // -25, below the usable area that starts at 40. So the menu rises instead, with its bottom
        // 30 below the toolbar's top edge: 152 - 30 = 122.
        QTest::newRow("near the bottom, rising") << QRectF(400, 120, 200, 32) << QPointF(548, 152 - 30);
    }
    // Uses made-up rectangles and a static function, so the result does not depend on the real
    // screen.
    void menuPlacement()
    {
        QFETCH(QRectF, toolbar);
        QFETCH(QPointF, origin);
        const TextBarCloseMenu::Screen screen{QRectF(0, 0, 1440, 900), QRectF(0, 40, 1440, 860)};
        QCOMPARE(TextBarCloseMenu::origin(toolbar, QSizeF(202, 150), screen), origin);
    }

    void theMenuOpensOnlyOverAShownToolbar()
    {
        make();
        m_menu->show(); // no toolbar
        QVERIFY(!m_menu->isShowing());
        select(QStringLiteral("words"));
        // A half-transparent toolbar is visible, so toolbar() finds it and the click arrives, but
        // the menu must not open until the alpha is back at 1.
        m_manage->window()->setAlphaValue(0.5); // fading in
        QTest::mouseClick(toolbar()->closeButton(), Qt::LeftButton);
        QVERIFY(!m_menu->isShowing());
        m_manage->window()->setAlphaValue(1);
        QTest::mouseClick(toolbar()->closeButton(), Qt::LeftButton);
        QVERIFY(m_menu->isShowing());
        const QRectF bar = m_manage->window()->frame();
        const QRectF menu = TextBarCloseMenuHandle::find()->frame();
        // The same offset as in menuPlacement(): the menu starts 52 left of the toolbar's right
        // edge.
        QCOMPARE(menu.x(), bar.right() - 52);
        // The close button is a toggle, so a second click puts the menu away.
        QTest::mouseClick(toolbar()->closeButton(), Qt::LeftButton);
        QVERIFY(!m_menu->isShowing());
        // Hiding a hidden menu changes nothing.
        m_menu->hide();
        QVERIFY(!m_menu->isShowing());
        // The menu's window can still be found after hiding, so the check is on visibility and not
        // on existence.
        QVERIFY(!TextBarCloseMenuHandle::find()->isVisible());
    }

    void disableForThisApp_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("recorded program") << "Editor" << true;
        // An empty window class names no program to record: the toolbar still hides and the click
        // is still logged, but the black list stays empty.
        QTest::newRow("unknown program") << "" << false;
    }
    void disableForThisApp()
    {
        QFETCH(QString, windowClass);
        QFETCH(bool, disabled);
        m_class = windowClass;
        AppContext &context = make();
        select(QStringLiteral("words"));
        m_menu->show();
        m_menu->disableForThisApp();
        QVERIFY(!selection());
        QTRY_VERIFY(!toolbar());
        QVERIFY(!m_menu->isShowing());
        // Lets posted work run before the stored settings are read back.
        QTest::qWait(0);
        const QVariantMap stored =
            context.defaults().localStorage().value(SettingsKeys::textToolBlackList).toMap();
        QCOMPARE(stored.contains(QStringLiteral("Editor")), disabled);
        // No set and an empty set both count as "nothing disabled", hence value_or().
        QCOMPARE(context.textToolBlackListSet().value_or(QSet<QString>()).isEmpty(), !disabled);
        QCOMPARE(m_store->events.contains(
                     QStringLiteral("quick_text_tools_click_close_menu_model {model: cur_app}")),
                 true);
        if (disabled) {
            // That program publishes nothing afterwards.
            MouseSelectedText &detector = m_manage->selectedTextObj();
            // m_primary still holds "words" and the claim count rises again, so this is a complete
            // drag like the one in select(), and the black list is what keeps it from being
            // published.
            detector.leftMouseDown({200, 300}, m_time += 1000);
            ++m_claims;
            detector.leftMouseUp({300, 300});
            detector.queue().drain();
            QTest::qWait(0);
            QVERIFY(!selection());
        }
    }

    // The flag lives in the AppContext object and is not read back from the settings, so it ends
    // with the run.
    void disableUntilNextLaunchHoldsForTheRun()
    {
        AppContext &context = make();
        select(QStringLiteral("words"));
        m_menu->disableUntilNextLaunch();
        QTRY_VERIFY(!toolbar());
        QVERIFY(context.disableTextToolsOneTime);
        m_primary = QStringLiteral("again");
        MouseSelectedText &detector = m_manage->selectedTextObj();
        detector.leftMouseDown({200, 300}, m_time += 1000);
        ++m_claims;
        detector.leftMouseUp({300, 300});
        detector.queue().drain();
        QTest::qWait(0);
        // Stronger than `!toolbar()`: after a complete new drag the manager has no window at all,
        // not just a hidden one.
        QVERIFY(!m_manage->window());
        // A second context on the same settings stands for the next launch and must start with the
        // flag off.
        AppContext next(m_temp.defaults());
        QVERIFY(!next.disableTextToolsOneTime);
    }

    // Unlike the flag for one run, this choice is written to the local settings.
    void disableThisFeatureStopsDetection()
    {
        AppContext &context = make();
        select(QStringLiteral("words"));
        // Drops what showing the toolbar logged, so that the list below holds just the events of
        // switching off, in order.
        m_store->events.clear();
        m_menu->disableFeature();
        QVERIFY(!selection());
        QCOMPARE(context.defaults().localStorage().value(SettingsKeys::textToolLocalSwitch).toBool(), false);
        QVERIFY(!m_manage->selectedTextObj().available());
        QCOMPARE(textBarEvents(),
                 (QStringList{QStringLiteral("quick_text_tools_close {from: quick_menu}"),
                              QStringLiteral("quick_text_tools_click_close_menu_model {model: feature}")}));
    }

    // The toolbar without and with a pin, and the close menu, in both looks.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            make();
            select(QStringLiteral("words"));
            QVERIFY(toolbar()->window()->grab().save(
                dir.filePath(QStringLiteral("text-toolbar-%1.png").arg(look))));
            AIPrompt *pinned = prompt(QStringLiteral("Summarize"), true);
            QTRY_COMPARE(toolbar()->itemButtons().size(), 3);
            QVERIFY(toolbar()->window()->grab().save(
                dir.filePath(QStringLiteral("text-toolbar-pinned-%1.png").arg(look))));
            m_menu->show();
            auto *panel = qobject_cast<KSPanel *>(QApplication::topLevelWidgets().value(0));
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String(SelectScreenTextBarWindow::closeMenuIdentifier))
                    panel = qobject_cast<KSPanel *>(widget);
            }
            QVERIFY(panel);
            // The panel is drawn over the palette's window colour, so any transparent part of it
            // shows that colour in the picture.
            QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(qApp->palette().color(QPalette::Window));
            QPainter painter(&image);
            panel->render(&painter);
            painter.end();
            QVERIFY(image.save(dir.filePath(QStringLiteral("text-toolbar-close-menu-%1.png").arg(look))));
            // The store lives through all the looks. Without this the next look's first picture,
            // meant to have no pin, would already show one.
            pinned->setBarPin(false);
            m_store->save();
            // make() runs again for the next look, so the manager and the menu go here in the same
            // order as in cleanup(), and the wait runs deferred deletions.
            m_manage.reset();
            m_menu.reset();
            QTest::qWait(0);
        });
    }
};

QTEST_MAIN(tst_SelectScreenTextBarToolView)
#include "tst_SelectScreenTextBarToolView.moc"
