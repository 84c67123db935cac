/*
 * Applies WindowState to windows on a live X server and checks the result with the X11Properties
 * helpers. States applied before mapping are checked at once; those of a shown window pass through
 * the window manager, so these checks poll. The compositor test needs no compositor, since a plain
 * window takes and gives up the selection.
 */
#include "Platform/WindowState.h"
#include "X11Properties.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>

using namespace X11Properties;

namespace {
void showAndWait(QWindow &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}
} // namespace

class tst_X11WindowState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void statesSetBeforeShowingHoldOnEveryShow()
    {
        QWindow window;
        window.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        window.resize(120, 80);
        // Makes the native window without mapping it, so there is something to write the states
        // on.
        window.create();
        WindowState::system().apply(&window, WindowState::OnAllDesktops | WindowState::KeepAbove);
        // Written on the window before it maps, where the window manager reads them.
        QVERIFY(hasState(&window, "_NET_WM_STATE_STICKY"));
        QVERIFY(hasState(&window, "_NET_WM_STATE_ABOVE"));
        QVERIFY(onAllDesktops(&window));

        // What the manager keeps of the sticky state depends on its support for it; being on all
        // desktops is expected either way.
        const bool sticky = managerSupports("_NET_WM_STATE_STICKY");
        // A window manager clears the state property when a window is withdrawn, so the second
        // round shows that the states are set again.
        for (int show = 0; show < 2; ++show) {
            showAndWait(window);
            QTRY_VERIFY(onAllDesktops(&window));
            QTRY_VERIFY(hasState(&window, "_NET_WM_STATE_ABOVE"));
            QTRY_COMPARE(hasState(&window, "_NET_WM_STATE_STICKY"), sticky);
            window.hide();
            QTRY_VERIFY(!window.isExposed());
        }
    }

    void statesOfAShownWindowChangeThroughTheWindowManager()
    {
        QWindow window;
        window.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        window.resize(120, 80);
        showAndWait(window);
        QVERIFY(!onAllDesktops(&window));

        WindowState::system().apply(&window, WindowState::OnAllDesktops);
        QTRY_VERIFY(onAllDesktops(&window));
        QVERIFY(!hasState(&window, "_NET_WM_STATE_ABOVE"));

        // apply() sets the whole state: naming only KeepAbove also takes the window off all
        // desktops.
        WindowState::system().apply(&window, WindowState::KeepAbove);
        QTRY_VERIFY(hasState(&window, "_NET_WM_STATE_ABOVE"));
        QTRY_VERIFY(!onAllDesktops(&window));
    }

    void compositorIsTheOwnerOfItsSelection()
    {
        QVERIFY(!WindowState::system().compositorRunning()); // Xvfb with openbox composites nothing

        // A compositor announces itself by owning "_NET_WM_CM_S<screen>".
        QWindow owner;
        owner.create();
        // On screen 0 the name is "_NET_WM_CM_S0".
        const QByteArray name =
            "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(
                                 qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display()));
        xcb_set_selection_owner(connection(), xcb_window_t(owner.winId()), atom(name.constData()),
                                XCB_CURRENT_TIME);
        xcb_flush(connection());
        QVERIFY(WindowState::system().compositorRunning());
        // XCB_NONE as the owner gives the selection up again.
        xcb_set_selection_owner(connection(), XCB_NONE, atom(name.constData()), XCB_CURRENT_TIME);
        xcb_flush(connection());
        QVERIFY(!WindowState::system().compositorRunning());
    }
};

QTEST_MAIN(tst_X11WindowState)
#include "tst_X11WindowState.moc"
