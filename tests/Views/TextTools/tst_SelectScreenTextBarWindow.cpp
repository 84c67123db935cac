/*
 * Checks the toolbar's window without a manager or a store: how it is made, how it takes a new
 * size and how its handle converts positions. The window itself works in Qt's y-down coordinates,
 * while the handle speaks y-up points.
 */
#include "Views/TextTools/SelectScreenTextBarView.h"
#include "Views/TextTools/SelectScreenTextBarWindow.h"
#include "Views/TextTools/TextBarWindowHandle.h"

#include <QTest>

class tst_SelectScreenTextBarWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void madeHiddenAndFoundByIdentifier()
    {
        std::unique_ptr<TextBarWindowHandle> handle = makeSelectScreenTextBarWindow(nullptr, {});
        SelectScreenTextBarWindow *window = handle->window();
        QCOMPARE(findSelectScreenTextBarWindow(), window);
        QCOMPARE(window->objectName(), QStringLiteral("SelectScreenTextBarView2"));
        QCOMPARE(window->size(), QSize(200, 32));
        QVERIFY(!window->isVisible());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // The close menu's panel comes with it, hidden.
        auto *menu = window->findChild<KSPanel *>(QStringLiteral("TextBarCloseMenuView.windowIdentifier"));
        QVERIFY(menu);
        QVERIFY(menu->isWindow());
        QCOMPARE(menu->size(), QSize(184, 102));
        QVERIFY(!menu->isVisible());
        // Without a signed-in user the toolbar shows nothing.
        QVERIFY(!window->findChild<SelectScreenTextBarView *>()->hasContent());
        // Giving up the handle also ends the window; the check retries, as the deletion may come
        // later.
        handle.reset();
        QTRY_VERIFY(!findSelectScreenTextBarWindow());
    }

    void sizeReportsGrowUpwardsOncePlaced()
    {
        SelectScreenTextBarWindow window;
        window.resizeWindow(QSize(300, 40)); // still at (0, 0)
        QCOMPARE(window.geometry(), QRect(0, 0, 200, 32));
        window.move(100, 300);
        // The bottom edge is 300 + 32 = 332, so a height of 40 puts the top at 332 - 40 = 292.
        window.resizeWindow(QSize(300, 40));
        QCOMPARE(window.geometry(), QRect(100, 292, 300, 40)); // the bottom edge stays at 332
        window.setAlphaValue(0);
        // At alpha 0 a size report is ignored, as it is at (0, 0).
        window.resizeWindow(QSize(200, 32));
        QCOMPARE(window.geometry(), QRect(100, 292, 300, 40));
    }

    void handleSpeaksYUp()
    {
        std::unique_ptr<TextBarWindowHandle> handle = makeSelectScreenTextBarWindow(nullptr, {});
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        handle->setFrameOrigin(QPointF(50, 100));
        // QRect::bottom() is one less than top plus height, hence the + 1. On a screen 900 high
        // from y = 0 the window's top is 900 - 100 - 32 = 768.
        QCOMPARE(handle->window()->pos(), QPoint(50, screen.bottom() + 1 - 100 - 32));
        QCOMPARE(handle->frame(), QRectF(50, 100, 200, 32));
    }
};

QTEST_MAIN(tst_SelectScreenTextBarWindow)
#include "tst_SelectScreenTextBarWindow.moc"
