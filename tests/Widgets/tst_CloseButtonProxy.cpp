/*
 * Checks the object that takes over a window's close button: a press sets its close action and
 * runs the owner's block, if there is one, with the window. The tests imitate the press with a
 * close event marked as coming from the window system.
 */
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

namespace {
// What the window system sends when the user presses the window's close button.
void pressCloseButton(QWidget *window)
{
    // QWidget::close() sends a non-spontaneous event; the mark set here tells a user's press from
    // such a call.
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
}
} // namespace

class tst_CloseButtonProxy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutBlockTheWindowStaysOpen()
    {
        QWidget window;
        window.show();
        CloseButtonProxy proxy;
        proxy.wireCloseButton(&window);
        QSignalSpy changed(&proxy, &CloseButtonProxy::closeActionChanged);

        pressCloseButton(&window);
        QVERIFY(window.isVisible());
        QVERIFY(proxy.closeAction());
        QCOMPARE(changed.size(), 1);

        pressCloseButton(&window);
        QVERIFY(proxy.closeAction());
        // The action was already set, so the second press changes nothing and gives no signal.
        QCOMPARE(changed.size(), 1);
    }

    void theBlockGetsTheWindowOrNullOnceItIsGone()
    {
        auto *window = new QWidget;
        window->show();
        CloseButtonProxy proxy;
        proxy.setWindow(window);
        proxy.wireCloseButton(window);
        QList<QWidget *> received;
        bool actionWhenCalled = false;
        proxy.setCloseBlock([&](QWidget *w) {
            received.append(w);
            // Read inside the block to prove that the action is set before the block runs.
            actionWhenCalled = proxy.closeAction();
        });

        pressCloseButton(window);
        QCOMPARE(received, QList<QWidget *>{window});
        QVERIFY(actionWhenCalled);
        QVERIFY(window->isVisible());

        delete window;
        // Without a window there is no button to press, so the proxy is asked directly. The block
        // still runs, with null, and has to cope with that.
        proxy.close();
        QCOMPARE(received.size(), 2);
        QCOMPARE(received.last(), nullptr);
    }

    void theBlockMayCloseTheWindow()
    {
        QWidget window;
        window.show();
        CloseButtonProxy proxy;
        proxy.setWindow(&window);
        proxy.wireCloseButton(&window);
        // This close() sends a second, non-spontaneous close event while the first is being
        // handled. It has to get through, or the window couldn't be closed from the block.
        proxy.setCloseBlock([](QWidget *w) { w->close(); });

        pressCloseButton(&window);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(tst_CloseButtonProxy)
#include "tst_CloseButtonProxy.moc"
