/*
 * Drives the prompt that offers opening at login, which falls due by a counter kept in the
 * settings under openLaunchTimes. The tests call showBootUpPromptIfDue and compare the window it
 * returns, or null, with the counter it leaves behind. Those that need the prompt at once store 10
 * first, so that the next qualifying call is the eleventh. The fixture is reset before a prompt is
 * built on its context, and open windows are closed before that prompt is destroyed.
 */
#include "Foundation/Settings/SettingsKeys.h"
#include "GuideFixture.h"
#include "Views/Guides/BootUpPrompt.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/KSBootUpView.h"
#include "Platform/Xdg/XdgAutostartEntry.h"
#include "StubLoginHelper.h"
#include "Widgets/LineLimitedLabel.h"

#include <QFile>

class tst_BootUpPrompt : public QObject
{
    Q_OBJECT
    GuideFixture f;
    std::unique_ptr<BootUpPrompt> m_prompt;

    // The fallback of -1 keeps a key that was never stored apart from a stored 0.
    int counter() { return f.settings().intValue(SettingsKeys::openLaunchTimes, -1); }

private Q_SLOTS:
    void init()
    {
        f.reset();
        m_prompt = std::make_unique<BootUpPrompt>(*f.context);
    }
    // Qt Test runs this after a failed check too, so a window left open by one test does not reach
    // the next.
    void cleanup()
    {
        GuideFixture::closeWindows();
        m_prompt.reset();
    }

    // Ten qualifying hides count 1 to 10, the eleventh shows the prompt and leaves 11, later ones count on
    // without a prompt.
    void countsThenPromptsOnce()
    {
        for (int call = 1; call <= 10; ++call) {
            QVERIFY(!m_prompt->showBootUpPromptIfDue());
            QCOMPARE(counter(), call);
        }
        QWidget *window = m_prompt->showBootUpPromptIfDue();
        QVERIFY(window);
        QCOMPARE(BootUpPrompt::findBootUpWindow(), window);
        QCOMPARE(window->objectName(), QStringLiteral("KSBootUpView"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Open Orbel at login"));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!window->windowFlags().testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        QCOMPARE(counter(), 11);
        auto *view = window->findChild<KSBootUpView *>();
        view->remindButton()->click();
        // Closing may finish only once events have run, so this polls instead of checking once.
        QTRY_VERIFY(!BootUpPrompt::findBootUpWindow());
        QCOMPARE(counter(), 11);
        // Two more calls take the counter from 11 to 12 and 13, both without a window.
        QVERIFY(!m_prompt->showBootUpPromptIfDue());
        QVERIFY(!m_prompt->showBootUpPromptIfDue());
        QCOMPARE(counter(), 13);
        QVERIFY(!BootUpPrompt::findBootUpWindow());
    }

    void noCountingWhileOpeningAtLogin()
    {
        f.context->launchStart.send(true);
        // At 10 the next call would show the prompt, so a counter still at 10 shows that
        // launchStart is tested before anything is counted.
        f.settings().setValue(SettingsKeys::openLaunchTimes, 10);
        QVERIFY(!m_prompt->showBootUpPromptIfDue());
        QCOMPARE(counter(), 10);
    }

    // The sign-in window holds the due prompt back without counting; the next call shows it.
    void signInWindowHoldsItBack()
    {
        f.settings().setValue(SettingsKeys::openLaunchTimes, 10);
        QWidget signIn;
        // The object name alone makes this plain widget count as the sign-in window.
        signIn.setObjectName(QStringLiteral("KSSignInView"));
        signIn.show();
        QVERIFY(!m_prompt->showBootUpPromptIfDue());
        QCOMPARE(counter(), 10);
        signIn.close();
        QVERIFY(m_prompt->showBootUpPromptIfDue());
        QCOMPARE(counter(), 11);
    }

    // Return acts as the enable button: the autostart entry appears and the prompt closes.
    void returnEnablesOpeningAtLogin()
    {
        StubLoginHelper helper;
        XdgAutostartEntry entry(helper.path());
        f.context->setLoginItemSwitch(&entry);
        f.settings().setValue(SettingsKeys::openLaunchTimes, 10);
        QWidget *window = m_prompt->showBootUpPromptIfDue();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!BootUpPrompt::findBootUpWindow());
        QTRY_VERIFY(f.context->launchStart.value());
        QVERIFY(QFile::exists(entry.filePath()));
        // launchStart is now true, so this call neither prompts nor counts and the counter stays
        // at 11.
        QVERIFY(!m_prompt->showBootUpPromptIfDue());
        QCOMPARE(counter(), 11);
        // The entry lives on this function's stack, so the context has to drop its pointer before
        // the function returns.
        f.context->setLoginItemSwitch(nullptr);
    }

    // A description wider than 482 points makes the view 562 wide and wraps onto further lines.
    void widthFollowsTheDescription()
    {
        KSBootUpView view([] {}, [] {});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.width(), KSBootUpView::maxWidth);
        auto *description = view.findChild<LineLimitedLabel *>(QStringLiteral("description"));
        QVERIFY(description->shownLines().size() >= 2);
        // The view adds 80 to the text width and rounds up: 300.2 + 80 = 380.2 gives 381, as 482 +
        // 80 gives the 562 limit.
        QCOMPARE(KSBootUpView::widthFor(300.2), 381);
    }

    void screenshots()
    {
        GuideFixture::inEachLook([this](const QString &look) {
            // Showing the prompt leaves the counter at 11, so 10 is stored again for each look.
            f.settings().setValue(SettingsKeys::openLaunchTimes, 10);
            QWidget *window = m_prompt->showBootUpPromptIfDue();
            QVERIFY(window && QTest::qWaitForWindowExposed(window));
            QVERIFY(GuideFixture::saveShot(window, QStringLiteral("open-at-login-") + look));
        });
    }
};

QTEST_MAIN(tst_BootUpPrompt)
#include "tst_BootUpPrompt.moc"
