/*
 * Checks which rectangles the frame modifiers report and when. A report follows a change of the
 * view's frame as seen in the chosen coordinate space, so the same move can matter in one space
 * and not in another. Reports may arrive after the change, which is why the tests wait for the
 * first ones.
 */
#include "Widgets/Modifiers/FrameModifier.h"

#include <QTest>
#include <QWidget>

class tst_FrameModifier : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scaledSizeReportedOnce()
    {
        QWidget window;
        window.resize(300, 200);
        auto *view = new QWidget(&window);
        view->setGeometry(10, 20, 100, 40);
        QList<QRectF> reports;
        // The scale of 2 divides the size only: 100 by 40 becomes 50 by 20, while the origin stays
        // (10, 20).
        new FrameModifier(view, CoordinateSpace::global(), 2, [&](const QRectF &f) { reports << f; });
        window.show();
        QTRY_COMPARE(reports, (QList<QRectF>{QRectF(10, 20, 50, 20)}));
        // Layouts that leave the frame as it was report nothing.
        view->move(10, 20);
        window.resize(320, 220);
        // Gives a late report time to arrive, so that the count of one means something.
        QTest::qWait(20);
        QCOMPARE(reports.size(), 1);
    }

    void framesInEachSpaceFollowTheirAncestors()
    {
        QWidget window;
        window.resize(300, 200);
        auto *box = new QWidget(&window);
        box->setGeometry(30, 40, 200, 100);
        CoordinateSpace::setName(box, QStringLiteral("box"));
        auto *inner = new QWidget(box);
        inner->setGeometry(5, 6, 50, 20);
        // Reporters are attached before the view is placed in its parent, as views are usually made.
        auto *view = new QWidget;
        QList<QRectF> global, local, named, unknown;
        onGlobalFrameChange(view, [&](const QRectF &f) { global << f; });
        new KSFrameModifier(view, CoordinateSpace::local(), [&](const QRectF &f) { local << f; });
        new KSFrameModifier(view, CoordinateSpace::named("box"), [&](const QRectF &f) { named << f; });
        new KSFrameModifier(view, CoordinateSpace::named("none"), [&](const QRectF &f) { unknown << f; });
        view->setParent(inner);
        view->setGeometry(1, 2, 10, 10);
        window.show();
        // Offsets add up along the parents: 30 + 5 + 1 = 36 and 40 + 6 + 2 = 48 in the window, but
        // 5 + 1 = 6 and 6 + 2 = 8 from the box. A name no ancestor bears gives the window's frame.
        QTRY_COMPARE(global, (QList<QRectF>{QRectF(36, 48, 10, 10)}));
        QCOMPARE(local, (QList<QRectF>{QRectF(0, 0, 10, 10)}));
        QCOMPARE(named, (QList<QRectF>{QRectF(6, 8, 10, 10)}));
        QCOMPARE(unknown, global);

        // A grandparent moving moves the view in its window only.
        box->move(60, 40);
        // The box went from x = 30 to 60, so the view goes from 36 to 66.
        QTRY_COMPARE(global.size(), 2);
        QCOMPARE(global.last(), QRectF(66, 48, 10, 10));
        QCOMPARE(local.size(), 1);
        QCOMPARE(named.size(), 1);
    }
};

QTEST_MAIN(tst_FrameModifier)
#include "tst_FrameModifier.moc"
