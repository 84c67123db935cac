#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class tst_AppStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(new AppStyle); }

    void scrollBarsLieOverTheContent()
    {
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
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
        QVERIFY(!list.viewport()->autoFillBackground());
        QCOMPARE(list.palette().color(QPalette::Base).alpha(), 0);
    }
};

QTEST_MAIN(tst_AppStyle)
#include "tst_AppStyle.moc"
