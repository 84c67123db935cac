#include "Platform/WindowState.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    auto *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// A 32-bit property of the window as the X server holds it.
QList<uint32_t> property(QWindow *window, const char *name, xcb_atom_t type)
{
    auto *reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, xcb_window_t(window->winId()), atom(name), type, 0, 64), nullptr);
    QList<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values.append(data[i]);
    }
    free(reply);
    return values;
}

bool hasState(QWindow *window, const char *state)
{
    return property(window, "_NET_WM_STATE", XCB_ATOM_ATOM).contains(atom(state));
}

// Whether the window manager keeps this state (openbox shows "every desktop" through _NET_WM_DESKTOP only).
bool managerSupports(const char *state)
{
    auto *reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root,
                         atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024),
        nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            found = found || data[i] == atom(state);
    }
    free(reply);
    return found;
}

bool onAllDesktops(QWindow *window)
{
    return property(window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL) == QList<uint32_t>{0xFFFFFFFF};
}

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
        window.create();
        WindowState::system().apply(&window, WindowState::OnAllDesktops | WindowState::KeepAbove);
        // Written on the window before it maps, where the window manager reads them.
        QVERIFY(hasState(&window, "_NET_WM_STATE_STICKY"));
        QVERIFY(hasState(&window, "_NET_WM_STATE_ABOVE"));
        QVERIFY(onAllDesktops(&window));

        const bool sticky = managerSupports("_NET_WM_STATE_STICKY");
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
        const QByteArray name =
            "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(
                                 qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display()));
        xcb_set_selection_owner(connection(), xcb_window_t(owner.winId()), atom(name.constData()),
                                XCB_CURRENT_TIME);
        xcb_flush(connection());
        QVERIFY(WindowState::system().compositorRunning());
        xcb_set_selection_owner(connection(), XCB_NONE, atom(name.constData()), XCB_CURRENT_TIME);
        xcb_flush(connection());
        QVERIFY(!WindowState::system().compositorRunning());
    }
};

QTEST_MAIN(tst_X11WindowState)
#include "tst_X11WindowState.moc"
