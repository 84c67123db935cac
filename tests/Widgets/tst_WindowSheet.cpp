/*
 * Opens a sheet from a widget inside a window and follows it from showing to deletion, checking
 * its flags, geometry, border colour and place over the window. The light look is applied first,
 * since the border is compared with a palette colour.
 */
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// A sheet over a window: no window manager's frame, window-modal, centred on the window, its content inside
// a thin border; Esc closes it and it goes with its closing.
class tst_WindowSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void coversItsWindowAndGoesOnEscape()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        QWidget window;
        window.setGeometry(100, 100, 800, 600);
        auto *inside = new QWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The pointer turns null when the sheet is destroyed, which is how the last check tells
        // deletion from mere hiding.
        QPointer<WindowSheet> sheet = new WindowSheet(inside);
        auto *content = new QPushButton(QStringLiteral("Done"));
        content->setFixedSize(300, 200);
        sheet->setContent(content);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        QVERIFY(sheet->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->parentWidget(), inside);
        // The content's 300 by 200 plus one pixel of border on each side.
        QCOMPARE(sheet->size(), QSize(302, 202));
        QCOMPARE(content->geometry(), QRect(1, 1, 300, 200));
        const QPoint offCentre = sheet->geometry().center() - window.geometry().center();
        QVERIFY(qAbs(offCentre.x()) <= 3 && qAbs(offCentre.y()) <= 3);
        const QImage shot = sheet->grab().toImage();
        // The point lies on the left border, halfway down. The grabbed image is in device pixels,
        // so the point is scaled by their ratio.
        QCOMPARE(shot.pixelColor(QPoint(0, 100) * shot.devicePixelRatio()).rgb(),
                 AppPalette::color(QStringLiteral("mac-stroke-1")).rgb());

        // It moves with the window.
        window.move(160, 130);
        // The limit of 6 is the sum of the 3 pixels allowed on each axis above.
        QTRY_VERIFY((sheet->geometry().center() - window.geometry().center()).manhattanLength() <= 6);

        QTest::keyClick(content, Qt::Key_Escape);
        QTRY_VERIFY(!sheet);
    }
};

QTEST_MAIN(tst_WindowSheet)
#include "tst_WindowSheet.moc"
