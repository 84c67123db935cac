/*
 * Exercises SelectAreaModel without any real screen, window or mouse. `Selection` injects a
 * pointer that the test sets and records what the model asks for: window moves, closes, clearing
 * the prohibition and delivered cuts. A run covers the captured screen under the pointer, follows
 * the pointer until a drag begins, and ends by a finished drag, Escape or a window closed from
 * outside. Whichever way it ends, windows are closed and the prohibition is cleared exactly once,
 * and a cut is delivered only if a partner is set and the rectangle has an area.
 */
#include "../Chat/ChatInputFixture.h"

#include "Models/Capture/SelectAreaModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// The screens lie side by side: x from 0 to 1439 is the left one, and x from 1440 the right one.
// Their sizes differ, so a mix-up shows in the numbers.
const QRect leftScreen(0, 0, 1440, 900);
const QRect rightScreen(1440, 0, 1920, 1080);

// A selection over two captured screens (the left one doubled), with the pointer, the window's moves, the
// closes, the prohibition and the deliveries recorded.
struct Selection
{
    struct Delivery
    {
        AIDataContact *contact;
        int capture;
        QRect pixels;
        bool fromSideBar;
    };

    // The left capture has 2880 pixels for 1440 points, a factor of 2; the right one has 1920 for
    // 1920, a factor of 1. The pointer is set before the model is built, so a look at it during
    // construction already finds the wanted place.
    explicit Selection(QPoint at,
                       QList<SelectAreaModel::Capture> captures = {{leftScreen, QSize(2880, 1800)},
                                                                   {rightScreen, QSize(1920, 1080)}})
        : pointer(at)
    {
        SelectAreaModel::Surroundings surroundings;
        // The pointer is read anew on each call, so a test moves the mouse by assigning `pointer`.
        // The functions capture `this`, so a `Selection` must not be copied or moved.
        surroundings.pointer = [this] { return pointer; };
        surroundings.moveWindow = [this](const QRect &frame) { moves.append(frame); };
        surroundings.closeWindows = [this] { ++closes; };
        surroundings.clearProhibition = [this] { ++cleared; };
        surroundings.deliver = [this](AIDataContact *contact, int capture, const QRect &pixels, bool side) {
            deliveries.append({contact, capture, pixels, side});
        };
        model = std::make_unique<SelectAreaModel>(std::move(captures), std::move(surroundings));
    }

    // Exact counts catch a second end as well as a missing one, so tests call it again after late
    // events.
    bool endedOnce() const { return closes == 1 && cleared == 1 && model->hasEnded(); }

    QPoint pointer;
    QList<QRect> moves;
    int closes = 0;
    int cleared = 0;
    QList<Delivery> deliveries;
    std::unique_ptr<SelectAreaModel> model;
};
} // namespace

class tst_SelectAreaModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The fixture lives as long as the test object, so tests share one store and each gets a new
    // bot in it.
    void init() { m_bot = m_fixture.bot(QStringLiteral("GPT-4"), ChatInputFixture::Kind::gpt4Bot); }

    void coversTheCapturedScreenUnderThePointer()
    {
        // x = 2000 lies between 1440 and 3359, so the second capture, index 1, is covered.
        Selection right(QPoint(2000, 500));
        QCOMPARE(right.model->screenFrame(), rightScreen);
        QCOMPARE(right.model->coveredCapture(), 1);
        QCOMPARE(right.model->state(), AreaState::none);
        QCOMPARE(right.model->areaFrame(), QRectF());

        // A pointer on a screen without a capture: the first captured screen, never an invisible window.
        Selection elsewhere(QPoint(5000, 5000));
        QCOMPARE(elsewhere.model->screenFrame(), leftScreen);

        // No capture at all: nothing covered, nothing to cut.
        Selection nothing(QPoint(5, 5), {});
        QVERIFY(nothing.model->screenFrame().isEmpty());
        // -1 stands for no covered capture. Even a finished drag with a partner set then neither
        // delivers nor ends the run.
        QCOMPARE(nothing.model->coveredCapture(), -1);
        nothing.model->setContact(m_bot);
        nothing.model->drawArea(QPointF(1, 1), QPointF(50, 50), true);
        QVERIFY(nothing.deliveries.isEmpty());
        QVERIFY(!nothing.model->hasEnded());
    }

    void escBeforeADragClosesEverythingAndDeliversNothing()
    {
        Selection s(QPoint(100, 100));
        s.model->setContact(m_bot);
        // The return value tells whether the model took the key; after the end even Escape is no
        // longer taken.
        QVERIFY(s.model->keyDown(Qt::Key_Escape));
        QVERIFY(s.endedOnce());
        QVERIFY(s.deliveries.isEmpty());
        // Nothing more after the end: a late key, drag or close changes nothing.
        QVERIFY(!s.model->keyDown(Qt::Key_Escape));
        s.model->drawArea(QPointF(1, 1), QPointF(50, 50), true);
        s.model->windowClosed();
        QVERIFY(s.endedOnce());
        QVERIFY(s.deliveries.isEmpty());
    }

    void returnIsSwallowedOnlyBeforeADrag_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void returnIsSwallowedOnlyBeforeADrag()
    {
        QFETCH(int, key);
        Selection s(QPoint(100, 100));
        QVERIFY(s.model->keyDown(key));
        // Keys the model has no use for are reported as not taken, before a drag as well.
        QVERIFY(!s.model->keyDown(Qt::Key_A));
        s.model->drawArea(QPointF(10, 10), QPointF(20, 20), false);
        // Once a rectangle exists Return is not taken any more, and it doesn't finish or cancel
        // the selection either: both counts stay 0.
        QVERIFY(!s.model->keyDown(key));
        QCOMPARE(s.closes, 0);
        QCOMPARE(s.cleared, 0);
    }

    void theWindowFollowsThePointerOnlyBeforeADrag()
    {
        Selection s(QPoint(100, 100));
        QSignalSpy moved(s.model.get(), &SelectAreaModel::screenFrameChanged);
        // Still on the left screen, so the move must not touch the window.
        s.pointer = QPoint(300, 200);
        s.model->pointerMoved();
        QVERIFY(s.moves.isEmpty());

        s.pointer = QPoint(2000, 300);
        s.model->pointerMoved();
        // One change of screen gives one move and one signal.
        QCOMPARE(s.moves, QList<QRect>{rightScreen});
        QCOMPARE(s.model->screenFrame(), rightScreen);
        QCOMPARE(moved.count(), 1);

        // Dragging on the right screen: the window stays, wherever the pointer goes.
        s.model->drawArea(QPointF(10, 10), QPointF(30, 30), false);
        s.pointer = QPoint(100, 100);
        s.model->pointerMoved();
        QCOMPARE(s.moves.size(), 1);
        QCOMPARE(s.model->screenFrame(), rightScreen);
    }

    void theFirstPointerLookComesOnTheNextTurn()
    {
        Selection s(QPoint(100, 100));
        // The pointer changes after construction and `pointerMoved` is not called. The model has
        // to look again by itself once the event loop runs, which the waiting compare below
        // allows.
        s.pointer = QPoint(2000, 300);
        QTRY_COMPARE(s.model->screenFrame(), rightScreen);
    }

    void aDragDeliversTheCoveredScreensPixels_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<ContentInViewType>("place");
        QTest::addColumn<int>("capture");
        QTest::addColumn<QRect>("pixels");
        // The drag is in points relative to the covered screen and the cut in pixels of its
        // capture. From (10, 20) to (110, 70) is 100 by 50 points; doubled, this gives the cut
        // (20, 40, 200, 100).
        QTest::newRow("doubled screen") << QPoint(5, 5) << QPointF(10, 20) << QPointF(110, 70)
                                        << ContentInViewType::main << 0 << QRect(20, 40, 200, 100);
        // Dragging from bottom right to top left must give the same cut as the row above, so the
        // corners are put in order first.
        QTest::newRow("reversed drag") << QPoint(5, 5) << QPointF(110, 70) << QPointF(10, 20)
                                       << ContentInViewType::main << 0 << QRect(20, 40, 200, 100);
        // The factor is 1 here, and the cut starts at x = 10, not at 1450: the screen's own offset
        // in the desktop doesn't enter into it.
        QTest::newRow("plain screen, side bar") << QPoint(1500, 5) << QPointF(10, 20) << QPointF(110, 70)
                                                << ContentInViewType::orbel << 1 << QRect(10, 20, 100, 50);
        // The cut is limited to the picture: 1920 - 1900 leaves 20 pixels of width and 1080 - 1000
        // leaves 80 of height.
        QTest::newRow("past the edge") << QPoint(1500, 5) << QPointF(1900, 1000) << QPointF(2100, 1200)
                                       << ContentInViewType::main << 1 << QRect(1900, 1000, 20, 80);
    }
    void aDragDeliversTheCoveredScreensPixels()
    {
        QFETCH(QPoint, at);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(ContentInViewType, place);
        QFETCH(int, capture);
        QFETCH(QRect, pixels);
        Selection s(at);
        s.model->setContact(m_bot);
        s.model->setViewType(place);
        // The last argument tells whether the drag has ended; with false the rectangle is updated
        // and nothing is delivered.
        s.model->drawArea(start, end, false);
        QCOMPARE(s.model->state(), AreaState::drawing);
        QCOMPARE(s.model->areaFrame(), QRectF(start, end).normalized());
        QVERIFY(s.deliveries.isEmpty());
        // The drag ends over the other screen: the cut still comes from the screen it was drawn on.
        s.pointer = at.x() < 1440 ? QPoint(2000, 300) : QPoint(100, 100);
        s.model->drawArea(start, end, true);
        QCOMPARE(s.deliveries.size(), 1);
        QCOMPARE(s.deliveries.first().contact, m_bot);
        QCOMPARE(s.deliveries.first().capture, capture);
        QCOMPARE(s.deliveries.first().pixels, pixels);
        QCOMPARE(s.deliveries.first().fromSideBar, place == ContentInViewType::orbel);
        QVERIFY(s.endedOnce());
    }

    void aRectangleWithoutAreaStaysAndANewDragReplacesIt()
    {
        Selection s(QPoint(5, 5));
        s.model->setContact(m_bot);
        // A level drag is 100 points wide and 0 high. It counts as drawn but has nothing to cut,
        // so the run stays open for another try.
        s.model->drawArea(QPointF(10, 20), QPointF(110, 20), true);
        QVERIFY(s.deliveries.isEmpty());
        QCOMPARE(s.closes, 0);
        QCOMPARE(s.model->state(), AreaState::drawing);
        QCOMPARE(s.model->areaFrame(), QRectF(10, 20, 100, 0));

        s.model->drawArea(QPointF(30, 30), QPointF(40, 50), true);
        QCOMPARE(s.deliveries.size(), 1);
        // From (30, 30) to (40, 50) is 10 by 20 points, doubled to 20 by 40 pixels at (60, 60).
        // Nothing of the first rectangle remains in it.
        QCOMPARE(s.deliveries.first().pixels, QRect(60, 60, 20, 40));
        QVERIFY(s.endedOnce());
    }

    void withoutAPartnerNothingIsDeliveredAndAllCloses()
    {
        Selection s(QPoint(5, 5));
        // No contact was set, so a valid rectangle has no receiver; the run must still end instead
        // of leaving the windows up.
        s.model->drawArea(QPointF(10, 20), QPointF(110, 70), true);
        QVERIFY(s.deliveries.isEmpty());
        QVERIFY(s.endedOnce());
    }

    void aWindowClosedFromOutsideEndsTheRun()
    {
        Selection s(QPoint(5, 5));
        s.model->drawArea(QPointF(10, 20), QPointF(30, 40), false);
        // The model asks for the windows to be closed even though one has gone already, as others
        // may still be open; `endedOnce` requires that request to come exactly once.
        s.model->windowClosed();
        QVERIFY(s.endedOnce());
        QVERIFY(s.deliveries.isEmpty());
    }

private:
    ChatInputFixture m_fixture;
    AIDataChatPeople *m_bot = nullptr;
};

QTEST_GUILESS_MAIN(tst_SelectAreaModel)
#include "tst_SelectAreaModel.moc"
