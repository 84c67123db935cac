#include "Widgets/Windows/CloseButtonProxy.h"
#include "X11Properties.h"

#include <QPointer>
#include <QTest>

namespace {
// What the window manager sends when the user presses the window's close button.
void askToClose(QWidget *window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = X11Properties::atom("WM_PROTOCOLS");
    message.data.data32[0] = X11Properties::atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(X11Properties::connection(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(X11Properties::connection());
}
} // namespace

// The window manager's close request on a real X server: the block decides, and a window it closes is
// closed for good (hidden, and deleted when it deletes on close), not merely taken off the screen.
class tst_CloseButtonProxyX11 : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theBlockDecidesWhatTheCloseButtonDoes_data()
    {
        QTest::addColumn<bool>("blockCloses");
        QTest::newRow("the block closes the window") << true;
        QTest::newRow("the block keeps it open") << false;
    }

    void theBlockDecidesWhatTheCloseButtonDoes()
    {
        QFETCH(bool, blockCloses);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(300, 200);
        auto *proxy = new CloseButtonProxy(window);
        proxy->setWindow(window);
        proxy->wireCloseButton(window);
        int calls = 0;
        proxy->setCloseBlock([&calls, blockCloses](QWidget *target) {
            ++calls;
            if (blockCloses && target)
                target->close();
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        askToClose(window);
        QTRY_COMPARE(calls, 1);
        if (blockCloses) {
            QTRY_VERIFY(window.isNull());
            return;
        }
        QTest::qWait(200);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isHidden());
        delete window;
    }
};

QTEST_MAIN(tst_CloseButtonProxyX11)
#include "tst_CloseButtonProxyX11.moc"
