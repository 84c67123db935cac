#include "../QuickAskService.h"
#include "ChatStoreFixture.h"
#include "Models/Popup/DelayScheduler.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "OtherClientKeyGrab.h"
#include "OtherX11Client.h"
#include "Platform/DesktopScreenSpaces.h"
#include "TemporaryAppContext.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Xdotool.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

// The real panel on the X server with openbox: the hot key acts on its release, the panel takes the
// keyboard, and a click elsewhere or a desktop switch closes it.
class tst_QuickAskUnderX11 : public QObject
{
    Q_OBJECT

    // Answers to what the panel asks.
    QuickAskService m_service;

    struct Fixture
    {
        explicit Fixture(AINetwork::CompletionTransport transport)
        {
            store.user->setDefault(true);
            store.save();
            store.controller.start();
            AppContext &context = contexts.make();
            context.loginState.send(AppLoginState::deviceLogin);
            desktop.setContent([this] {
                return new FastSmartSearchView(*manager, store.view(),
                                               contexts.context().defaults().localStorage());
            });
            desktop.setProblemReporter([this](const QString &message) { reports.append(message); });
            manager = std::make_unique<FastSmartSearchManage>(
                FastSmartSearchManage::Environment{context,
                                                   store.status,
                                                   store.controller,
                                                   desktop,
                                                   DelayScheduler::mainQueue(),
                                                   {},
                                                   std::move(transport)});
            manager->start();
        }
        ~Fixture() { manager.reset(); }
        bool shown() const { return desktop.panel() && desktop.panel()->isVisible(); }
        bool focused() const
        {
            return desktop.panel() && QGuiApplication::focusWindow() == desktop.panel()->windowHandle();
        }

        ChatStoreFixture store;
        TemporaryAppContext contexts;
        DesktopScreenSpaces spaces;
        QtQuickAskDesktop desktop{&spaces};
        std::unique_ptr<FastSmartSearchManage> manager;
        QStringList reports;
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    // The answer page a question made goes before the application.
    void cleanupTestCase() { ResultModel::releasePage(); }
    // The release shows the panel with the keyboard; a press alone does nothing; a held key toggles once;
    // Alt going up before Space still toggles.
    void releaseTogglesThePanel()
    {
        Fixture f(m_service.transport());
        QVERIFY(f.reports.isEmpty());
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.shown());
        QTRY_VERIFY(f.focused());

        // The press alone does nothing: press and release toggle once.
        QList<bool> sent;
        f.contexts.context().showStatueAskWindow.subscribe(f.manager.get(),
                                                           [&sent](bool v) { sent.append(v); });
        sent.clear();
        xdotool({"keydown", "ctrl+alt+space"});
        xdotool({"keyup", "ctrl+alt+space"});
        QTRY_VERIFY(!f.shown());
        QCOMPARE(sent, QList<bool>{false});

        xdotool({"keydown", "ctrl+alt+space", "sleep", "0.7", "keyup", "ctrl+alt+space"});
        QTRY_VERIFY(f.shown());
        xdotool({"keydown", "ctrl+alt+space", "keyup", "alt", "keyup", "ctrl", "keyup", "space"});
        QTRY_VERIFY(!f.shown());
    }

    // A click in another program closes the panel; one inside the panel does not.
    void clickElsewhereCloses()
    {
        OtherX11Client other;
        QVERIFY(other.start(QRect(20, 20, 200, 150)));
        Fixture f(m_service.transport());
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.focused());
        QList<QPointF> reported;
        connect(&f.desktop, &QuickAskDesktop::mouseUpElsewhere, this,
                [&reported](const QPointF &at) { reported.append(at); });
        const QPoint inside = f.desktop.panel()->geometry().center();
        xdotool({"mousemove", QString::number(inside.x()), QString::number(inside.y()), "click", "1"});
        xdotool({"mousemove", "100", "80", "click", "1"});
        QTRY_VERIFY(!f.shown());
        // Only the click in the other program was seen (y up: 900 - 80).
        QCOMPARE(reported, QList<QPointF>{QPointF(100, 820)});
        QVERIFY(!f.contexts.context().showStatueAskWindow.value());
    }

    // Switching to another desktop closes the panel.
    void desktopSwitchCloses()
    {
        Fixture f(m_service.transport());
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.focused());
        xdotool({"set_desktop", "1"});
        QTRY_VERIFY(!f.shown());
        xdotool({"set_desktop", "0"});
    }

    // Asked with a prompt, the small panel lands beside the rectangle and takes the keyboard (without a
    // compositor it is unmapped until placed).
    void smallPanelTakesTheKeyboard()
    {
        Fixture f(m_service.transport());
        f.manager->askWithPrompt(nullptr, QStringLiteral("text"), QRectF(100, 500, 300, 20));
        QTRY_VERIFY(f.shown());
        QTRY_VERIFY(f.focused());
        QTRY_COMPARE(f.desktop.panel()->pos(), QPoint(100, 900 - 500));
    }

    // Keys another program holds are reported.
    void keysHeldElsewhereAreReported()
    {
        OtherClientKeyGrab other(0x20, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1); // Ctrl+Alt+Space
        QVERIFY(other.held());
        Fixture f(m_service.transport());
        QVERIFY(!f.manager->hotKey());
        QVERIFY(!f.reports.isEmpty());
        QVERIFY(f.reports.first().contains(QStringLiteral("Ctrl+Alt+Space")));
    }
};

QTEST_MAIN(tst_QuickAskUnderX11)
#include "tst_QuickAskUnderX11.moc"
