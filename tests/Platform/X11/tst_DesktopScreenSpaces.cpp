/*
 * Checks on a live X server with a window manager that DesktopScreenSpaces finds the screen a
 * full-screen program covers, and that captureScreens() gives pictures in real pixels.
 * ForeignWindow plays the other program over its own xcb connection: it asks for full screen by a
 * property before it maps and by a message to the root window afterwards. The window manager acts
 * on either in its own time, so the tests poll with the QTRY macros.
 */
#include "Platform/SOScreenData.h"
#include "Platform/X11/DesktopScreenSpaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
// A window of another program: its own connection to the X server, so it is none of this program's windows.
class ForeignWindow
{
public:
    // Connects to the display the environment names and shows the window at once; the window lives
    // as long as this object.
    ForeignWindow(QRect geometry, bool fullScreen)
        : m_c(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_id = xcb_generate_id(m_c);
        const uint32_t background = screen->white_pixel;
        // The depth copied from the root goes with the root's visual; a pair that did not match
        // would be refused by the server.
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_id, m_root, int16_t(geometry.x()),
                          int16_t(geometry.y()), uint16_t(geometry.width()), uint16_t(geometry.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        if (fullScreen) {
            // Read by the window manager when the window maps.
            const xcb_atom_t state = atom("_NET_WM_STATE_FULLSCREEN");
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_id, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                                &state);
        }
        xcb_map_window(m_c, m_id);
        // xcb only queues requests; without the flush the window might not appear while the test
        // waits.
        xcb_flush(m_c);
    }
    ~ForeignWindow()
    {
        xcb_destroy_window(m_c, m_id);
        xcb_disconnect(m_c);
    }

    // Asks the window manager, as a program does for a mapped window.
    void setFullScreen(bool on)
    {
        // Once the window is mapped its state belongs to the window manager, so it is changed by
        // request and not by writing the property.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_id;
        event.type = atom("_NET_WM_STATE");
        // 1 adds the state and 0 removes it; the 1 in the last field set here marks the request as
        // coming from an ordinary application.
        event.data.data32[0] = on ? 1 : 0;
        event.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
        event.data.data32[3] = 1;
        // The window manager listens on the root window with these masks, which is how the message
        // reaches it.
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_c);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        // Waits for the server's answer, which the caller has to free; a failed request gives no
        // reply and so XCB_ATOM_NONE.
        auto *reply =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    xcb_window_t m_id;
};
} // namespace

class tst_DesktopScreenSpaces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void fullScreenProgramIsFoundOnItsScreen()
    {
        DesktopScreenSpaces spaces;
        // With a single screen, the number read next is the only one the program can be found on.
        QCOMPARE(spaces.screens().size(), 1);
        const quint32 number = spaces.screens().first().number.value();
        QVERIFY(spaces.fullScreenNumbers().isEmpty());
        QSignalSpy changed(&spaces, &ScreenSpaces::windowsChanged);

        // The 400x300 geometry does not cover the screen; only the full-screen state makes the
        // window manager enlarge it.
        ForeignWindow program(QRect(100, 100, 400, 300), true);
        QTRY_COMPARE(spaces.fullScreenNumbers(), QSet<quint32>{number});
        QVERIFY(changed.count() > 0);

        // A window of this program in front (the quick-ask panel over the program) changes nothing.
        QWindow own;
        own.setFlags(Qt::Tool | Qt::FramelessWindowHint);
        own.setGeometry(500, 300, 200, 100);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QCOMPARE(spaces.screenOf(&own), number);
        QCOMPARE(spaces.fullScreenNumbers(), QSet<quint32>{number});

        // Leaving and entering again while mapped covers the message path, not just the property
        // read at mapping.
        program.setFullScreen(false);
        QTRY_VERIFY(spaces.fullScreenNumbers().isEmpty());
        program.setFullScreen(true);
        QTRY_COMPARE(spaces.fullScreenNumbers(), QSet<quint32>{number});
    }

    void snapshotsHaveTheScreensPixelSize()
    {
        const QList<SOScreenData> snapshots = SOScreenData::captureScreens();
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(snapshots.size(), screens.size());
        for (qsizetype i = 0; i < snapshots.size(); ++i) {
            // geometry() is in device-independent units, so the ratio turns it into pixels:
            // 800x600 at ratio 2 would be 1600x1200.
            const QSize pixels = screens.at(i)->geometry().size() * screens.at(i)->devicePixelRatio();
            QCOMPARE(snapshots.at(i).frame, screens.at(i)->geometry());
            QCOMPARE(snapshots.at(i).image.size(), pixels);
            // Equal to the pixel size only while the image carries a device pixel ratio of 1.
            QCOMPARE(snapshots.at(i).image.deviceIndependentSize(), QSizeF(pixels));
            QCOMPARE(snapshots.at(i).bitmap.size(), pixels);
            QVERIFY(snapshots.at(i).windows.isEmpty());
        }
    }
};

QTEST_MAIN(tst_DesktopScreenSpaces)
#include "tst_DesktopScreenSpaces.moc"
