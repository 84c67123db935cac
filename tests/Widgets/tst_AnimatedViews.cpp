/*
 * Drives the spinner, the vector animation view and the mask shape with a hand-stepped clock, so
 * frames and angles can be compared with exact times instead of real waiting. The timed tests
 * create the clock first, show the view or start the animation, then step the clock and read the
 * state back. Further tests render the vector animation without a clock, to check its fit and a
 * name that can't be loaded.
 */
#include "SteppedAnimationDriver.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Images/SOAnimatedMaskShape.h"
#include "Widgets/Images/VectorAnimationView.h"

#include <QRegularExpression>
#include <QTest>
#include <QVariantAnimation>

namespace {
// Counts the pixels with any alpha above zero, so half-transparent edges count too. A null image
// has no rows and gives 0.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}
} // namespace

class tst_AnimatedViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spinnerTurnsEvenlyOnceASecondFromItsShow()
    {
        // Declared before the spinner, so it is destroyed after it and the spinner's animation
        // doesn't outlive its clock.
        SteppedAnimationDriver clock;
        LoadingView spinner(QStringLiteral("loading_black"), QSize(28, 28));
        QVERIFY(!spinner.isLoading());
        spinner.show();
        QVERIFY(spinner.isLoading());
        // Even steps over a turn and across the start of the next one: no easing at either end.
        const QList<std::pair<int, qreal>> expected{{250, 90},  {250, 180}, {250, 270},
                                                    {200, 342}, {100, 18},  {250, 108}};
        // A turn takes 1000 ms, so the angle is 0.36 degrees per ms: after 950 ms in total it is
        // 342, after 1050 ms it is 378 - 360 = 18, and after 1300 ms it is 108.
        for (const auto &[ms, angle] : expected) {
            clock.step(ms);
            QVERIFY2(qAbs(spinner.angle() - angle) < 0.5, qPrintable(QString::number(spinner.angle())));
        }
        spinner.hide();
        // Still turning, the spinner would gain another 108 degrees in these 300 ms.
        clock.step(300);
        QVERIFY(qAbs(spinner.angle() - 108) < 0.5);
    }

    void aDelayedSpinnerStandsStillUntilItsDelayHasPassed()
    {
        SteppedAnimationDriver clock;
        LoadingView spinner(QStringLiteral("loading_black"), QSize(32, 32));
        spinner.setStartDelay(200);
        // The second round fails if hiding leaves the delay spent or the old angle in place.
        for (int round = 0; round < 2; ++round) { // and again after it was hidden
            spinner.show();
            clock.step(199);
            QVERIFY(!spinner.isLoading());
            clock.step(1);
            QVERIFY(spinner.isLoading());
            // The turn is measured from the end of the delay, not from the show: 250 ms give 90
            // degrees, not the 162 of 450 ms.
            clock.step(250);
            QVERIFY2(qAbs(spinner.angle() - 90) < 0.5, qPrintable(QString::number(spinner.angle())));
            spinner.hide();
            clock.step(100);
        }
    }

    void pdfLoadingPlaysInALoop()
    {
        SteppedAnimationDriver clock;
        VectorAnimationView view(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::loop, true,
                                 VectorAnimationView::ContentMode::aspectFit);
        QVERIFY(view.isLoaded());
        QCOMPARE(view.frameCount(), 60);
        view.resize(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.isPlaying());
        const int firstPixels = opaquePixels(view.currentImage());
        QVERIFY(firstPixels > 0); // the page is drawn from the first frame

        // With 60 frames in a loop of two seconds, 1000 ms lead to frame 30; one frame of rounding
        // is allowed.
        clock.step(1000);
        QVERIFY(qAbs(view.currentFrame() - 30) <= 1);
        QVERIFY(opaquePixels(view.currentImage()) > firstPixels); // the lines have filled in
        // 2100 ms in total is 100 ms into the second round, about frame 3.
        clock.step(1100);
        QVERIFY(view.currentFrame() <= 4); // round again

        // Hidden, it waits where it was; shown again it goes on.
        view.hide();
        const int frame = view.currentFrame();
        clock.step(500);
        QCOMPARE(view.currentFrame(), frame);
        view.show();
        // Half a second adds about 15 frames to a frame of at most 4, so the loop can't wrap here
        // and a plain comparison is enough.
        clock.step(500);
        QVERIFY(view.currentFrame() > frame);
    }

    void aWideViewFitsTheAnimation()
    {
        VectorAnimationView view(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::playOnce, false,
                                 VectorAnimationView::ContentMode::aspectFit);
        // Fitting a square into 300 by 100 leaves it 100 wide, at x 100 to 199. The checks skip
        // columns 99 and 200, where smoothed edges may spill over.
        view.resize(300, 100);
        const QImage image = view.currentImage();
        // Kept square and centred: nothing drawn in the outer thirds.
        QCOMPARE(opaquePixels(image.copy(0, 0, 99, 100)), 0);
        QCOMPARE(opaquePixels(image.copy(201, 0, 99, 100)), 0);
        QVERIFY(opaquePixels(image.copy(100, 0, 100, 100)) > 0);
    }

    void aMissingAnimationDrawsNothing()
    {
        // Has to precede the constructor, which gives the warning. The test also fails if the
        // warning doesn't come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no animation.*nothing_here")));
        VectorAnimationView view(QStringLiteral("nothing_here"), VectorAnimationView::LoopMode::loop, true,
                                 VectorAnimationView::ContentMode::aspectFit);
        QVERIFY(!view.isLoaded());
        view.resize(50, 50);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.currentImage().isNull());
    }

    void maskShapeCutsItsHoleAndAnimatesBothRectangles()
    {
        const SOAnimatedMaskShape from{QRectF(0, 0, 100, 100), QRectF(10, 10, 20, 20)};
        const SOAnimatedMaskShape to{QRectF(0, 0, 200, 100), QRectF(50, 50, 40, 40)};
        // (20, 20) lies in the hole, which spans 10 to 30 both ways; (50, 50) lies in the mask but
        // outside the hole.
        QVERIFY(!from.path().contains(QPointF(20, 20)));
        QVERIFY(from.path().contains(QPointF(50, 50)));

        // QVariantAnimation can't blend a custom type without a registered interpolator, so this
        // comes before the values are set.
        SOAnimatedMaskShape::registerInterpolator();
        SteppedAnimationDriver clock;
        QVariantAnimation move;
        move.setStartValue(QVariant::fromValue(from));
        move.setEndValue(QVariant::fromValue(to));
        move.setDuration(100);
        move.start();
        // Half of the 100 ms with the default linear easing: the mask width goes from 100 to 150
        // on its way to 200, the hole's origin from 10 to 30 and its side from 20 to 30.
        clock.step(50);
        const auto half = move.currentValue().value<SOAnimatedMaskShape>();
        QCOMPARE(half.maskRect, QRectF(0, 0, 150, 100));
        QCOMPARE(half.cutFrame, QRectF(30, 30, 30, 30));
    }
};

QTEST_MAIN(tst_AnimatedViews)
#include "tst_AnimatedViews.moc"
