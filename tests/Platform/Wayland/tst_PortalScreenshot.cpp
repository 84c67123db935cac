#include "Platform/Wayland/PortalScreenshot.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// The desktop's portal with Screenshot, on a connection of its own on the test's session bus. Its answer
// goes to the caller's connection alone, as the real portal's does.
class FakeScreenshotPortal : public QDBusVirtualObject
{
public:
    enum class Answer { picture, cancel, error, never, notImage, noUri, noScreenshot };

    Answer answer = Answer::picture;
    QImage picture;
    QString file;
    QVariantMap options;

    FakeScreenshotPortal(QDBusConnection bus, const QString &folder)
        : file(folder + QStringLiteral("/screenshot.png"))
        , m_bus(bus)
    {
        m_bus.registerVirtualObject(kPath, this);
        m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakeScreenshotPortal() override
    {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        m_bus.unregisterObject(kPath);
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != kScreenshot || answer == Answer::noScreenshot) {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface")));
            return true;
        }
        options = qdbus_cast<QVariantMap>(message.arguments().value(1));
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request =
            kPath + QStringLiteral("/request/%1/%2").arg(sender, options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        uint code = 0;
        switch (answer) {
        case Answer::picture:
            picture.save(file, "PNG");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
            break;
        case Answer::notImage: {
            QFile garbage(file);
            garbage.open(QIODevice::WriteOnly);
            garbage.write("not a picture at all");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
            break;
        }
        case Answer::noUri:
            break;
        case Answer::cancel:
            code = 1;
            break;
        case Answer::error:
            code = 2;
            break;
        case Answer::never:
        case Answer::noScreenshot:
            return true;
        }
        QDBusMessage signal = QDBusMessage::createTargetedSignal(
            message.service(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal.setArguments({code, results});
        m_bus.send(signal);
        return true;
    }

private:
    QDBusConnection m_bus;
};

// A desktop picture whose screens can be told apart: each quarter of the width has its own colour.
QImage bands(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(i * size.width() / 4, 0, size.width() / 4, size.height()), colours.at(i));
    return image;
}
} // namespace

// The Screenshot portal's client against a fake portal: the picture cut into the screens and its file
// removed, each way the portal can fail told apart, an answer that never comes ended by the time limit.
class tst_PortalScreenshot : public QObject
{
    Q_OBJECT

    QDBusConnection portalBus() { return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")); }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QList<SOScreenData>>();
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void pictureBecomesTheScreens()
    {
        QTemporaryDir folder;
        FakeScreenshotPortal portal(portalBus(), folder.path());
        portal.picture = bands({1600, 1000});
        PortalScreenshot shot(QDBusConnection::sessionBus());
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 800, 1000), QRect(800, 0, 800, 1000)});
        QVERIFY(shot.isWaiting());
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), PortalScreenshot::Outcome::picture);
        QCOMPARE(portal.options.value(QStringLiteral("interactive")).toBool(), false);
        const auto screens = finished.first().at(1).value<QList<SOScreenData>>();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(1).frame, QRect(800, 0, 800, 1000));
        QCOMPARE(screens.at(1).bitmap.size(), QSize(800, 1000));
        QCOMPARE(screens.at(1).image.size(), QSize(800, 1000));
        QCOMPARE(screens.at(1).bitmap.pixelColor(10, 10), QColor(Qt::blue));
        QCOMPARE(screens.at(1).bitmap.pixelColor(790, 990), QColor(Qt::yellow));
        // Read into memory; the portal's file is gone.
        QVERIFY(!QFile::exists(portal.file));
        QVERIFY(!shot.isWaiting());
    }

    void failuresAreToldApart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<PortalScreenshot::Outcome>("outcome");
        QTest::newRow("declined") << int(FakeScreenshotPortal::Answer::cancel) << QSize() << PortalScreenshot::Outcome::declined;
        QTest::newRow("error") << int(FakeScreenshotPortal::Answer::error) << QSize() << PortalScreenshot::Outcome::failed;
        QTest::newRow("not an image") << int(FakeScreenshotPortal::Answer::notImage) << QSize() << PortalScreenshot::Outcome::badPicture;
        QTest::newRow("no picture named") << int(FakeScreenshotPortal::Answer::noUri) << QSize() << PortalScreenshot::Outcome::badPicture;
        QTest::newRow("wrong size") << int(FakeScreenshotPortal::Answer::picture) << QSize(1600, 1200) << PortalScreenshot::Outcome::badPicture;
        QTest::newRow("never answers") << int(FakeScreenshotPortal::Answer::never) << QSize() << PortalScreenshot::Outcome::timedOut;
    }

    void failuresAreToldApart()
    {
        QFETCH(int, answer);
        QFETCH(QSize, pictureSize);
        QFETCH(PortalScreenshot::Outcome, outcome);
        QTemporaryDir folder;
        FakeScreenshotPortal portal(portalBus(), folder.path());
        portal.answer = FakeScreenshotPortal::Answer(answer);
        if (pictureSize.isValid())
            portal.picture = bands(pictureSize);
        PortalScreenshot shot(QDBusConnection::sessionBus(), 500);
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 1600, 1000)});
        QVERIFY(finished.wait(3000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), outcome);
        QVERIFY(finished.first().at(1).value<QList<SOScreenData>>().isEmpty());
        QVERIFY(!QFile::exists(portal.file));
        // Ended once: nothing more comes.
        QTest::qWait(600);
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
        FakeScreenshotPortal portal(portalBus(), folder.path());
        portal.answer = FakeScreenshotPortal::Answer::noScreenshot;
        PortalScreenshot shot(bus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("none")), 2000);
        QSignalSpy finished(&shot, &PortalScreenshot::finished);
        shot.take({QRect(0, 0, 1600, 1000)});
        QVERIFY(finished.wait());
        QCOMPARE(finished.first().at(0).value<PortalScreenshot::Outcome>(), PortalScreenshot::Outcome::noPortal);
    }

    void cutsAlongTheScreens_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QList<QRect>>("frames");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::addColumn<QList<QColor>>("firstPixels");
        QTest::newRow("one screen") << QSize(1600, 1000) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                    << QList<QSize>{{1600, 1000}} << QList<QColor>{Qt::red};
        QTest::newRow("doubled") << QSize(3200, 2000) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                 << QList<QSize>{{3200, 2000}} << QList<QColor>{Qt::red};
        QTest::newRow("height a pixel off") << QSize(2400, 1501) << QList<QRect>{QRect(0, 0, 1600, 1000)}
                                            << QList<QSize>{{2400, 1500}} << QList<QColor>{Qt::red};
        QTest::newRow("two screens, doubled, left one first")
            << QSize(3200, 1000) << QList<QRect>{QRect(-800, 0, 800, 500), QRect(0, 0, 800, 500)}
            << QList<QSize>{{1600, 1000}, {1600, 1000}} << QList<QColor>{Qt::red, Qt::blue};
        QTest::newRow("shorter screen beside a taller one")
            << QSize(1600, 1000) << QList<QRect>{QRect(0, 0, 800, 1000), QRect(800, 0, 800, 600)}
            << QList<QSize>{{800, 1000}, {800, 600}} << QList<QColor>{Qt::red, Qt::blue};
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
        const std::optional<QList<SOScreenData>> screens = PortalScreenshot::cut(bands(pictureSize), frames);
        QCOMPARE(screens.has_value(), !sizes.isEmpty());
        if (!screens)
            return;
        QCOMPARE(screens->size(), sizes.size());
        for (int i = 0; i < sizes.size(); ++i) {
            QCOMPARE(screens->at(i).frame, frames.at(i));
            QCOMPARE(screens->at(i).bitmap.size(), sizes.at(i));
            QCOMPARE(screens->at(i).bitmap.pixelColor(1, 1), firstPixels.at(i));
        }
    }
};

QTEST_MAIN(tst_PortalScreenshot)
#include "tst_PortalScreenshot.moc"
