/*
 * Checks on a running X server where the keyboard focus goes: to a panel that is made key, not to
 * one merely ordered front, and that a button runs on the first click in a window without focus.
 * Each test uses activateOther() to give an ordinary window the focus, so there is something to
 * take it from or leave it with. Keys and clicks come from the xdotool program and so travel
 * through the server instead of being sent straight to a widget.
 */
#include "Widgets/Windows/KSKeyPanel.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "X11Properties.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
void xdotool(const QStringList &arguments)
{
    // Waits for the program to finish. A program that can't be started gives a negative result,
    // which fails the test as well.
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), arguments), 0);
}
} // namespace

class tst_KSPanelX11 : public QObject
{
    Q_OBJECT
private:
    // An ordinary window that has the focus, as another program's would.
    void activateOther(QWidget &other)
    {
        other.setWindowTitle(QStringLiteral("other"));
        // Placed at y 450, below the panels and the button window used here, so it takes the focus
        // without covering them.
        other.setGeometry(50, 450, 300, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }

private Q_SLOTS:
    void aFramelessPanelTakesTyping()
    {
        QWidget other;
        activateOther(other);

        KSKeyPanel panel;
        panel.setLevel(KSPanel::statusLevel);
        panel.setOnAllDesktops(true);
        auto *layout = new QVBoxLayout(&panel);
        auto *field = new QLineEdit;
        layout->addWidget(field);
        panel.setGeometry(400, 300, 300, 60);
        panel.makeKeyAndOrderFront();
        // The typed keys go to whichever window has the focus, so the panel must be active before
        // xdotool starts.
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        QVERIFY(X11Properties::onAllDesktops(panel.windowHandle()));
        QVERIFY(X11Properties::hasState(panel.windowHandle(), "_NET_WM_STATE_ABOVE"));
        field->setFocus();
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                 QStringLiteral("hello")});
        QTRY_COMPARE(field->text(), QStringLiteral("hello"));
    }

    void orderFrontLeavesTheFocusWhereItWas()
    {
        QWidget other;
        activateOther(other);

        KSKeyPanel panel;
        panel.setLevel(KSPanel::statusLevel);
        panel.setGeometry(400, 300, 100, 100);
        panel.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTest::qWait(200); // a window manager that would focus the panel does so on map
        QVERIFY(other.isActiveWindow());
        QVERIFY(!panel.isActiveWindow());
    }

    void theFirstClickOnAnInactiveWindowRunsTheButton()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("Run"));
        PlainBorderlessButtonStyle::apply(button);
        layout->addWidget(button);
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
        window.setGeometry(500, 100, 200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget other;
        activateOther(other);
        // The precondition of the test: were the window still active, the click would prove
        // nothing.
        QVERIFY(!window.isActiveWindow());

        const QPoint at = button->mapToGlobal(button->rect().center());
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE(clicks, 1);
    }
};

QTEST_MAIN(tst_KSPanelX11)
#include "tst_KSPanelX11.moc"
