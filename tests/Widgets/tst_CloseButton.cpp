/*
 * Builds the close button around a fixed-size image, once with a given size and once without, and
 * checks where the image lands, the object name, the accessible name and the click signal.
 */
#include "Widgets/Buttons/CloseButton.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

// The close button centres its image on the size it is given (else takes the image's own), and assistive
// tools read its name, not just the tool tip.
class tst_CloseButton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void centresTheImageAndIsNamed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("imageAt");
        // The leftover space is halved and rounded down: (27 - 12) / 2 gives 7 across, (27 - 13) /
        // 2 gives 7 down.
        QTest::newRow("a larger button") << QSize(27, 27) << QRect(7, 7, 12, 13);
        // A default QSize is invalid and counts as empty, which makes the button take the image's
        // 12 by 13.
        QTest::newRow("the image's own size") << QSize() << QRect(0, 0, 12, 13);
    }

    void centresTheImageAndIsNamed()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, imageAt);
        QWidget window;
        auto *image = new QWidget;
        image->setFixedSize(12, 13);
        auto *button = new CloseButton(QStringLiteral("sheetClose"), image, size, &window);
        // The window has no layout, so the button must take its size hint itself.
        button->adjustSize();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(button->size(), size.isEmpty() ? QSize(12, 13) : size);
        QCOMPARE(image->geometry(), imageAt);
        QCOMPARE(button->objectName(), QStringLiteral("sheetClose"));
        QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QStringLiteral("Close"));
        QCOMPARE(button->toolTip(), QStringLiteral("Close"));

        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton, {}, imageAt.center());
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(tst_CloseButton)
#include "tst_CloseButton.moc"
