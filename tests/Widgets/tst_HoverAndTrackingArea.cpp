/*
 * Checks a hover background by the pixels it leaves, and a tracking area by the content it builds.
 * Enter and leave events are sent by hand, so the real pointer plays no part. The tracking area
 * builds its content only while it has a cursor.
 */
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Modifiers/HoverModifer.h"
#include "Widgets/Modifiers/KSTrackinAreaView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>

namespace {
QColor centreOf(QWidget &w)
{
    // The middle is taken from the image's own size, because on a scaled screen a grab has more
    // pixels than the widget has points.
    const QImage image = w.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor cornerOf(QWidget &w)
{
    return w.grab().toImage().pixelColor(0, 0);
}
} // namespace

class tst_HoverAndTrackingArea : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The colours compared below depend on the look, which is set for the whole application.
    void initTestCase() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void backgroundFollowsThePointer()
    {
        QWidget window;
        window.resize(200, 100);
        auto *view = new QWidget(&window);
        view->setGeometry(20, 20, 120, 40);
        auto *hover = new HoverModifer(view);
        QCOMPARE(hover->background(), QStringLiteral("mac-bg-hover"));
        QCOMPARE(hover->corner(), 8.0);
        hover->setBackground(QStringLiteral("mac-text-userchat")); // opaque, so the pixels tell
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Taken before the pointer enters, as the reference for the rounded corner and for the
        // state after leaving.
        const QColor idle = centreOf(*view);
        QCOMPARE(idle, window.palette().color(QPalette::Window)); // "clear"
        // The view sits at (20, 20), so its local (5, 5) is (25, 25) in the window.
        QEnterEvent enter(QPointF(5, 5), QPointF(25, 25), QPointF(25, 25));
        QApplication::sendEvent(view, &enter);
        QVERIFY(hover->hover());
        QCOMPARE(centreOf(*view), AppPalette::color(QStringLiteral("mac-text-userchat")));
        QCOMPARE(cornerOf(*view), idle); // rounded corners
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        QCOMPARE(centreOf(*view), idle);
    }

    void trackingAreaWithoutCursorShowsOnlyItsColour()
    {
        // Counts builder calls: none for the two areas without a cursor, and a single one for the
        // third.
        int built = 0;
        auto builder = [&built] {
            ++built;
            return new QLabel(QStringLiteral("content"));
        };
        KSTrackinAreaView plain(std::nullopt, false, builder);
        KSTrackinAreaView clear(std::nullopt, true, builder);
        QVERIFY(!plain.content());
        QVERIFY(!clear.content());
        QCOMPARE(built, 0);

        KSTrackinAreaView area(QCursor(Qt::PointingHandCursor), false, builder);
        QVERIFY(area.content());
        QCOMPARE(area.cursor().shape(), Qt::PointingHandCursor);
        // Remembered to show that a change of cursor keeps the same widget instead of building an
        // equal one.
        QWidget *first = area.content();
        area.setCusor(QCursor(Qt::SizeHorCursor)); // the content stays, the cursor follows
        QCOMPARE(area.content(), first);
        QCOMPARE(area.cursor().shape(), Qt::SizeHorCursor);
        // Taking the cursor away removes the content as well.
        area.setCusor(std::nullopt);
        QVERIFY(!area.content());
        QCOMPARE(built, 1);
    }
};

QTEST_MAIN(tst_HoverAndTrackingArea)
#include "tst_HoverAndTrackingArea.moc"
