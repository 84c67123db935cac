/*
 * Checks what the application style changes in stock Qt widgets: scroll bars that take no room,
 * lists without a background and tool tips that match the program's own. The style is installed
 * once for the whole application before the tests run, and the widgets they create pick it up from
 * there. Colours are compared by grabbing the drawn widgets, not by reading palettes alone.
 */
#include "Widgets/Popover/PromptText.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

class tst_AppStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QApplication takes ownership of the style, so it isn't deleted here.
    void initTestCase() { QApplication::setStyle(new AppStyle); }

    void scrollBarsLieOverTheContent()
    {
        QScrollArea area;
        // A frame would narrow the viewport as well and spoil the width comparison below.
        area.setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
        // Taller than the area but narrower, so only the vertical scroll bar is needed.
        content->setFixedSize(150, 2000);
        area.setWidget(content);
        area.resize(200, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(area.verticalScrollBar()->maximum() > 0);
        // The content keeps the whole width: the scroll bar takes no room of its own.
        QCOMPARE(area.viewport()->width(), area.width());
    }

    void listsDrawNoBackground()
    {
        QListWidget list;
        list.addItem(QStringLiteral("one"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Both the viewport's own fill and the Base colour could hide what lies behind the list,
        // so both are checked.
        QVERIFY(!list.viewport()->autoFillBackground());
        QCOMPARE(list.palette().color(QPalette::Base).alpha(), 0);
    }

    // The toolkit's tip of a control has the program's tip colours and text size, not a second style.
    void toolkitTipsLookLikeTheProgramsTips()
    {
        QWidget light;
        light.setAutoFillBackground(true);
        QPalette white = light.palette();
        white.setColor(QPalette::Window, Qt::white);
        light.setPalette(white);
        auto *ours = new PromptText(QStringLiteral("Copy"), &light);
        ours->move(10, 10);
        ours->adjustSize();
        light.resize(200, 100);
        light.show();
        QVERIFY(QTest::qWaitForWindowExposed(&light));
        // The reference colour is read from the drawn window, so any see-through part of the tip
        // is already blended with the white behind it.
        const QColor expected = light.grab().toImage().pixelColor(ours->geometry().center().x(), ours->y() + 1);

        QWidget control;
        control.resize(100, 40);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QToolTip::showText(control.mapToGlobal(QPoint(10, 10)), QStringLiteral("Copy"), &control);
        QTRY_VERIFY(QToolTip::isVisible());
        QWidget *tip = nullptr;
        // Qt's tip widget is a private class, so it can only be found by its class name among the
        // top-level widgets.
        for (QWidget *each : QApplication::topLevelWidgets()) {
            if (each->inherits("QTipLabel") && each->isVisible())
                tip = each;
        }
        QVERIFY(tip);
        QCOMPARE(tip->font().pixelSize(), ours->font().pixelSize());
        const QColor drawn = tip->grab().toImage().pixelColor(tip->width() / 2, 3);
        QToolTip::hideText();
        // Up to 8 steps of difference are allowed in each colour channel, as the two tips are
        // drawn over different backgrounds.
        for (const auto &[a, b] : {std::pair{drawn.red(), expected.red()}, std::pair{drawn.green(), expected.green()},
                                   std::pair{drawn.blue(), expected.blue()}})
            QVERIFY2(std::abs(a - b) <= 8, qPrintable(drawn.name() + QStringLiteral(" vs ") + expected.name()));
    }
};

QTEST_MAIN(tst_AppStyle)
#include "tst_AppStyle.moc"
