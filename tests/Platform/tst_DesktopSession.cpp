/*
 * Checks how DesktopSession::detect() sorts a session from the platform name and three further
 * values. All of them are passed in as arguments, so one run covers X11, Wayland and XWayland
 * without being in any of them. detect_data() lists the inputs with the expected answers, and
 * detect() compares them row by row, with the enums as ints.
 */
#include "Platform/DesktopSession.h"

#include <QTest>

// The session check: X11 code only on an X11 session, Wayland natively or (X11 off) through XWayland.
class tst_DesktopSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detect_data()
    {
        // The values in each row follow the order of these columns.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("currentDesktop");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("throughXWayland");
        QTest::addColumn<int>("desktop");
        using K = DesktopSession::Kind;
        using D = DesktopSession::Desktop;
        QTest::newRow("X11") << "xcb" << QByteArray("x11") << QByteArray() << QByteArray("XFCE") << int(K::x11) << false
                             << int(D::other);
        // With everything else empty, the xcb platform alone means X11.
        QTest::newRow("X11, no session type") << "xcb" << QByteArray() << QByteArray() << QByteArray() << int(K::x11)
                                              << false << int(D::other);
        // The desktop value can be a colon-separated list; GNOME is recognised as its second
        // entry.
        QTest::newRow("GNOME on Wayland") << "wayland" << QByteArray("wayland") << QByteArray("wayland-0")
                                          << QByteArray("ubuntu:GNOME") << int(K::wayland) << false << int(D::gnome);
        QTest::newRow("KDE on Wayland") << "wayland" << QByteArray("wayland") << QByteArray("wayland-0")
                                        << QByteArray("KDE") << int(K::wayland) << false << int(D::kde);
        // The platform is xcb, yet the session type makes it Wayland reached through XWayland.
        QTest::newRow("XWayland") << "xcb" << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("sway")
                                  << int(K::wayland) << true << int(D::other);
        // Without a session type, the Wayland display name is enough to tell.
        QTest::newRow("XWayland, no session type")
            << "xcb" << QByteArray() << QByteArray("wayland-1") << QByteArray() << int(K::wayland) << true << int(D::other);
        // A platform that is neither gives other despite the session type, while the desktop is
        // still recognised.
        QTest::newRow("offscreen") << "offscreen" << QByteArray("wayland") << QByteArray() << QByteArray("KDE")
                                   << int(K::other) << false << int(D::kde);
    }

    void detect()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, currentDesktop);
        QFETCH(int, kind);
        QFETCH(bool, throughXWayland);
        QFETCH(int, desktop);
        const DesktopSession session = DesktopSession::detect(platform, sessionType, waylandDisplay, currentDesktop);
        QCOMPARE(int(session.kind()), kind);
        QCOMPARE(session.throughXWayland(), throughXWayland);
        QCOMPARE(int(session.desktop()), desktop);
    }
};

// Needs no display, as the platform name is only text here.
QTEST_GUILESS_MAIN(tst_DesktopSession)
#include "tst_DesktopSession.moc"
