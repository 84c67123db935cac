/*
 * Clicks the real toolbar and its close menu through xdotool while a separate X client holds the
 * keyboard focus, and compares the focused window's id after the clicks. make() wires the manager,
 * the close menu and a scripted selection probe together, and has to run before select(). select()
 * then plays a press, a claim and a release into the detector and waits until the toolbar is on
 * screen. The test's callbacks read the shared pointer and claim count when they are called, so
 * changing these members steers later selections.
 */
#include "ChatStoreFixture.h"
#include "OtherX11Client.h"
#include "TemporaryAppContext.h"
#include "Xdotool.h"

#include "Foundation/SerialQueue.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Models/TextTools/TextBarCloseMenu.h"
#include "Platform/ScreenSpace.h"
#include "Views/TextTools/SelectScreenTextBarToolView.h"
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Views/TextTools/TextBarCloseMenuHandle.h"
#include "Views/TextTools/TextBarCloseMenuView.h"
#include "Views/TextTools/TextBarWindowHandle.h"
#include "Widgets/Buttons/ContentButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {
// The X window that has the keyboard focus.
quint64 focusedWindow()
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
    // A timeout gives 0, as does output that is not a number. A comparison with a real window's id
    // then fails instead of passing by accident.
    if (!process.waitForFinished(5000))
        return 0;
    return process.readAllStandardOutput().trimmed().toULongLong();
}

void click(QWidget *widget)
{
    // xdotool moves the pointer in screen coordinates, so the widget's centre is mapped out of its
    // window first.
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}
} // namespace

// Clicking the toolbar's buttons and its close menu on the X server leaves the keyboard focus, and so the
// selection, with the program the text was selected in.
class tst_TextToolbarUnderX11 : public QObject
{
    Q_OBJECT
    ChatStoreFixture m_store;
    TemporaryAppContext m_temp;
    // Declared before m_manage and so destroyed after it, the order cleanupTestCase() also uses:
    // the manager's callbacks reach into the menu.
    std::unique_ptr<TextBarCloseMenu> m_menu;
    std::unique_ptr<SelectScreenTextBarManage> m_manage;
    // Only a change of this count between press and release matters, not its value.
    quint64 m_claims = 0;
    QPointF m_pointer{300, 600};

    AppContext &make()
    {
        AppContext &context = m_temp.make();
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        MouseSelectedText::Probe probe;
        probe.cursorIsText = [] { return true; };
        probe.windowClass = [] { return QStringLiteral("Editor"); };
        probe.primaryClaims = [this] { return m_claims; };
        probe.readPrimary = [] { return std::optional<QString>(QStringLiteral("selected words")); };
        SelectScreenTextBarManage::Surroundings s;
        // Runs when a toolbar is needed, not here. m_menu is still null while the manager is being
        // built, so its pointer has to be fetched inside the lambda.
        s.makeWindow = [this, &context]() -> std::unique_ptr<TextBarWindow> {
            TextBarContent content;
            content.manager = m_manage.get();
            content.closeMenu = m_menu.get();
            // The clipboard takes ownership of the mime data, so nothing deletes it here.
            content.environment.copy = [](const QString &text) {
                auto *data = new QMimeData;
                data->setText(text);
                QGuiApplication::clipboard()->setMimeData(data);
            };
            content.settings = &context.defaults().localStorage();
            return makeSelectScreenTextBarWindow(m_store.user, content);
        };
        s.pointer = [this] { return m_pointer; };
        s.availableAreas = [] {
            return QList<QRectF>{
                ScreenSpace::primary().toYUp(QRectF(QGuiApplication::primaryScreen()->availableGeometry()))};
        };
        // The null check covers the time before the menu exists, since the manager is built first.
        s.hideCloseMenu = [this] {
            if (m_menu && m_menu->isShowing())
                m_menu->hide();
        };
        m_manage = std::make_unique<SelectScreenTextBarManage>(context, m_store.view(), probe, s);
        TextBarCloseMenu::Surroundings menu;
        menu.findMenu = &TextBarCloseMenuHandle::find;
        menu.pointer = [this] { return m_pointer; };
        menu.screens = [] {
            const QScreen *screen = QGuiApplication::primaryScreen();
            return QList<TextBarCloseMenu::Screen>{
                {ScreenSpace::primary().toYUp(QRectF(screen->geometry())),
                 ScreenSpace::primary().toYUp(QRectF(screen->availableGeometry()))}};
        };
        // The menu needs a finished manager to refer to, and start() waits until both exist.
        m_menu = std::make_unique<TextBarCloseMenu>(*m_manage, context, std::move(menu));
        m_manage->start();
        return context;
    }

    // A selection in the other program: the toolbar shows at the pointer (null when it did not).
    SelectScreenTextBarToolView *select()
    {
        MouseSelectedText &detector = m_manage->selectedTextObj();
        // With the pointer at (300, 600) the press is at (200, 600), which makes a flat drag of
        // 100 points ending at the pointer.
        detector.leftMouseDown(m_pointer - QPointF(100, 0), QDateTime::currentMSecsSinceEpoch());
        ++m_claims;
        detector.leftMouseUp(m_pointer);
        detector.queue().drain();
        // Draining the queue only finishes the detector's own work. The window appears through the
        // main event loop, which the waits below keep running for up to five seconds.
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            SelectScreenTextBarWindow *window = findSelectScreenTextBarWindow();
            auto *root = window ? window->findChild<SelectScreenTextBarView *>() : nullptr;
            // Mapped and placed by the window manager.
            if (root && window->isVisible() && QTest::qWaitForWindowExposed(window))
                return root->toolView();
            QTest::qWait(10);
        }
        return nullptr;
    }

private Q_SLOTS:
    void copyAndAMenuEntryLeaveTheFocus()
    {
        OtherX11Client other;
        QVERIFY(other.start(QRect(20, 20, 400, 200), {QStringLiteral("some words to select")}));
        // The focus has to be with the other client before anything is clicked, or the later
        // comparisons would prove nothing.
        QTRY_COMPARE(focusedWindow(), other.windowId());
        AppContext &context = make();

        SelectScreenTextBarToolView *bar = select();
        QVERIFY(bar);
        ContentButton *copy = bar->itemButtons().value(1);
        QVERIFY(copy);
        click(copy);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("selected words"));
        // The copy also closes the toolbar. Waiting for that first means a focus change caused by
        // the closing would be noticed too.
        QTRY_VERIFY(!m_manage->window());
        QCOMPARE(focusedWindow(), other.windowId());

        bar = select();
        QVERIFY(bar);
        click(bar->closeButton());
        QTRY_VERIFY(m_menu->isShowing());
        TextBarCloseMenuView *menu = nullptr;
        // The close menu is a top-level window of its own, not a child of the toolbar, so it is
        // found by its object name.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String(SelectScreenTextBarWindow::closeMenuIdentifier))
                menu = widget->findChild<TextBarCloseMenuView *>();
        }
        QVERIFY(menu);
        // A click sent before the menu is mapped would land on whatever lies beneath it.
        QVERIFY(QTest::qWaitForWindowExposed(menu->window()));
        click(menu->entries().value(1)); // until the next launch
        QTRY_VERIFY(context.disableTextToolsOneTime);
        QTRY_VERIFY(!m_manage->window());
        QCOMPARE(focusedWindow(), other.windowId());
    }

    void cleanupTestCase()
    {
        // The manager goes first, while the menu that its callbacks use is still alive.
        m_manage.reset();
        m_menu.reset();
    }
};

QTEST_MAIN(tst_TextToolbarUnderX11)
#include "tst_TextToolbarUnderX11.moc"
