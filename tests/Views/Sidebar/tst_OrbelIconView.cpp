#include "SideBarFixture.h"
#include "SteppedAnimationDriver.h"
#include "Views/Sidebar/OrbelIconView.h"
#include "Views/Sidebar/SideBarHost.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {
constexpr QRectF screen(0, 0, 1920, 1080);
} // namespace

class tst_OrbelIconView : public QObject
{
    Q_OBJECT

    // The icon shown at the right or left edge with the given width; the pointer rests away from it.
    static void showIcon(SideBarFixture &f, qreal width, bool right = true)
    {
        f.start();
        f.icon->setOnRight(right);
        f.icon->setContentWidth(width);
        f.icon->showIcon(screen, true);
        f.scheduler.advance(IconManager::autoMoveMs);
    }
    // The pointer over the icon's middle (away from the pin).
    static void hover(SideBarFixture &f)
    {
        const QRectF frame = f.icon->mainFrame();
        f.moveMouse({frame.center().x() + (f.icon->isRight() ? 20 : -20), frame.center().y()});
    }

private Q_SLOTS:
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void thePillRestsWithOnlyTheLogoInView_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("right");
        QTest::addColumn<qreal>("rest");
        QTest::newRow("hot key, right edge") << 80.0 << true << 32.0;
        QTest::newRow("hot key, left edge") << 80.0 << false << -32.0;
        QTest::newRow("no hot key") << 48.0 << true << 0.0;
    }
    void thePillRestsWithOnlyTheLogoInView()
    {
        QFETCH(qreal, width);
        QFETCH(bool, right);
        QFETCH(qreal, rest);
        SteppedAnimationDriver clock;
        SideBarFixture f;
        f.make();
        OrbelIconView view(*f.icon, false);
        QCOMPARE(view.iconOffset(), f.icon->contentWidth()); // beyond the edge until shown
        showIcon(f, width, right);
        clock.step(200);
        QCOMPARE(view.iconOffset(), rest);
        QCOMPARE(view.pillRect().width(), width);

        hover(f);
        clock.step(100);
        QCOMPARE(view.iconOffset(), rest / 2); // half-way on the ease-in-out curve
        clock.step(100);
        QCOMPARE(view.iconOffset(), 0.0);
        QVERIFY(view.pinShown());
    }

    void aDraggedIconIsACircle()
    {
        SteppedAnimationDriver clock;
        SideBarFixture f;
        showIcon(f, 80);
        OrbelIconView view(*f.icon, true);
        f.iconPanel().moveByUser(f.iconPanel().frame().translated(-10, 5));
        clock.step(200);
        QCOMPARE(view.pillRect().size(), QSizeF(48, 48));
        // Cut to a circle: the corners of its square take no clicks.
        const QRectF pill = view.pillRect();
        QVERIFY(view.shape().contains(pill.center().toPoint()));
        QVERIFY(!view.shape().contains(pill.topLeft().toPoint() + QPoint(2, 2)));
        QVERIFY(!view.pinShown());
    }

    void clicksReachTheIconAndThePin()
    {
        SteppedAnimationDriver clock;
        SideBarFixture f;
        showIcon(f, 80);
        OrbelIconView view(*f.icon, false);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        hover(f);
        clock.step(200);
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.pillRect().center().toPoint());
        QVERIFY(f.orbel->orbelAnimate()); // the side bar slides in
        f.scheduler.advance(IconManager::guardMs);
        hover(f);
        QVERIFY(f.icon->pined());
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.pinRect().center().toPoint());
        QVERIFY(!f.icon->pined());
    }

    // Without a compositor the window is cut on whole points: at 2x no pixel inside the cut may be left
    // see-through, which would show black at the pill's edge.
    void theCutPillIsSolidAtTwiceTheScale()
    {
        SteppedAnimationDriver clock;
        SideBarFixture f;
        showIcon(f, 80);
        OrbelIconView view(*f.icon, true);
        view.resize(IconManager::minSize.toSize());
        clock.step(200);
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRegion cut = view.shape();
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!cut.contains(QPoint(x / 2, y / 2)))
                    continue;
                ++inside;
                QVERIFY2(qAlpha(image.pixel(x, y)) == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(inside > 0);
    }

    // The icon at rest, hovered, and hovered over the pin of a pinned icon, and the empty side bar, in both
    // looks, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        for (const AppPalette::Look look : {AppPalette::Look::Light, AppPalette::Look::Dark}) {
            AppPalette::apply(*qApp, look);
            const QString suffix =
                look == AppPalette::Look::Light ? QStringLiteral("light") : QStringLiteral("dark");
            // A desktop behind the panels, cut at the screen's right edge.
            const QColor desktop =
                look == AppPalette::Look::Light ? QColor(0xd8, 0xdc, 0xe3) : QColor(0x30, 0x33, 0x3a);
            const auto save = [&](QWidget &widget, int width, const QString &name) {
                QImage image(QSize(width, widget.height()) * 2, QImage::Format_ARGB32);
                image.setDevicePixelRatio(2);
                image.fill(desktop);
                widget.render(&image, QPoint(), QRegion(0, 0, width, widget.height()), QWidget::DrawChildren);
                QVERIFY(image.save(dir + QStringLiteral("/sidebar-") + name + QLatin1Char('-') + suffix +
                                   QStringLiteral(".png")));
            };

            SteppedAnimationDriver clock;
            SideBarFixture f;
            f.start();
            showIcon(f, f.icon->contentWidth()); // the measured hot key
            OrbelIconView view(*f.icon, false);
            view.resize(IconManager::minSize.toSize());
            const int onScreen = int(100 + f.icon->contentWidth() / 2);
            save(view, onScreen, QStringLiteral("icon-rest"));
            hover(f);
            clock.step(200);
            save(view, onScreen, QStringLiteral("icon-hover"));
            const QRectF frame = f.icon->mainFrame();
            const QPointF pin(frame.center().x() - f.icon->contentWidth() / 2 + 6, frame.center().y() + 17);
            f.moveMouse(pin);
            clock.step(200);
            QVERIFY(view.tipShown());
            save(view, onScreen, QStringLiteral("icon-pin-hover"));

            f.showSideBar();
            SideBarHost host(*f.orbel, false);
            host.resize(440, 700);
            save(host, 440, QStringLiteral("panel-empty"));
        }
    }
};

QTEST_MAIN(tst_OrbelIconView)
#include "tst_OrbelIconView.moc"
