/*
 * Checks the shared resize cursors, the fallback for an image that cannot be found, and the
 * bookkeeping of the application's override cursor. Setting and restoring work on one
 * application-wide stack, so the last test begins and ends with that stack empty.
 */
#include "Widgets/Windows/CursorHelper.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

class tst_CursorHelper : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resizeCursorsAreTheImagesWithCentredHotSpots()
    {
        for (const QCursor *cursor : {&CursorHelper::resizeLR(), &CursorHelper::resizeTB(),
                                      &CursorHelper::resizeTL(), &CursorHelper::resizeTR()}) {
            QCOMPARE(cursor->shape(), Qt::BitmapCursor);
            const QSize size = cursor->pixmap().deviceIndependentSize().toSize();
            QCOMPARE(size, QSize(24, 24));
            QCOMPARE(cursor->hotSpot(), QPoint(12, 12));
        }
        // Made once: the same cursor every time.
        QCOMPARE(&CursorHelper::resizeLR(), &CursorHelper::resizeLR());
    }

    void aMissingImageFallsBackToTheDesktopCursor()
    {
        // Has to come before the call that warns: QTest swallows the next message that matches,
        // and fails the test if none arrives.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cursor image.*cur_gone.*missing")));
        const QCursor cursor =
            CursorHelper::centeredImageCursor(QStringLiteral("cur_gone"), Qt::SizeVerCursor);
        QCOMPARE(cursor.shape(), Qt::SizeVerCursor);
    }

    void theSameCursorIsPushedOnce()
    {
        // A cursor left over from elsewhere would make the later checks on an empty stack
        // meaningless.
        QVERIFY(!QGuiApplication::overrideCursor());
        CursorHelper::setInAllWindows(CursorHelper::resizeLR());
        CursorHelper::setInAllWindows(CursorHelper::resizeLR());
        // Two sets and a single restore leave nothing behind, which holds only if the second set
        // pushed nothing.
        CursorHelper::restoreInAllWindows();
        QVERIFY(!QGuiApplication::overrideCursor());

        // Another cursor stacks on the first; restoring brings the first back.
        CursorHelper::setInAllWindows(CursorHelper::resizeLR());
        CursorHelper::setInAllWindows(CursorHelper::resizeTB());
        CursorHelper::restoreInAllWindows();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(*QGuiApplication::overrideCursor(), CursorHelper::resizeLR());
        CursorHelper::restoreInAllWindows();
        QVERIFY(!QGuiApplication::overrideCursor());
        CursorHelper::restoreInAllWindows(); // nothing left to restore: no harm
    }
};

QTEST_MAIN(tst_CursorHelper)
#include "tst_CursorHelper.moc"
