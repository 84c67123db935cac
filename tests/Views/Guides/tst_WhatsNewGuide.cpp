/*
 * Checks the what's-new window: the version in its heading, the stored flag that marks it as seen,
 * the ways to close it, and that a second show keeps the same window. Most steps start from
 * showGuide(), which hands back the window only once it is active, and then reach the buttons and
 * the heading through viewOf(). The application version is shared by the whole process, so a test
 * sets it before showing the window and cleanup() clears it.
 */
#include "Foundation/Settings/SettingsKeys.h"
#include "GuideFixture.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/WhatsNewGuide.h"
#include "Views/Guides/WhatsNewGuideView.h"

#include <QPushButton>

namespace {
// A null window gives a null view; otherwise the view is searched for at any depth below the
// window.
WhatsNewGuideView *viewOf(QWidget *window)
{
    return window ? window->findChild<WhatsNewGuideView *>() : nullptr;
}

} // namespace

class tst_WhatsNewGuide : public QObject
{
    Q_OBJECT
    GuideFixture f;
    std::unique_ptr<WhatsNewGuide> m_guide;

    // Null means either that no window was made or that it did not become active in time, so one
    // check by the caller covers both.
    QWidget *showGuide()
    {
        m_guide->showWhatsNewGuideWindow();
        QWidget *window = WhatsNewGuide::findWhatsNewGuideWindow();
        return window && QTest::qWaitForWindowActive(window) ? window : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f.reset();
        m_guide = std::make_unique<WhatsNewGuide>(*f.context);
    }
    void cleanup()
    {
        GuideFixture::closeWindows();
        m_guide.reset();
        // The version belongs to QCoreApplication, not the fixture, so without this one row's
        // value would carry over into the next test.
        QCoreApplication::setApplicationVersion(QString());
    }

    void titleCarriesTheVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::newRow("3.1.4") << "3.1.4" << QStringLiteral("What’s New in Version 3.1.4");
        // With no version set, the heading falls back to 1.0.0.
        QTest::newRow("none") << "" << QStringLiteral("What’s New in Version 1.0.0");
        // 12.2.0 contains the text 2.2.0, so this row catches a heading that treats part of a
        // version as the whole.
        QTest::newRow("holding 2.2.0") << "12.2.0" << QStringLiteral("What’s New in Version 12.2.0");
    }
    void titleCarriesTheVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, title);
        QCoreApplication::setApplicationVersion(version);
        // The flag starts out false, so finding it true below, while the window is still open,
        // ties it to showing and not to closing.
        QVERIFY(!f.settings().boolValue(SettingsKeys::whatsNewViewKey));
        QWidget *window = showGuide();
        QVERIFY(window);
        QCOMPARE(viewOf(window)->version(), title);
        QVERIFY(f.settings().boolValue(SettingsKeys::whatsNewViewKey));
        window->hide(); // minimised and shown again
        window->show();
        QCOMPARE(viewOf(window)->version(), title);
        // The horizontal and vertical offsets are added together: 2 across and 2 down passes, 3
        // across and 2 down does not.
        QVERIFY((window->frameGeometry().center() - GuideFixture::pointerScreenCentre()).manhattanLength() <=
                4);
    }

    void closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Return") << "return";
        QTest::newRow("OK") << "ok";
        QTest::newRow("corner button") << "corner";
        QTest::newRow("title-bar close") << "titleBar";
    }
    void closes()
    {
        QFETCH(QString, how);
        QWidget *window = showGuide();
        QVERIFY(window);
        WhatsNewGuideView *view = viewOf(window);
        if (how == QLatin1String("return"))
            QTest::keyClick(window, Qt::Key_Return);
        else if (how == QLatin1String("ok"))
            view->okButton()->click();
        else if (how == QLatin1String("corner"))
            view->closeButton()->click();
        else
            GuideFixture::pressCloseButton(window);
        // All four ways must end the same; the window may go only after further events, hence the
        // wait.
        QTRY_VERIFY(!WhatsNewGuide::findWhatsNewGuideWindow());
    }

    void oneWindow()
    {
        QWidget *window = showGuide();
        QCOMPARE(window->windowTitle(), QStringLiteral("What's new in Orbel"));
        m_guide->showWhatsNewGuideWindow();
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows += top->objectName() == QLatin1String(WhatsNewGuide::windowIdentifier) && top->isVisible()
                           ? 1
                           : 0;
        QCOMPARE(windows, 1);
        // The same pointer shows that the second call reused the window instead of replacing it.
        QCOMPARE(WhatsNewGuide::findWhatsNewGuideWindow(), window);
        WhatsNewGuide::closeWhatsNewGuideWindow();
        WhatsNewGuide::closeWhatsNewGuideWindow(); // none open: nothing happens
        QTRY_VERIFY(!WhatsNewGuide::findWhatsNewGuideWindow());
    }

    // The window with the corner's cross shown, in both looks (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.4"));
        GuideFixture::inEachLook([this](const QString &look) {
            QWidget *window = showGuide();
            QVERIFY(window);
            // Sending the enter event straight to the button brings up the hover state without
            // moving the real pointer.
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(viewOf(window)->closeButton(), &enter);
            QVERIFY(viewOf(window)->isCloseHover());
            QVERIFY(GuideFixture::saveShot(window, QStringLiteral("whats-new-") + look));
        });
    }
};

QTEST_MAIN(tst_WhatsNewGuide)
#include "tst_WhatsNewGuide.moc"
