#include "SideBarRootFixture.h"

#include "Core/Chat/ChatStatus.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Models/Sidebar/OrbelBarModel.h"
#include "Models/Sidebar/OrbelBaseModel.h"
#include "Views/Chat/Input/KSChatInputView.h"
#include "Views/Home/ChatHistoryLayers.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelBaseView.h"
#include "Views/Sidebar/SideBarHotKey.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Modifiers/SpeedTagAddModifier.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Popover/KSPopViewModeifer.h"

#include <QLabel>
#include <QSplitter>
#include <QTest>

namespace {
HotKeyChord chord(const QList<quint32> &codes)
{
    return HotKeyChord::fromCombo(KeyCombo::fromCodes(codes));
}
} // namespace

// The side bar's root views offscreen on a real store and engine, with recording hot keys: the root follows
// the user and the switch and holds the hot key for exactly as long; the hot key's registrations and
// presses; the history; the chat view's notice, split, repair, input focus rule and invite request; the top
// bar's badge and presses.
class tst_OrbelBaseView : public QObject
{
    Q_OBJECT
    std::unique_ptr<SideBarRootFixture> f;
    QStringList m_events;
    int m_observer = 0;

    RecordingGlobalHotKeys &hotKeys() { return f->hotKeys.hotKeys; }

    // A user with a group chat and its open conversation, and the side bar's root for them.
    std::unique_ptr<OrbelBaseView> rootWithChat(AIDataChatSession **open = nullptr)
    {
        AIUser *user = f->user();
        AIDataChatGroup *group = f->groupOf(user);
        AIDataChatSession *session = f->conversation(group, 1, {}, true);
        if (open)
            *open = session;
        auto base = std::make_unique<OrbelBaseView>(f->environment());
        base->resize(400, 860);
        return base;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) { m_events.append(name); });
    }
    void cleanupTestCase()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        ChatWebModel::releasePages();
    }

    void init()
    {
        f = std::make_unique<SideBarRootFixture>();
        QVERIFY(f->start());
        m_events.clear();
    }
    void cleanup()
    {
        OrbelBarTopView::pieces() = {};
        f.reset();
    }

    // The root, and with it the hot key, exists only while a default user with a group chat is there and
    // the switch is on; switched on again, a fresh root registers anew.
    void rootAndHotKeyFollowUserGroupAndSwitch()
    {
        OrbelBaseView base(f->environment());
        QVERIFY(!base.barView());
        AIUser *user = f->user();
        QCOMPARE(base.model().shows(), OrbelBaseModel::Shows::fill);
        QVERIFY(!base.barView());
        QVERIFY(hotKeys().held().isEmpty());

        f->groupOf(user);
        QPointer<OrbelBarView> first = base.barView();
        QVERIFY(first);
        QCOMPARE(hotKeys().held(), QList<HotKeyChord>{SideBarRootFixture::defaultChord()});
        // No conversation yet: one is made and shown.
        QTRY_VERIFY(first->chatView());
        QCOMPARE(first->model().contact()->sessions().size(), 1);

        first->model().edits().chatRightData().setShowHistory(true);
        f->bar.context.orbelEnabled.send({false, true});
        QVERIFY(!first);
        QVERIFY(hotKeys().held().isEmpty());
        QCOMPARE(hotKeys().releases, QList<HotKeyChord>{SideBarRootFixture::defaultChord()});

        f->bar.context.orbelEnabled.send({true, true});
        QVERIFY(base.barView());
        QVERIFY(!base.barView()->model().edits().chatRightData().showHistory());
        QCOMPARE(hotKeys().held(), QList<HotKeyChord>{SideBarRootFixture::defaultChord()});
    }

    void hotKeyPressAndRegistrations()
    {
        auto base = rootWithChat();
        QVERIFY(hotKeys().press(SideBarRootFixture::defaultChord()));
        QCOMPARE(f->toggles, 1);
        QCOMPARE(m_events.count(QStringLiteral("sidebar_hot_key_show")), 1);

        // While the settings record a combination, a press does nothing.
        f->bar.status.setProperty("orbelShortcutsIsSetting", true);
        QVERIFY(hotKeys().press(SideBarRootFixture::defaultChord()));
        QCOMPARE(f->toggles, 1);
        QCOMPARE(m_events.count(QStringLiteral("sidebar_hot_key_show")), 1);
        f->bar.status.setProperty("orbelShortcutsIsSetting", false);

        // A new combination replaces the old one at once. Codes: shift 0x38, command 0x37, K 0x28.
        const QList<quint32> shiftCommandK{0x38, 0x37, 0x28};
        f->bar.status.saveSidebarShortcut(KeyCombo::fromCodes(shiftCommandK));
        QCOMPARE(hotKeys().held(), QList<HotKeyChord>{chord(shiftCommandK)});
        QVERIFY(!hotKeys().press(SideBarRootFixture::defaultChord()));
        QVERIFY(hotKeys().press(chord(shiftCommandK)));
        QCOMPARE(f->toggles, 2);
        QVERIFY(f->bar.links.hotKeyProblems.isEmpty());
    }

    // No hot key for only modifiers; a combination held elsewhere or one X11 cannot express is reported.
    void hotKeysThatCannotBeHad_data()
    {
        QTest::addColumn<QList<quint32>>("codes");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("reported");
        QTest::newRow("only modifiers") << QList<quint32>{0x37, 0x38} << false << QString();
        QTest::newRow("nothing") << QList<quint32>{} << false << QString();
        QTest::newRow("held elsewhere")
            << QList<quint32>{0x37, 0x28} << true << QStringLiteral("Super+K is used by another program");
        QTest::newRow("function") << QList<quint32>{0x3F, 0x28} << false
                                  << QStringLiteral("Fn+K cannot be used on this desktop");
    }
    void hotKeysThatCannotBeHad()
    {
        QFETCH(QList<quint32>, codes);
        QFETCH(bool, refused);
        QFETCH(QString, reported);
        if (refused)
            hotKeys().refuse.append(chord(codes));
        f->bar.status.saveSidebarShortcut(KeyCombo::fromCodes(codes));
        auto base = rootWithChat();
        QVERIFY(!base->barView()->hotKey().hotKey());
        QVERIFY(hotKeys().held().isEmpty());
        if (reported.isEmpty()) {
            QVERIFY(f->bar.links.hotKeyProblems.isEmpty());
        } else {
            QCOMPARE(f->bar.links.hotKeyProblems.size(), 1);
            QVERIFY2(f->bar.links.hotKeyProblems.first().contains(reported),
                     qPrintable(f->bar.links.hotKeyProblems.first()));
        }
    }

    // Set up hidden at start, the side bar holds its hot key but no chat (no page, no input) until it first
    // opens; the chat then comes in the opening's own turn, and a root made later has it at once.
    void chatIsMadeWhenTheSideBarFirstOpens()
    {
        f->bar.start();
        QVERIFY(f->bar.orbel->waitsForFirstShow());
        auto base = rootWithChat();
        base->show();
        OrbelBarView *bar = base->barView();
        QVERIFY(bar);
        QCOMPARE(hotKeys().held(), QList<HotKeyChord>{SideBarRootFixture::defaultChord()});
        QTest::qWait(50);
        QVERIFY(!bar->chatView());
        QVERIFY(!base->findChild<OrbelBarChatView *>());

        f->bar.showSideBar();
        QVERIFY(!f->bar.orbel->waitsForFirstShow());
        QVERIFY(bar->chatView());
        QVERIFY(bar->chatView()->isVisible());

        OrbelBaseView later(f->environment());
        QVERIFY(later.barView() && later.barView()->chatView());
    }

    // "orbelShowHistory" opens the history; a show or a hide of the side bar closes it.
    void history()
    {
        auto base = rootWithChat();
        OrbelBarView *bar = base->barView();
        QTRY_VERIFY(bar->chatView());
        NotificationCenter::shared().post(QStringLiteral("orbelShowHistory"));
        QVERIFY(bar->model().edits().chatRightData().showHistory());
        QVERIFY(bar->layers().historyLayer()->isPresented());
        f->bar.orbel->orbelBarAppeareChange.send(true);
        QVERIFY(!bar->model().edits().chatRightData().showHistory());
        QVERIFY(!bar->layers().historyLayer()->isPresented());
    }

    // The notice shows in a fresh conversation beside others until its first message, never in an only one.
    void clearedNotice()
    {
        AIDataChatSession *open = nullptr;
        auto base = rootWithChat(&open);
        OrbelBarView *bar = base->barView();
        QTRY_VERIFY(bar->chatView());
        QVERIFY(bar->chatView()->notice()->isHidden());

        AIDataChatSession *fresh = f->conversation(open->chatRecipient(), 2, {}, true);
        QTRY_COMPARE(bar->chatView()->session(), fresh);
        QVERIFY(!bar->chatView()->notice()->isHidden());
        f->message(fresh);
        QTRY_VERIFY(bar->chatView()->notice()->isHidden());
    }

    // The input pane takes at most 600 points; a short panel gives the upper pane no negative minimum.
    void splitKeepsTheUpperPane()
    {
        auto base = rootWithChat();
        base->show();
        QTRY_VERIFY(base->barView()->chatView());
        OrbelBarChatView *chat = base->barView()->chatView();
        QVERIFY(chat->input());
        chat->resize(400, 860);
        QSplitter *split = chat->splitter();
        split->setSizes({0, 860});
        QVERIFY2(split->sizes().first() >= 260, qPrintable(QString::number(split->sizes().first())));
        chat->resize(400, 500);
        QCOMPARE(split->widget(0)->minimumHeight(), 0);
    }

    // Coming on screen, a conversation left "receiving" by a run that ended is repaired; the pointer over
    // the page lets the input give the focus away.
    void repairAndFocusRule()
    {
        AIDataChatSession *open = nullptr;
        auto base = rootWithChat(&open);
        open->setChatStatus(ChatStatus::receiving);
        AIDataChatMessage *waiting = f->message(open, ChatStatus::waitReceive);
        base->show();
        QTRY_VERIFY(base->barView()->chatView());
        QTRY_COMPARE(open->chatStatus(), ChatStatus::none);
        QVERIFY(waiting->isError());

        OrbelBarChatView *chat = base->barView()->chatView();
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chat->chatArea(), &leave);
        QVERIFY(!chat->input()->canEndEdit());
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(chat->chatArea(), &enter);
        QVERIFY(chat->input()->canEndEdit());
    }

    void inviteRequestOpensTheInviteWindow()
    {
        auto base = rootWithChat();
        QTRY_VERIFY(base->barView()->chatView());
        f->bar.status.inviteAction.send(false);
        QCOMPARE(f->bar.links.invites, 0);
        f->bar.status.inviteAction.send(true);
        QCOMPARE(f->bar.links.invites, 1);
    }

    // The buttons show once their popovers' contents are registered; the "new" badge follows the stored
    // "more_item_tag_clicked"; a press closes the button's own tip before its popover opens.
    void topBar()
    {
        AIUser *user = f->user();
        {
            OrbelBarTopView bare(user, *f->bar.orbel, nullptr, &f->bar.context);
            QVERIFY(!bare.moreButton() && !bare.accountButton());
        }
        OrbelBarTopView::pieces().moreMenu = [](AIUser *, OrbelManager &) {
            return new QLabel(QStringLiteral("menu"));
        };
        OrbelBarTopView::pieces().accountMenu = [](AIUser *) {
            return new QLabel(QStringLiteral("account"));
        };
        OrbelBarTopView top(user, *f->bar.orbel, nullptr, &f->bar.context);
        QCOMPARE(top.height(), OrbelBarTopView::topBarHeight);
        QVERIFY(top.moreTag()->show());

        // Clicked once in an earlier run: a context made from those settings shows no badge.
        f->bar.settings().setValue(SettingsKeys::moreItemTagClicked, true);
        AppContext later(f->bar.defaults);
        OrbelBarTopView again(user, *f->bar.orbel, nullptr, &later);
        QVERIFY(!again.moreTag()->show());

        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (const auto &[button, tip, pop, tipId] :
             {std::tuple{top.moreButton(), top.moreTip(), top.morePopover(), QStringLiteral("sidebar_more")},
              std::tuple{top.accountButton(), top.accountTip(), top.accountPopover(),
                         QStringLiteral("sidebar_accout")}}) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(button, &enter);
            QTRY_VERIFY(tip->hover());
            bool popoverOpenAtClose = true;
            auto seen = connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                                [&, pop = pop, tipId = tipId](const QString &name, const QVariant &object) {
                                    if (name == PopViewClose::name && object.toString() == tipId)
                                        popoverOpenAtClose = pop->isPresented();
                                });
            QTest::mouseClick(button, Qt::LeftButton);
            disconnect(seen);
            QVERIFY(!popoverOpenAtClose);
            QVERIFY(!tip->hover());
            QVERIFY(pop->isPresented());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!pop->isPresented());
        }
    }
};

QTEST_MAIN(tst_OrbelBaseView)
#include "tst_OrbelBaseView.moc"
