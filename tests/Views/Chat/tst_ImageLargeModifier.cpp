/*
 * Checks the alert for a refused image, which ImageLargeModifier attaches to a host widget. init()
 * gives two hosts a modifier each, one for the main window and one for the side bar. A notice
 * posted to the shared NotificationCenter concerns both, and its object decides which one reacts.
 * The tests post a notice and compare isShown() with the number of cards found under each host.
 */
#include "Foundation/NotificationCenter.h"
#include "Views/Chat/Image/ImageLargeModifier.h"
#include "Views/Chat/Image/LargeImageAlertVeiw.h"
#include "ScreenshotLooks.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

class tst_ImageLargeModifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        m_main = std::make_unique<QWidget>();
        m_sideBar = std::make_unique<QWidget>();
        m_main->resize(600, 400);
        m_sideBar->resize(400, 700);
        m_main->show();
        m_sideBar->show();
        m_mainAlert = ImageLargeModifier::apply(m_main.get(), ContentInViewType::main);
        m_sideBarAlert = ImageLargeModifier::apply(m_sideBar.get(), ContentInViewType::orbel);
    }
    // Runs after each data row too, so the hosts and a card still up under them are gone before
    // the next row posts. The raw modifier pointers are for use between init() and this point.
    void cleanup()
    {
        m_main.reset();
        m_sideBar.reset();
    }

    void onlyTheNamedInputShowsTheAlert_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("sideBar");
        const QString large = QStringLiteral("imageLargeNotificate");
        // The object has to be a real bool: true picks the side bar, false the main window.
        // Converting with QVariant::toBool() would not do, since 1 and "orbel" give true and a
        // missing object gives false, which would open an alert in three rows that expect none.
        QTest::newRow("side bar") << large << QVariant(true) << false << true;
        QTest::newRow("main window") << large << QVariant(false) << true << false;
        QTest::newRow("no object") << large << QVariant() << false << false;
        QTest::newRow("a text") << large << QVariant(QStringLiteral("orbel")) << false << false;
        QTest::newRow("a number") << large << QVariant(1) << false << false;
        QTest::newRow("another notice")
            << QStringLiteral("receiveDrogImage") << QVariant(true) << false << false;
    }
    void onlyTheNamedInputShowsTheAlert()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, object);
        QFETCH(bool, main);
        QFETCH(bool, sideBar);
        NotificationCenter::shared().post(name, object);
        QCOMPARE(m_mainAlert->isShown(), main);
        QCOMPARE(m_sideBarAlert->isShown(), sideBar);
        // A host whose alert is not shown has no card at all, so the card is made when a notice
        // calls for it and not by apply().
        QCOMPARE(m_main->findChildren<LargeImageAlertVeiw *>().size(), int(main));
        QCOMPARE(m_sideBar->findChildren<LargeImageAlertVeiw *>().size(), int(sideBar));
    }

    void everyWayOutOnlyHidesTheCard_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("OK") << QStringLiteral("ok");
        QTest::newRow("close button") << QStringLiteral("close");
        QTest::newRow("Escape") << QStringLiteral("escape");
    }
    void everyWayOutOnlyHidesTheCard()
    {
        QFETCH(QString, way);
        NotificationCenter::shared().post(QStringLiteral("imageLargeNotificate"), true);
        // A second notice while it is up keeps the one card.
        NotificationCenter::shared().post(QStringLiteral("imageLargeNotificate"), true);
        QCOMPARE(m_sideBar->findChildren<LargeImageAlertVeiw *>().size(), 1);
        LargeImageAlertVeiw *alert = m_sideBarAlert->alert();
        QVERIFY(alert && alert->window()->isVisible());
        QVERIFY(alert->window()->isModal());
        QCOMPARE(alert->width(), LargeImageAlertVeiw::cardWidth);

        if (way == QLatin1String("ok"))
            QTest::mouseClick(alert->okButton(), Qt::LeftButton);
        else if (way == QLatin1String("close"))
            QTest::mouseClick(alert->closeButton(), Qt::LeftButton);
        else
            QTest::keyClick(alert->window(), Qt::Key_Escape);
        QVERIFY(!m_sideBarAlert->isShown());
        // isShown() is false at once, but the card may go only when the event loop runs, so its
        // absence is polled. The alert pointer must not be used after this.
        QTRY_VERIFY(m_sideBar->findChildren<LargeImageAlertVeiw *>().isEmpty());

        // And it comes back for the next refused image.
        NotificationCenter::shared().post(QStringLiteral("imageLargeNotificate"), true);
        QVERIFY(m_sideBarAlert->isShown());
    }

    // The alert in both looks, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        // The card has no host here and is never shown, so adjustSize() gives it its size before
        // grab(). The translucent background leaves areas the card does not paint transparent in
        // the picture. A failed QVERIFY returns from the lambda only, not from the test function.
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            LargeImageAlertVeiw alert;
            alert.setAttribute(Qt::WA_TranslucentBackground);
            alert.adjustSize();
            QVERIFY(alert.grab().save(dir.filePath(QStringLiteral("image-restrictions-%1.png").arg(look))));
        });
    }

private:
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<QWidget> m_sideBar;
    ImageLargeModifier *m_mainAlert = nullptr;
    ImageLargeModifier *m_sideBarAlert = nullptr;
};

QTEST_MAIN(tst_ImageLargeModifier)
#include "tst_ImageLargeModifier.moc"
