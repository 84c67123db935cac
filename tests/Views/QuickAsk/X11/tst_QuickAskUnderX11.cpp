#include "../QuickAskService.h"
#include "ChatStoreFixture.h"
#include "Core/Chat/AIChatManage.h"
#include "Core/Chat/ChatActions.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/NotificationCenter.h"
#include "Models/QuickAsk/BottomHotKeyTipModel.h"
#include "Models/QuickAsk/FastSmartAskModel.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "OtherClientKeyGrab.h"
#include "OtherX11Client.h"
#include "Platform/X11/DesktopScreenSpaces.h"
#include "ScreenshotLooks.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIPrompt.h"
#include "TemporaryAppContext.h"
#include "Views/QuickAsk/FastSmartAskView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"
#include "Views/QuickAsk/QuickActionListView.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"
#include "X11Properties.h"
#include "Xdotool.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

// The real panel on the X server with openbox: the hot key acts on its release, the panel takes the
// keyboard, and a click elsewhere or a desktop switch closes it; typing, arrows and Return in its question box
// run an action; screenshots of the box.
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
        FastSmartAskView *box() const
        {
            return desktop.panel() ? desktop.panel()->findChild<FastSmartAskView *>() : nullptr;
        }
        void addPrompts()
        {
            const QStringList names{QStringLiteral("Translate"), QStringLiteral("Rewrite"),
                                    QStringLiteral("Explain Codes"), QStringLiteral("Summarize")};
            for (int i = 0; i < names.size(); ++i) {
                auto *prompt = store.view()->insert<AIPrompt>();
                prompt->setName(names.at(i));
                prompt->setUniqueId(QStringLiteral("p%1").arg(i));
                prompt->setInUse(QStringLiteral("<<chat>>"));
                prompt->setBarSortIndex(i);
                store.user->addPromptsObject(prompt);
            }
            store.save();
        }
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
        QTRY_COMPARE_WITH_TIMEOUT(f.desktop.panel()->pos(), QPoint(100, 900 - 500), 15000);
    }

    // A panel the hot key makes and shows at once (before the start has settled) is where it was placed,
    // centred on the pointer's screen, as the X server has it: the window manager places a window as it maps
    // it, and a move sent meanwhile was lost now and then (the panel stayed in the screen's corner).
    void aPanelShownAtOnceIsWherePlaced()
    {
        Fixture f(m_service.transport());
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.shown());
        KSKeyPanel *panel = f.desktop.panel();
        const QRect screen = panel->screen()->geometry();
        const QPoint placed(screen.center().x() + 1 - panel->width() / 2, screen.height() * 3 / 10);
        // Past the first paint and the hold after it.
        QTest::qWait(1000);
        QCOMPARE(panel->pos(), placed);
        QCOMPARE(X11Properties::rootPosition(panel->windowHandle()), placed);
    }

    // Typed text, an arrow and Return in the real panel: the highlighted prompt runs on the text and the
    // result page streams its answer.
    void typeArrowsAndReturn()
    {
        Fixture f(m_service.transport());
        f.addPrompts();
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.focused());
        QVERIFY(f.box());
        QTRY_VERIFY(f.box()->field()->field()->hasFocus());
        xdotool({"type", "hello"});
        QTRY_COMPARE(f.manager->search(), QStringLiteral("hello"));
        // No match: the Ask row; Down goes to the first prompt row.
        xdotool({"key", "Down"});
        QTRY_COMPARE(f.box()->model().list().selectId(), QStringLiteral("p0_useCommandId"));
        m_service.answer(QuickAskService::piece("Bonjour", true));
        xdotool({"key", "Return"});
        QTRY_COMPARE(f.manager->pageType(), FastSmartSearchManage::PageType::result);
        QCOMPARE(f.manager->aiPrompt()->uniqueId(), QStringLiteral("p0"));
        QCOMPARE(f.manager->resultSearch(), std::optional<QString>(QStringLiteral("hello")));
        QTRY_COMPARE(f.manager->askStatusType.value(), FastSmartSearchManage::AskStatusType::finish);
    }

    // A row lights when the pointer enters it; rows moving under a resting pointer while the arrows move the
    // selection stay dark.
    void restingPointerLightsNothing()
    {
        Fixture f(m_service.transport());
        f.addPrompts();
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.focused());
        QuickActionListView *list = f.box()->list();
        // The pointer enters the row where it is at the time: the window manager may still move the panel,
        // and the panel goes back to its place.
        const auto enterRow = [list] {
            const QPoint row =
                list->viewport()->mapToGlobal(list->visualRect(list->model()->index(2, 0)).center());
            xdotool({"mousemove", QString::number(row.x()), QString::number(row.y() - 12), "mousemove",
                     QString::number(row.x()), QString::number(row.y())});
            QTest::qWait(100);
            return list->hoverRow() == 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT(enterRow(), 10000);
        xdotool({"key", "Down", "key", "Down"});
        QTRY_COMPARE(f.box()->model().list().selectId(), QStringLiteral("p1_useCommandId"));
        QCOMPARE(list->hoverRow(), -1);
        QTest::qWait(QuickActionListView::hoverPauseMs * 2);
        QCOMPARE(list->hoverRow(), -1);
    }

    // The question box idle with the tip, and with typed text matching two prompts.
    void screenshots()
    {
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            Fixture f(m_service.transport());
            f.addPrompts();
            f.store.status.fromGuide = true;
            xdotool({"key", "ctrl+alt+space"});
            QTRY_VERIFY(f.focused());
            QVERIFY(f.box()->tip());
            QTest::qWait(300);
            QVERIFY(f.desktop.panel()->grab().save(dir.filePath(QStringLiteral("quickask-box-tip-%1.png").arg(look))));
            xdotool({"type", "t"});
            QTRY_COMPARE(f.manager->search(), QStringLiteral("t"));
            xdotool({"key", "Down"});
            QTest::qWait(300);
            QVERIFY(f.desktop.panel()->grab().save(dir.filePath(QStringLiteral("quickask-box-%1.png").arg(look))));
            f.contexts.context().showStatueAskWindow.send(false);
            QTRY_VERIFY(!f.shown());
        });
    }

    // Ctrl+J in the real panel hands a finished answer to the default group chat: the chat list is told, the
    // panel closes.
    void ctrlJContinuesInChat()
    {
        Fixture f(m_service.transport());
        AppContext &context = f.contexts.context();
        AIChatManage engine(&f.store.controller, context.defaults(), m_service.transport());
        ChatActions actions(engine);
        context.setChatActions(&actions);
        auto *group = f.store.view()->insert<AIDataChatGroup>();
        group->setId(QStringLiteral("group-1"));
        group->setLocalId(AIDataChatGroup::defaultGroupLocalId);
        group->setUser(f.store.user);
        f.store.save();
        QList<QVariant> posted;
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
                [&posted](const QString &name, const QVariant &payload) {
                    if (name == BottomHotKeyTipModel::chatWithSelectedPeople)
                        posted.append(payload);
                });
        xdotool({"key", "ctrl+alt+space"});
        QTRY_VERIFY(f.focused());
        m_service.answer(QuickAskService::piece("Four.", true));
        f.manager->beginAsk(nullptr, QStringLiteral("What is 2+2?"));
        QTRY_COMPARE(f.manager->askStatusType.value(), FastSmartSearchManage::AskStatusType::finish);
        QTRY_VERIFY(f.focused());
        xdotool({"key", "ctrl+j"});
        QTRY_COMPARE(posted.size(), 1);
        QCOMPARE(qvariant_cast<QObject *>(posted.first().toMap().value(QStringLiteral("contact"))),
                 static_cast<QObject *>(group));
        QTRY_VERIFY(!f.shown());
        QCOMPARE(f.manager->pageType(), FastSmartSearchManage::PageType::search);
        context.setChatActions(nullptr);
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
