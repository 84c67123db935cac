/*
 * Runs PortalScreenshot against a fake portal that each bus test builds in its own temporary
 * folder. A test sets the fake's picture or answer first, then calls take() with the screens'
 * frames and waits for finished, which carries the outcome and the list of screens. The cutting
 * itself is tested without the bus, through the static cut(), on pictures of coloured bands. Each
 * _data method supplies the rows for the test of the same name, which runs once per row.
 */
#include "FakeScreenshotPortal.h"

#include "Platform/Wayland/PortalScreenshot.h"

#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The Screenshot portal's client against a fake portal: the picture cut into the screens and its file
// removed, each way the portal can fail told apart, an answer that never comes ended by the time limit.
class tst_PortalScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The spy keeps signal arguments as QVariants, so the list type has to be known to the
        // meta-type system before the first signal.
        qRegisterMetaType<QList<SOScreenData>>();
        // A failure here stops the run before any test, rather than letting each one fail for want
        // of a bus.
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void pictureBecomesTheScreens()
    {
        // Declared before the portal, so the folder outlives it.
        QTemporaryDir folder;
        FakeScreenshotPortal portal(folder.path());
        // Exactly the bounding box of the two frames below, so one picture pixel stands for one
        // unit of a frame.
        portal.picture = FakeScreenshotPortal::bands({1600, 1000});
        PortalScreenshot shot(QDBusConnection::sessionBus());
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 800, 1000), QRect(800, 0, 800, 1000)});
        // The event loop has not run since take(), so the request must still be open.
        QVERIFY(shot.isWaiting());
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), PortalScreenshot::Outcome::picture);
        QCOMPARE(portal.options.value(QStringLiteral("interactive")).toBool(), false);
        const auto screens = finished.first().at(1).value<QList<SOScreenData>>();
        QCOMPARE(screens.size(), 2);
        // The frame keeps its place on the desktop, while the bitmap's own pixels start at (0, 0).
        QCOMPARE(screens.at(1).frame, QRect(800, 0, 800, 1000));
        QCOMPARE(screens.at(1).bitmap.size(), QSize(800, 1000));
        QCOMPARE(screens.at(1).image.size(), QSize(800, 1000));
        // Pixel (10, 10) of the second screen is (810, 10) of the whole picture, and (790, 990) is
        // (1590, 990): a cut at the wrong offset would show another band.
        QCOMPARE(screens.at(1).bitmap.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(screens.at(1).bitmap.pixelColor(790, 990), QColor(Qt::yellow));
        // Read into memory; the portal's file is gone.
        QVERIFY(!QFile::exists(portal.file));
        QVERIFY(!shot.isWaiting());
    }

    void failuresAreToldApart_data()
    {
        // The answer travels as an int and is cast back to Answer in the test.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<PortalScreenshot::Outcome>("outcome");
        QTest::newRow("declined") << int(FakeScreenshotPortal::Answer::cancel) << QSize() << PortalScreenshot::Outcome::declined;
        QTest::newRow("error") << int(FakeScreenshotPortal::Answer::error) << QSize() << PortalScreenshot::Outcome::failed;
        QTest::newRow("not an image") << int(FakeScreenshotPortal::Answer::notImage) << QSize() << PortalScreenshot::Outcome::badPicture;
        QTest::newRow("no picture named") << int(FakeScreenshotPortal::Answer::noUri) << QSize() << PortalScreenshot::Outcome::badPicture;
        // The width fits the 1600x1000 desktop at scale 1 but the height only at 1.2, so no single
        // scale matches.
        QTest::newRow("wrong size") << int(FakeScreenshotPortal::Answer::picture) << QSize(1600, 1200) << PortalScreenshot::Outcome::badPicture;
        QTest::newRow("never answers") << int(FakeScreenshotPortal::Answer::never) << QSize() << PortalScreenshot::Outcome::timedOut;
    }

    void failuresAreToldApart()
    {
        QFETCH(int, answer);
        QFETCH(QSize, pictureSize);
        QFETCH(PortalScreenshot::Outcome, outcome);
        QTemporaryDir folder;
        FakeScreenshotPortal portal(folder.path());
        portal.answer = FakeScreenshotPortal::Answer(answer);
        // QSize() is invalid, so rows without a size leave the fake's picture as it is.
        if (pictureSize.isValid())
            portal.picture = FakeScreenshotPortal::bands(pictureSize);
        // The 500 ms limit must stay well under the 3000 ms wait below, or the row that never
        // answers would fail before its outcome came.
        PortalScreenshot shot(QDBusConnection::sessionBus(), 500);
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 1600, 1000)});
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), outcome);
        QVERIFY(finished.first().at(1).value<QList<SOScreenData>>().isEmpty());
        // A picture that was refused must not stay on the disk either.
        QVERIFY(!QFile::exists(portal.file));
        // Ended once: nothing more comes.
        QTest::qWait(600);
        // 600 ms is longer than the 500 ms limit, so a timer left running after an earlier answer
        // would have fired by now and added a second signal.
        QCOMPARE(finished.size(), 1);
    }

    // A portal without a Screenshot back end (weston's), or no session bus at all.
    void noPortal_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::newRow("portal without Screenshot") << true;
        QTest::newRow("no session bus") << false;
    }

    void noPortal()
    {
        QFETCH(bool, bus);
        QTemporaryDir folder;
        FakeScreenshotPortal portal(folder.path());
        portal.answer = FakeScreenshotPortal::Answer::noScreenshot;
        // No connection was opened under the name "none", so this one is not connected. Were the
        // missing portal noticed only by the 2000 ms limit, the outcome would be timedOut instead
        // of noPortal.
        PortalScreenshot shot(bus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("none")), 2000);
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 1600, 1000)});
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), PortalScreenshot::Outcome::noPortal);
    }

    void cutsAlongTheScreens_data()
    {
        // Empty sizes mean that cut() must return no value.
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<QColor>>("firstPixels");
        QTest::newRow("one screen") << QSize(1600, 1000) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                    << QList<QSize>{{1600, 1000}} << QList<QColor>{Qt::red};
        QTest::newRow("doubled") << QSize(3200, 2000) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                 << QList<QSize>{{3200, 2000}} << QList<QColor>{Qt::red};
        // 2400 / 1600 gives a scale of 1.5, which makes the height 1500; the one pixel row left
        // over is tolerated and dropped.
        QTest::newRow("height a pixel off") << QSize(2400, 1501) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                            << QList<QSize>{{2400, 1500}} << QList<QColor>{Qt::red};
        // The bounding box starts at x = -800, so the left screen is cut from picture x 0 and the
        // right one from (0 + 800) * 2 = 1600.
        QTest::newRow("two screens, doubled, left one first")
            << QSize(3200, 1000) << QList<QRect>{QRect(-800, 0, 800, 500), QRect(0, 0, 800, 500)}
            << QList<QSize>{{1600, 1000}, {1600, 1000}} << QList<QColor>{Qt::red, Qt::blue};
        // The box is as tall as the taller screen; the picture below y = 600 on the right belongs
        // to no screen.
        QTest::newRow("shorter screen beside a taller one")
            << QSize(1600, 1000) << QList<QRect>{QRect(0, 0, 800, 1000), QRect(800, 0, 800, 600)}
            << QList<QSize>{{800, 1000}, {800, 600}} << QList<QColor>{Qt::red, Qt::blue};
        // Scale 1 across but 1.6 down.
        QTest::newRow("wrong shape") << QSize(1600, 1600) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                     << QList<QSize>{} << QList<QColor>{};
        QTest::newRow("no screens") << QSize(1600, 1000) << QList<QRect>{} << QList<QSize>{} << QList<QColor>{};
    }

    void cutsAlongTheScreens()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(QList<QRect>, frames);
        QFETCH(QList<QSize>, sizes);
        QFETCH(QList<QColor>, firstPixels);
        const std::optional<QList<SOScreenData>> screens = PortalScreenshot::cut(FakeScreenshotPortal::bands(pictureSize), frames);
        // No screens also gives no value, not an empty list.
        QCOMPARE(screens.has_value(), !sizes.isEmpty());
        if (!screens)
            return;
        QCOMPARE(screens->size(), sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            // The screens come back in the order of the frames passed in.
            QCOMPARE(screens->at(i).frame, frames.at(i));
            QCOMPARE(screens->at(i).bitmap.size(), sizes.at(i));
            QCOMPARE(screens->at(i).bitmap.pixelColor(1, 1), firstPixels.at(i));
        }
    }
};

QTEST_MAIN(tst_PortalScreenshot)
#include "tst_PortalScreenshot.moc"
