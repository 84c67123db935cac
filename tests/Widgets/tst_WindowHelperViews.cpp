/*
 * Sends synthetic mouse input to small helper views and checks how often their callbacks run or
 * where their window ends up; a last test covers the window's title. Events sent to the window's
 * handle take Qt's normal route through the window, while those sent to a widget reach it
 * directly. Positions within a child are therefore mapped to the window before they are sent to
 * the handle.
 */
#include "Widgets/Windows/DraggableViewAppKit.h"
#include "Widgets/Windows/GestureHandlerView.h"
#include "Widgets/Windows/KSWindowController.h"
#include "Widgets/Windows/TapHandlerView.h"

#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A window that counts the presses its children pass on.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // A child that ignores a press lets Qt offer it to the parent, so this count shows that the
    // press was passed on.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    // Qt reports the second press of a double click as an event of its own kind, which the handler
    // above would not see.
    void mouseDoubleClickEvent(QMouseEvent *) override { ++presses; }
};
} // namespace

class tst_WindowHelperViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tapHandlerRunsOnItsClickCount_data()
    {
        QTest::addColumn<int>("clickCount");
        QTest::addColumn<int>("afterClick");
        QTest::addColumn<int>("afterDoubleClick");
        // A double click is a press of count 1, then one of count 2.
        QTest::newRow("single click") << 1 << 1 << 2;
        // With a count of 2 the single click runs nothing, and the double click runs the callback
        // once, on its second press. With a count of 1 the runs go from 1 to 2, since only the
        // first press of the double click matches.
        QTest::newRow("double click") << 2 << 0 << 1;
    }

    void tapHandlerRunsOnItsClickCount()
    {
        QFETCH(int, clickCount);
        QFETCH(int, afterClick);
        QFETCH(int, afterDoubleClick);
        PressCounter window;
        auto *layout = new QVBoxLayout(&window);
        int runs = 0;
        auto *view = new TapHandlerView([&] { ++runs; }, clickCount);
        view->setMinimumSize(50, 50);
        layout->addWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Through the window, as the window system delivers them.
        const QPoint at = view->mapTo(&window, QPoint(20, 20));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(runs, afterClick);
        QCOMPARE(window.presses, 1); // passed on
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(runs, afterDoubleClick);
        // One press came from the single click and at least two more come from the double click.
        QVERIFY(window.presses >= 3);
    }

    void gestureHandlerRunsOnAClickOnly()
    {
        int taps = 0;
        GestureHandlerView view([&] { ++taps; });
        view.resize(60, 60);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(taps, 1);
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 30));
        // The release is 25 pixels away in both directions but still inside the 60 by 60 view, so
        // it is the movement that rules out a tap.
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(55, 55));
        QCOMPARE(taps, 1);
        QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(30, 30));
        QCOMPARE(taps, 1);
    }

    void draggingMovesTheWindowByTheDrag()
    {
        QWidget window;
        window.setGeometry(100, 100, 200, 100);
        auto *layout = new QVBoxLayout(&window);
        auto *handle = new DraggableViewAppKit;
        layout->addWidget(handle);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read after the window is shown, because a window manager may have placed it elsewhere
        // than requested.
        const QPoint start = window.pos();

        const QPoint at = handle->mapTo(&window, QPoint(10, 10));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(window.windowHandle(), at + QPoint(10, 5));
        // The window has followed the mouse: the same point on screen is where the press was in the window.
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
        // A window that started at (100, 100) has to end at (110, 105).
        QCOMPARE(window.pos(), start + QPoint(10, 5));
    }

    void windowTitleIsTheDockTitleNotTheDocument()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("report.pdf"));
        KSWindowController controller(&window);
        // Without a dock title the answer is empty; the document's name is not used in its place.
        QCOMPARE(controller.windowTitleForDocumentDisplayName(QStringLiteral("report.pdf")), QString());
        controller.setDockTitle(QStringLiteral("Orbel"));
        QCOMPARE(controller.windowTitleForDocumentDisplayName(QStringLiteral("report.pdf")),
                 QStringLiteral("Orbel"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Orbel"));
    }
};

QTEST_MAIN(tst_WindowHelperViews)
#include "tst_WindowHelperViews.moc"
