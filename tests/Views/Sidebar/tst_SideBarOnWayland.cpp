#include "SideBarFixture.h"
#include "Views/Sidebar/CompositorPanelWindow.h"
#include "Views/Sidebar/PinViewModel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Where the compositor places the windows (Wayland): the side bar is an ordinary window that is mapped only
// while shown, keeps the size the user gives it, and neither the launcher icon nor the pin exists.
class tst_SideBarOnWayland : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The managers make no icon and no pin (neither a window nor one in the top bar); the toggle still opens
    // the side bar and closes it again.
    void noIconNoPinAndTheToggleStillWorks()
    {
        SideBarFixture f;
        f.desktop.placing = false;
        f.start();
        QVERIFY(!f.desktop.iconPanel);
        QVERIFY(!f.desktop.pinPanel);
        QVERIFY(!f.orbel->pin().window());
        QVERIFY(!f.orbel->pin().embedded());
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);

        f.icon->toggleSideBar();
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(f.orbel->orbelBarShowed.value());
        QCOMPARE(f.sideBarPanel().alphaValue(), 1.0);
        f.icon->toggleSideBar();
        f.scheduler.advance(OrbelManager::slideMs);
        QVERIFY(!f.orbel->orbelBarShowed.value());
        QCOMPARE(f.sideBarPanel().alphaValue(), 0.0);
    }

    // Hidden is unmapped, whether by alpha or by being taken off the desktop; the managers' positions are
    // never applied, their sizes only until the user resized the window.
    void hiddenIsUnmappedAndTheUsersSizeIsKept()
    {
        auto *widget = new QWidget(nullptr, Qt::Window);
        int closes = 0;
        CompositorPanelWindow window(widget);
        connect(&window, &CompositorPanelWindow::closeRequested, this, [&closes] { ++closes; });
        window.setAlphaValue(0);
        window.setFrame(QRectF(1500, 100, 400, 700), true);
        QVERIFY(!widget->isVisible());
        QCOMPARE(widget->size(), QSize(400, 700));

        window.setAlphaValue(1);
        QVERIFY(widget->isVisible());
        const QPoint placed = widget->pos();
        window.setFrame(QRectF(10, 10, 400, 700), true);
        QCOMPARE(widget->pos(), placed);
        QCOMPARE(window.frame(), QRectF(10, 10, 400, 700));

        window.setShown(false);
        QVERIFY(!widget->isVisible());
        window.setShown(true);
        QVERIFY(widget->isVisible());

        // The user makes it wider; the next show keeps that.
        QSignalSpy frames(&window, &SideBarWindow::frameChanged);
        widget->resize(520, 760);
        QTRY_COMPARE(window.frame().size(), QSizeF(520, 760));
        QVERIFY(!frames.isEmpty());
        window.setAlphaValue(0);
        window.setFrame(QRectF(1500, 100, 400, 700), false);
        window.setAlphaValue(1);
        QCOMPARE(widget->size(), QSize(520, 760));

        // The size chosen is handed on for the next run, where it counts as the user's.
        QSize kept;
        {
            auto *next = new QWidget(nullptr, Qt::Window);
            CompositorPanelWindow later(next);
            connect(&later, &CompositorPanelWindow::sizeChosen, this, [&kept](const QSize &size) { kept = size; });
            later.setAlphaValue(1);
            next->resize(480, 720);
            QTRY_COMPARE(kept, QSize(480, 720));
        }
        auto *third = new QWidget(nullptr, Qt::Window);
        CompositorPanelWindow remembered(third, kept);
        remembered.setFrame(QRectF(1500, 100, 400, 700), false);
        QCOMPARE(third->size(), QSize(480, 720));
        QCOMPARE(remembered.frame().size(), QSizeF(480, 720));

        // The desktop's close button asks for a hide; the window stays the side bar's.
        QCloseEvent close;
        QApplication::sendEvent(widget, &close);
        QCOMPARE(closes, 1);
        QVERIFY(!close.isAccepted());
    }
};

QTEST_MAIN(tst_SideBarOnWayland)
#include "tst_SideBarOnWayland.moc"
