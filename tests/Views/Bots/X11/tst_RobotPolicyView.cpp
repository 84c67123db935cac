/*
 * Drives the disclaimer window under a real X11 window manager, with xdotool moving the pointer
 * and sending keys while the checks read Qt's own list of top-level widgets. Most tests share the
 * one window that the static showWindow, findWindow and closeWindow of RobotPolicyView work on, so
 * a test must not leave it to the next. The scroll bar test builds a view of its own instead, and
 * the text test needs no window at all.
 */
#include "ScreenshotLooks.h"
#include "Views/Bots/RobotPolicyView.h"
#include "Widgets/Windows/ShakeableWindow.h"
#include "Xdotool.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// The disclaimer window as the window manager sees it: one at a time, centred on the pointer's screen, gone
// after "I understand" or a close by the window manager.
class tst_RobotPolicyView : public QObject
{
    Q_OBJECT

    static int openWindows()
    {
        // Hidden top-level widgets are listed too, so a closed window still counts until it is
        // deleted. That is why the tests wait for this count rather than read it once.
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += window->objectName() == QLatin1String(RobotPolicyView::windowIdentifier);
        return count;
    }

private Q_SLOTS:
    // Qt Test runs this after each test function, also after a failed one, so a window left open
    // by a failed check does not disturb the next count.
    void cleanup()
    {
        RobotPolicyView::closeWindow();
        QTRY_COMPARE(openWindows(), 0);
    }

    void oneWindowCentredOnThePointersScreen()
    {
        xdotool({"mousemove", "300", "200"});
        RobotPolicyView::showWindow();
        // The QPointer turns null when the window is deleted. That shows the second showWindow
        // replaces the first window instead of raising it, which a count of one alone would not
        // tell.
        QPointer<ShakeableWindow> first = RobotPolicyView::findWindow();
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        RobotPolicyView::showWindow();
        QTRY_VERIFY(!first);
        QCOMPARE(openWindows(), 1);
        ShakeableWindow *window = RobotPolicyView::findWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(window->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
        QCOMPARE(window->findChild<RobotPolicyView *>()->size(),
                 QSize(RobotPolicyView::windowWidth, RobotPolicyView::windowHeight));
        // Measured against the screen the window landed on, with the pointer placed at 300,200
        // beforehand. The window manager may shift the window a little: 15 across and 25 down add
        // up to 40 and pass, 15 and 26 do not.
        const QPoint centre = window->screen()->geometry().center();
        QTRY_VERIFY2((window->geometry().center() - centre).manhattanLength() <= 40,
                     qPrintable(QStringLiteral("window at %1,%2")
                                    .arg(window->geometry().center().x())
                                    .arg(window->geometry().center().y())));
    }

    // The disclaimer's scroll bar is the program's own, not one half restyled by the view's style sheet (a
    // rule meant for the scrolled text also caught the bar, drawn then as a line with arrow marks).
    void scrollBarKeepsItsLook()
    {
        RobotPolicyView view;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *area = view.findChild<QScrollArea *>();
        QScrollBar *bar = area->verticalScrollBar();
        // The range is known only once the text is laid out; before that the maximum is 0 and
        // there would be no scrolling state to copy.
        QTRY_VERIFY(bar->maximum() > 0);
        // A bar without a parent is out of reach of the view's style sheet. It gets the same
        // range, page step, value and size, so that a difference between the two pictures can come
        // from styling alone.
        QScrollBar plain(Qt::Vertical);
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setValue(bar->value());
        plain.resize(bar->size());
        QCOMPARE(bar->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                 plain.grab().toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void understandCloses()
    {
        RobotPolicyView::showWindow();
        ShakeableWindow *window = RobotPolicyView::findWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *understand = window->findChild<QPushButton *>(QStringLiteral("understand"));
        QVERIFY(understand);
        QTest::mouseClick(understand, Qt::LeftButton);
        QTRY_COMPARE(openWindows(), 0);
        QVERIFY(!RobotPolicyView::findWindow());
        RobotPolicyView::closeWindow(); // without a window: nothing
        QCOMPARE(openWindows(), 0);
    }

    void windowManagersCloseLeavesNoWindow()
    {
        RobotPolicyView::showWindow();
        ShakeableWindow *window = RobotPolicyView::findWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // With --sync xdotool waits until the window is active; without it the key press could go
        // to whichever window had the focus before.
        xdotool({"windowactivate", "--sync", QString::number(window->winId())});
        xdotool({"key", "alt+F4"});
        QTRY_COMPARE(openWindows(), 0);
    }

    void disclaimerText()
    {
        const QStringList paragraphs = RobotPolicyView::disclaimerText().split(QStringLiteral("\n\n"));
        // Six paragraphs mean five blank lines between them in the text.
        QCOMPARE(paragraphs.size(), 6);
        QVERIFY(paragraphs.first().startsWith(QStringLiteral("Data Source:")));
        QVERIFY(paragraphs.last().startsWith(QStringLiteral("Please note")));
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            // The window of the previous look may still be open here; showWindow replaces it, so
            // the picture is of a window built in the current look.
            RobotPolicyView::showWindow();
            ShakeableWindow *window = RobotPolicyView::findWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(window->grab().save(dir.filePath(QStringLiteral("robot-policy-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_RobotPolicyView)
#include "tst_RobotPolicyView.moc"
