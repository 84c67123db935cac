// The side bar's root under Xvfb with openbox: its hot key grabbed on the X server and pressed with
// xdotool in whatever program has the keyboard; screenshots of the side-bar chat in both looks.
#include "../SideBarRootFixture.h"
#include "OtherClientKeyGrab.h"
#include "PageTestHelpers.h"
#include "PatientWait.h"
#include "ScreenshotLooks.h"
#include "Xdotool.h"

#include "Models/Sidebar/OrbelBarModel.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelBaseView.h"
#include "Views/Sidebar/SideBarHotKey.h"
#include "Core/Chat/ChatPageSettings.h"
#include "WebPage/Transcript/ChatWebModel.h"

#include <QLabel>

class tst_SideBarRootUnderX11 : public QObject
{
    Q_OBJECT
    std::unique_ptr<SideBarRootFixture> f;

    std::unique_ptr<OrbelBaseView> root()
    {
        AIUser *user = f->user();
        AIDataChatGroup *group = f->groupOf(user);
        f->conversation(group, 1, QStringLiteral("Plans"), true);
        auto base = std::make_unique<OrbelBaseView>(f->environment());
        base->setGeometry(40, 40, 400, 700);
        return base;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SideBarRootFixture>();
        QVERIFY(f->start());
        GlobalHotKeys::setGlobal(nullptr); // the X server's hot keys, not the recording ones
    }
    void cleanup() { f.reset(); }
    void cleanupTestCase() { ChatWebModel::releasePages(); }

    // Ctrl+Alt+P toggles the side bar from any program; after a new combination the old one does nothing and
    // the new one toggles; with the switch off nothing is grabbed. X events arrive in order, so a later
    // press that is seen shows that an earlier one would have been seen before it.
    void hotKeyOnTheXServer()
    {
        auto base = root();
        xdotool({"key", "ctrl+alt+p"});
        QTRY_COMPARE(f->toggles, 1);

        f->bar.status.saveSidebarShortcut(KeyCombo::fromCodes({0x37, 0x28})); // command k
        xdotool({"key", "ctrl+alt+p", "key", "super+k"});
        QTRY_COMPARE(f->toggles, 2);
        QTest::qWait(50);
        QCOMPARE(f->toggles, 2);

        f->bar.context.orbelEnabled.send({false, true});
        QVERIFY(!base->barView());
        xdotool({"key", "super+k"});
        f->bar.context.orbelEnabled.send({true, true});
        xdotool({"key", "super+k"});
        QTRY_COMPARE(f->toggles, 3);
        QTest::qWait(50);
        QCOMPARE(f->toggles, 3);
        QVERIFY(f->bar.links.hotKeyProblems.isEmpty());
    }

    // Another client holds the combination: the side bar has no hot key and the user is told.
    void combinationHeldElsewhereIsReported()
    {
        OtherClientKeyGrab other(0x70, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1); // Ctrl+Alt+P
        QVERIFY(other.held());
        auto base = root();
        QVERIFY(!base->barView()->hotKey().hotKey());
        QCOMPARE(f->bar.links.hotKeyProblems.size(), 1);
        QVERIFY(f->bar.links.hotKeyProblems.first().contains(QStringLiteral("Ctrl+Alt+P")));
    }

    // A fresh conversation beside an earlier one, as "New chat" leaves it: the context-cleared notice shows.
    void screenshots()
    {
        OrbelBarTopView::pieces().moreMenu = [](AIUser *, OrbelManager &) { return new QLabel; };
        OrbelBarTopView::pieces().accountMenu = [](AIUser *) { return new QLabel; };
        ChatPageSettings::setGroupTipClosed(UserDefaultHelper::shared());
        AIUser *user = f->user();
        AIDataChatGroup *group = f->groupOf(user);
        f->conversation(group, 1, QStringLiteral("Plans"));
        f->conversation(group, 2, {}, true);
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            OrbelBaseView base(f->environment());
            base.setGeometry(40, 40, 400, 700);
            base.show();
            QVERIFY(QTest::qWaitForWindowExposed(&base));
            QTRY_VERIFY(base.barView() && base.barView()->chatView());
            QTRY_VERIFY(runJs(ChatWebModel::sideBarWebModel(),
                              QStringLiteral("typeof window.chatBridge === 'function'"))
                            .toBool());
            QTest::qWait(400); // the page paints in the look
            QVERIFY(base.grab().save(dir.filePath(QStringLiteral("sidebar-chat-%1.png").arg(look))));
        });
        OrbelBarTopView::pieces() = {};
    }
};

QTEST_MAIN(tst_SideBarRootUnderX11)
#include "tst_SideBarRootUnderX11.moc"
