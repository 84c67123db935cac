#include "Platform/Wayland/PortalScreenshot.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {
// The session's background (tests/sway-session) and a window of our own over it.
const QColor kBackground(0x40, 0x60, 0x80);
const QColor kWindow(0xff, 0x00, 0xff);

int pixelsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}
} // namespace

// The desktop's real Screenshot portal (its wlroots back end under sway): the picture is the real screen,
// with what shows on it, cut to the screen's frame, and the portal's file is gone afterwards.
class tst_ScreenshotPortalUnderSway : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("not under a Wayland compositor (tests/sway-session)");
    }

    void thePictureIsTheRealScreen()
    {
        QWidget window;
        QPalette palette;
        palette.setColor(QPalette::Window, kWindow);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(500); // drawn by the compositor

        PortalScreenshot shot(QDBusConnection::sessionBus(), 20000);
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QGuiApplication::primaryScreen()->geometry()});
        QVERIFY(finished.wait(25000));
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), PortalScreenshot::Outcome::picture);
        const auto screens = finished.first().at(1).value<QList<SOScreenData>>();
        QCOMPARE(screens.size(), 1);
        const QImage picture = screens.first().bitmap.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(1600, 1000));
        // Mostly the background, and our window: about 400 by 300 of the 1600 by 1000 points.
        QVERIFY2(pixelsOf(picture, kBackground) > 50000, qPrintable(QString::number(pixelsOf(picture, kBackground))));
        QVERIFY2(pixelsOf(picture, kWindow) > 5000, qPrintable(QString::number(pixelsOf(picture, kWindow))));
        // The wlroots back end writes its picture to one file; read, it is removed.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/out.png")));
    }
};

QTEST_MAIN(tst_ScreenshotPortalUnderSway)
#include "tst_ScreenshotPortalUnderSway.moc"
