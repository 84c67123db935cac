#include "QuickAskFixture.h"

#include "Foundation/Keys/KeyCombo.h"
#include "Store/Entities/AIPrompt.h"

#include <QTest>

namespace {
using Manage = FastSmartSearchManage;
using Desktop = QuickAskDesktop;
// Virtual key codes: command 0x37, option 0x3A, control 0x3B, shift 0x38; K 0x28, L 0x25, space 0x31.
HotKeyChord chord(const QList<quint32> &codes)
{
    return HotKeyChord::fromCombo(KeyCombo::fromCodes(codes));
}
} // namespace

class tst_FastSmartSearchManage : public QObject
{
    Q_OBJECT

    AIPrompt *prompt(QuickAskFixture &f, AIUser *user, const QString &key)
    {
        auto *made = f.store.view()->insert<AIPrompt>();
        made->setUniqueId(key);
        made->setName(key);
        made->setKey(key);
        made->setUser(user);
        f.store.save();
        return made;
    }

private Q_SLOTS:
    // The stored combination: modifiers collected, the last other key wins; nothing usable, no hot key; the
    // same combination saved again is not registered again.
    void hotKeyFromStoredKeys_data()
    {
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<HotKeyChord>("expected");
        QTest::newRow("command option K")
            << QList<quint32>{0x37, 0x3A, 0x28} << true << chord({0x37, 0x3A, 0x28});
        QTest::newRow("K L") << QList<quint32>{0x28, 0x25} << true << chord({0x25});
        QTest::newRow("modifiers only") << QList<quint32>{0x37, 0x3A} << false << HotKeyChord();
        QTest::newRow("nothing") << QList<quint32>{} << false << HotKeyChord();
    }
    void hotKeyFromStoredKeys()
    {
        QFETCH(QList<quint32>, codes);
        QFETCH(bool, registered);
        QFETCH(HotKeyChord, expected);
        QuickAskFixture f;
        f.manager->start();
        QCOMPARE(f.desktop.registrations, QList<HotKeyChord>{chord({0x3B, 0x3A, 0x31})}); // Ctrl+Alt+Space
        f.store.status.saveAskShortcut(KeyCombo::fromCodes(codes));
        QCOMPARE(f.manager->hotKey().has_value(), registered);
        if (registered) {
            QCOMPARE(*f.manager->hotKey(), expected);
            QCOMPARE(f.desktop.registrations.size(), 2);
            QCOMPARE(f.desktop.registrations.last(), expected);
            f.store.status.saveAskShortcut(KeyCombo::fromCodes(codes));
            QCOMPARE(f.desktop.registrations.size(), 2);
        } else {
            QCOMPARE(f.desktop.registrations.size(), 1);
        }
    }

    // The panel is made hidden once start-up has settled, not at start; the release shows it, focused with
    // the hot key's time, and closes it; each logs which it did. While the shortcut recorder is on, the key
    // does nothing.
    void hotKeyToggles()
    {
        QuickAskFixture f;
        f.manager->start();
        QVERIFY(!f.desktop.made);
        QTRY_VERIFY(f.desktop.made);
        QVERIFY(!f.desktop.visible);
        f.hotKey(4242);
        QVERIFY(f.desktop.visible);
        QCOMPARE(f.desktop.lastUserTime, 4242u);
        QVERIFY(f.showing());
        QVERIFY(f.manager->hasLocalMonitor());
        // Normal style: centred, its top 30 % of the height below the screen's top.
        QCOMPARE(f.desktop.frame, QRectF(390, 510, 660, 120));
        // In place before it was shown: a window manager places a window as it maps it.
        QCOMPARE(f.desktop.frameAtShow, f.desktop.frame);
        f.hotKey();
        QVERIFY(!f.desktop.visible);
        QVERIFY(!f.showing());
        QVERIFY(!f.manager->hasLocalMonitor());
        QCOMPARE(f.store.events, (QStringList{"fastSmartAsk_hot_key_show", "fastSmartAsk_hot_key_close"}));

        f.store.status.setProperty("askShortcutsIsSetting", true);
        f.hotKey();
        QVERIFY(!f.desktop.visible);
        QCOMPARE(f.store.events.size(), 2);
    }

    // What a close keeps: an idle result page with no follow-up goes back and is not kept; a result page is
    // kept; a question page is kept with text and reset when empty. Every close ends in the normal style,
    // false on the subject and no local monitor.
    void closeRules_data()
    {
        QTest::addColumn<Manage::PageType>("page");
        QTest::addColumn<Manage::AskStatusType>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<Manage::PageType>("pageAfter");
        QTest::addColumn<QString>("searchAfter");
        using P = Manage::PageType;
        using S = Manage::AskStatusType;
        QTest::newRow("idle result page") << P::result << S::none << ""
                                          << "" << false << P::search << "";
        QTest::newRow("idle result with follow-up") << P::result << S::none << ""
                                                    << "more" << true << P::result << "";
        QTest::newRow("asking result page") << P::result << S::ask << ""
                                            << "" << true << P::result << "";
        QTest::newRow("finished result page") << P::result << S::finish << ""
                                              << "" << true << P::result << "";
        QTest::newRow("question with text") << P::search << S::none << "hello"
                                            << "" << true << P::search << "hello";
        QTest::newRow("empty question") << P::search << S::none << ""
                                        << "" << false << P::search << "";
    }
    void closeRules()
    {
        QFETCH(Manage::PageType, page);
        QFETCH(Manage::AskStatusType, status);
        QFETCH(QString, search);
        QFETCH(QString, followUp);
        QFETCH(bool, kept);
        QFETCH(Manage::PageType, pageAfter);
        QFETCH(QString, searchAfter);
        QuickAskFixture f;
        f.manager->start();
        f.context().showStatueAskWindow.send(true);
        QVERIFY(f.desktop.visible);
        f.manager->setShowStyle(Manage::ShowStyle::small);
        f.manager->setPageType(page);
        f.manager->setSearch(search);
        f.manager->setResultPageInput(followUp);
        f.manager->setResultSearch(QStringLiteral("question"));
        f.manager->askStatusType.send(status);

        f.context().showStatueAskWindow.send(false);
        QVERIFY(!f.desktop.visible);
        QCOMPARE(f.manager->keepsContent(), kept);
        QCOMPARE(f.manager->pageType(), pageAfter);
        QCOMPARE(f.manager->search(), searchAfter);
        QCOMPARE(f.manager->showStyle(), Manage::ShowStyle::normal);
        QVERIFY(!f.showing());
        QVERIFY(!f.manager->hasLocalMonitor());
        if (!kept)
            QCOMPARE(f.manager->resultSearch(), std::optional<QString>(QString()));
    }

    // Signed out the hot key logs "show" and shows nothing; a request to show is refused and answered with
    // false, so a later ask neither opens the panel nor asks.
    void signedOutShowsNothing()
    {
        QuickAskFixture f;
        f.manager->start();
        f.context().loginState.send(AppLoginState::unLogin);
        f.hotKey();
        QCOMPARE(f.store.events, QStringList{"fastSmartAsk_hot_key_show"});
        QVERIFY(!f.desktop.visible);
        f.context().showStatueAskWindow.send(true);
        QVERIFY(!f.desktop.visible);
        QVERIFY(!f.showing());
        f.manager->askWithPrompt(nullptr, QStringLiteral("text"), QRectF(100, 400, 300, 20));
        QVERIFY(!f.desktop.visible);
        QCOMPARE(f.manager->pageType(), Manage::PageType::search);
        QCOMPARE(f.manager->askStatusType.value(), Manage::AskStatusType::none);
    }

    // Signing out closes a shown panel on its question page; a hidden result page goes back too.
    void signingOutClosesThePanel()
    {
        QuickAskFixture f;
        f.manager->start();
        f.manager->askWithPrompt(nullptr, QStringLiteral("text"), QRectF(100, 400, 300, 20));
        QVERIFY(f.desktop.visible);
        QCOMPARE(f.manager->pageType(), Manage::PageType::result);
        f.context().loginState.send(AppLoginState::unLogin);
        QVERIFY(!f.desktop.visible);
        QCOMPARE(f.manager->pageType(), Manage::PageType::search);
        QCOMPARE(f.manager->askStatusType.value(), Manage::AskStatusType::none);
    }

    // reset keeps the ask state, backToSearch clears it; both leave an empty, present question.
    void resetAgainstBackToSearch()
    {
        QuickAskFixture f;
        for (const bool back : {false, true}) {
            f.manager->beginAsk(nullptr, QStringLiteral("question"));
            f.manager->setResultPageInput(QStringLiteral("more"));
            QCOMPARE(f.manager->askStatusType.value(), Manage::AskStatusType::ask);
            back ? f.manager->backToSearch() : f.manager->reset();
            QCOMPARE(f.manager->askStatusType.value(),
                     back ? Manage::AskStatusType::none : Manage::AskStatusType::ask);
            QCOMPARE(f.manager->pageType(), Manage::PageType::search);
            QCOMPARE(f.manager->resultSearch(), std::optional<QString>(QString()));
            QVERIFY(f.manager->resultPageInput().isEmpty());
            QVERIFY(!f.manager->resultTextModel());
        }
    }

    // In the shown, focused panel Esc reaches only the subject; the arrows and Return go on to the views.
    void localKeys()
    {
        QuickAskFixture f;
        f.manager->start();
        QList<quint32> sent;
        f.manager->keyDownSubject.subscribe(f.manager.get(), [&sent](quint32 key) { sent.append(key); });
        f.hotKey();
        QVERIFY(f.desktop.send(Desktop::LocalEvent::keyDown, Desktop::keyEscape));
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::keyDown, Desktop::keyUpArrow));
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::keyDown, Desktop::keyDownArrow));
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::keyDown, Desktop::keyReturn));
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::keyDown, 0));
        QCOMPARE(sent, (QList<quint32>{Desktop::keyEscape, Desktop::keyUpArrow, Desktop::keyDownArrow,
                                       Desktop::keyReturn}));
        // Not the key window: nothing is seen.
        f.desktop.key = false;
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::keyDown, Desktop::keyEscape));
        QCOMPARE(sent.size(), 4);
    }

    // Three scrolls 0.1 s apart: three true, then one false 0.25 s after the last; a move sends false at
    // once.
    void scrolling()
    {
        QuickAskFixture f;
        f.manager->start();
        f.hotKey();
        QList<bool> sent;
        f.manager->scrollWheelSubject.subscribe(f.manager.get(), [&sent](bool v) { sent.append(v); });
        sent.clear();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!f.desktop.send(Desktop::LocalEvent::scrollWheel));
            f.scheduler.advance(100);
        }
        QCOMPARE(sent, (QList<bool>{true, true, true}));
        f.scheduler.advance(140);
        QCOMPARE(sent.size(), 3);
        f.scheduler.advance(10);
        QCOMPARE(sent, (QList<bool>{true, true, true, false}));
        f.scheduler.advance(1000);
        QCOMPARE(sent.size(), 4);
        QVERIFY(!f.desktop.send(Desktop::LocalEvent::mouseMoved));
        QCOMPARE(sent.last(), false);
        QCOMPARE(sent.size(), 5);
    }

    // What closes the shown panel: another of our windows taking the keyboard, a mouse-up in another program
    // outside the panel (not inside it), a desktop switch. The panel taking the keyboard again brings the
    // local monitor back.
    void outsideEventsClose()
    {
        QuickAskFixture f;
        f.manager->start();
        f.hotKey();
        Q_EMIT f.desktop.mouseUpElsewhere(QPointF(400, 600));
        QVERIFY(f.desktop.visible);
        Q_EMIT f.desktop.mouseUpElsewhere(QPointF(100, 100));
        QVERIFY(!f.desktop.visible);

        f.hotKey();
        Q_EMIT f.desktop.focusChanged(Desktop::Focus::none);
        QVERIFY(f.desktop.visible);
        QVERIFY(!f.manager->hasLocalMonitor());
        Q_EMIT f.desktop.focusChanged(Desktop::Focus::panel);
        QVERIFY(f.manager->hasLocalMonitor());
        Q_EMIT f.desktop.focusChanged(Desktop::Focus::otherOwnWindow);
        QVERIFY(!f.desktop.visible);
        QVERIFY(!f.showing());

        f.hotKey();
        Q_EMIT f.desktop.desktopChanged();
        QVERIFY(!f.desktop.visible);
        QVERIFY(!f.showing());
    }

    // The URL route's "-1000": cleared content, the search text, and the panel shown.
    void openWithSearch()
    {
        QuickAskFixture f;
        f.manager->start();
        f.manager->setPageType(Manage::PageType::result);
        f.manager->openWithSearch(QRectF(10, 10, 5, 5), QStringLiteral("typed"));
        QVERIFY(f.desktop.visible);
        QCOMPARE(f.manager->pageType(), Manage::PageType::search);
        QCOMPARE(f.manager->search(), QStringLiteral("typed"));
    }

    // The selection the desktop gives the focused panel (Wayland): a new one goes into the question box as
    // the URL route's text, replacing what the panel kept; an empty one, one handed over before (the primary
    // selection keeps old text) and one offered to a closed panel change nothing.
    void selectionHandedOverOnce()
    {
        QuickAskFixture f;
        f.manager->start();
        f.hotKey();
        QVERIFY(f.showing());
        f.manager->setSearch(QStringLiteral("typed before"));
        Q_EMIT f.desktop.selectionOffered(QString());
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("  \n "));
        QCOMPARE(f.manager->search(), QStringLiteral("typed before"));

        f.manager->setPageType(Manage::PageType::result);
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("selected words"));
        QCOMPARE(f.manager->pageType(), Manage::PageType::search);
        QCOMPARE(f.manager->search(), QStringLiteral("selected words"));
        // The user removes it (Esc in the box clears typed text).
        f.manager->setSearch(QString());

        // The same selection on the next press: not again, also after the panel was closed and opened.
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("selected words"));
        QCOMPARE(f.manager->search(), QString());
        f.hotKey();
        QVERIFY(!f.showing());
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("offered while closed"));
        QCOMPARE(f.manager->search(), QString());
        f.hotKey();
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("selected words"));
        QCOMPARE(f.manager->search(), QString());
        // A new selection is.
        Q_EMIT f.desktop.selectionOffered(QStringLiteral("a new selection"));
        QCOMPARE(f.manager->search(), QStringLiteral("a new selection"));
        QVERIFY(f.showing());
    }

    // Only the table's ids run, and only the current user's prompt with that key.
    void runPromptByKey()
    {
        QuickAskFixture f;
        f.manager->start();
        auto *other = f.store.view()->insert<AIUser>();
        other->setId(QStringLiteral("user-2"));
        prompt(f, other, QStringLiteral("translate"));
        f.manager->runPromptByKey(QStringLiteral("-6"), QStringLiteral("Bonjour"), QRectF(100, 400, 300, 20));
        QVERIFY(!f.desktop.visible);
        QVERIFY(!f.manager->aiPrompt());

        AIPrompt *own = prompt(f, f.store.user, QStringLiteral("translate"));
        f.manager->runPromptByKey(QStringLiteral("-9"), QStringLiteral("Bonjour"), QRectF(100, 400, 300, 20));
        QVERIFY(!f.desktop.visible);
        f.manager->runPromptByKey(QStringLiteral("-6"), QStringLiteral("Bonjour"), QRectF(100, 400, 300, 20));
        QVERIFY(f.desktop.visible);
        QCOMPARE(f.manager->aiPrompt(), own);
        QCOMPARE(f.manager->resultSearch(), std::optional<QString>(QStringLiteral("Bonjour")));
        QCOMPARE(f.manager->pageType(), Manage::PageType::result);
        QCOMPARE(f.manager->askStatusType.value(), Manage::AskStatusType::ask);
        QCOMPARE(f.manager->showStyle(), Manage::ShowStyle::small);
    }

    // The small panel shows transparent and lands beside the rectangle 0.1 s later; asked again while
    // shown, it keeps its place.
    void askWithPromptPlacesTheSmallPanel()
    {
        QuickAskFixture f;
        f.manager->start();
        f.desktop.frame = QRectF(0, 0, 516, 120);
        f.manager->askWithPrompt(nullptr, QStringLiteral("text"), QRectF(100, 40, 300, 20));
        QCOMPARE(f.desktop.alpha, 0.0);
        f.scheduler.advance(99);
        QCOMPARE(f.desktop.alpha, 0.0);
        f.scheduler.advance(1);
        QCOMPARE(f.desktop.alpha, 1.0);
        // Too low under the rectangle: above it.
        QCOMPARE(f.desktop.frame, QRectF(100, 70, 516, 120));
        QCOMPARE(f.desktop.shows, 1);

        f.manager->askWithPrompt(nullptr, QStringLiteral("again"), QRectF(800, 500, 10, 10));
        f.scheduler.advance(1000);
        QCOMPARE(f.desktop.frame, QRectF(100, 70, 516, 120));
        QCOMPARE(f.desktop.shows, 1);
        QCOMPARE(f.manager->resultSearch(), std::optional<QString>(QStringLiteral("again")));
    }

    // A growing panel whose bottom comes near the reserved strip moves up; elsewhere it stays.
    void keepsTheGrowingPanelOnScreen()
    {
        QuickAskFixture f;
        f.manager->start();
        f.hotKey();
        f.desktop.frame = QRectF(390, 200, 660, 400);
        Q_EMIT f.desktop.panelResized();
        QCOMPARE(f.desktop.frame, QRectF(390, 200, 660, 400));
        f.desktop.frame = QRectF(390, 80, 660, 700);
        Q_EMIT f.desktop.panelResized();
        QCOMPARE(f.desktop.frame, QRectF(390, 90, 660, 700));
    }
};

QTEST_MAIN(tst_FastSmartSearchManage)
#include "tst_FastSmartSearchManage.moc"
