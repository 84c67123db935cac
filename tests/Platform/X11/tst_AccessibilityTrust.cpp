#include "Platform/X11/AccessibilityTrust.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTest>

class tst_AccessibilityTrust : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Xvfb offers XTest and XInput 2, and Qt has negotiated its own XInput version on its connection by now.
    void anX11ServerWithXTestAndXInputIsTrusted()
    {
        QRasterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(AccessibilityTrust::isTrusted());
        QVERIFY(AccessibilityTrust::isTrusted()); // asked again, as every switch of the text tools does
    }
};

QTEST_MAIN(tst_AccessibilityTrust)
#include "tst_AccessibilityTrust.moc"
