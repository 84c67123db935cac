/*
 * Checks how a request to open the browser extension ends: with a message to the extension, or
 * with a guide window that leads to its settings. The guide talks to the browser through
 * SafariServices, and here a fake answers from fields that a test sets and records what it was
 * asked. The tests then compare those records with the logged events, the open windows and the
 * stored settings. One test uses DesktopSafariServices instead and catches the opened addresses
 * through the context's URL opener. The guide is built on the fake, so the fake is made first and
 * stays until the guide is gone.
 */
#include "Foundation/Settings/SettingsKeys.h"
#include "App/DesktopSafariServices.h"
#include "GuideFixture.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/KSGuideView_Safari.h"
#include "Views/Guides/SafariGuide.h"

#include <thread>

namespace {
// The state query, the message and the settings request are all expected to carry this same
// identifier.
const QString extension = QStringLiteral("AI.Kestrune.Zentari-Mac.SafariExtension");

// The browser as a test sets it: the state it answers, whether opening the settings fails; what was asked.
class FakeSafariServices : public SafariServices
{
public:
    // The answer runs before this call returns and passes state and error together, so a test can
    // pair an enabled state with an error.
    void getStateOfSafariExtension(const QString &identifier, StateAnswer answer) override
    {
        asked.append(identifier);
        answer(state, error);
    }
    void dispatchMessage(const QString &name, const QString &identifier, const QVariantMap &userInfo,
                         Completion completion) override
    {
        messages.append({name, identifier, userInfo});
        // An empty optional means no error, so sending a message succeeds in every test that uses
        // the fake.
        completion(std::nullopt);
    }
    void showPreferencesForExtension(const QString &identifier, Completion completion) override
    {
        preferences.append(identifier);
        // The request is recorded even when preferencesError makes it fail, so a test can check
        // both the attempt and what follows the failure.
        completion(preferencesError);
    }

    struct Message
    {
        QString name;
        QString identifier;
        QVariantMap userInfo;
    };
    // Left empty, this stands for a browser that gave no state, which is not the same as
    // State{false}, a disabled extension.
    std::optional<State> state;
    std::optional<QString> error;
    std::optional<QString> preferencesError;
    QStringList asked;
    QList<Message> messages;
    QStringList preferences;
};
} // namespace

class tst_SafariGuide : public QObject
{
    Q_OBJECT
    GuideFixture f;
    // Declared before the guide because members are destroyed in reverse order, which makes the
    // guide go first.
    std::unique_ptr<FakeSafariServices> m_fake;
    std::unique_ptr<SafariGuide> m_guide;

private Q_SLOTS:
    void init()
    {
        f.reset();
        m_fake = std::make_unique<FakeSafariServices>();
        m_guide = std::make_unique<SafariGuide>(*f.context, *m_fake);
    }
    void cleanup()
    {
        GuideFixture::closeWindows();
        // The fake is left in place here; the next init() replaces it when no guide is using it
        // any more.
        m_guide.reset();
    }

    // The origin changes only the logged event; both rows expect the same message to the same
    // extension.
    void enabledExtensionGetsTheMessage_data()
    {
        QTest::addColumn<bool>("fromSideBar");
        QTest::addColumn<QString>("event");
        QTest::newRow("main window") << false << "main_window_open_safari_extension";
        QTest::newRow("side bar") << true << "orbelbar_open_safari_extension";
    }
    void enabledExtensionGetsTheMessage()
    {
        QFETCH(bool, fromSideBar);
        QFETCH(QString, event);
        m_fake->state = SafariServices::State{true};
        m_guide->openSafariExtension(fromSideBar);
        // The fake answers at once, but the event may be logged later, so this waits. The checks
        // below rely on the message having been recorded by then.
        QTRY_COMPARE(f.events, QStringList{event});
        QCOMPARE(m_fake->asked, QStringList{extension});
        QCOMPARE(m_fake->messages.size(), 1);
        QCOMPARE(m_fake->messages.first().name, QStringLiteral("display"));
        QCOMPARE(m_fake->messages.first().identifier, extension);
        QCOMPARE(m_fake->messages.first().userInfo,
                 (QVariantMap{{QStringLiteral("URL"), QStringLiteral("https://www.orbel.ai/mac")}}));
        QVERIFY(!SafariGuide::findSafariGuideWindow());
    }

    void otherwiseTheGuideShowsOnce_data()
    {
        QTest::addColumn<std::optional<SafariServices::State>>("state");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("no state") << std::optional<SafariServices::State>() << std::optional<QString>();
        QTest::newRow("disabled") << std::optional(SafariServices::State{false}) << std::optional<QString>();
        // The state says enabled here, yet the guide must still show: an error outweighs the
        // state.
        QTest::newRow("error") << std::optional(SafariServices::State{true})
                               << std::optional(QStringLiteral("no such extension"));
    }
    void otherwiseTheGuideShowsOnce()
    {
        QFETCH(std::optional<SafariServices::State>, state);
        QFETCH(std::optional<QString>, error);
        // The answer may come on another thread.
        std::thread([&] { m_guide->handleSafariExtensionState(state, error, extension, false); }).join();
        // join() has waited for the handler to return, but widgets may be made only on the GUI
        // thread, so the window can appear later, once events run here.
        QTRY_VERIFY(SafariGuide::findSafariGuideWindow());
        m_guide->handleSafariExtensionState(state, error, extension, false);
        const QString shown = QStringLiteral("main_window_open_guid_safari_extension");
        // Each call logs the event, so two calls give two entries although only one window exists.
        QTRY_COMPARE(f.events, (QStringList{shown, shown}));
        // Only visible windows count, so a closed one that still awaits deletion would not raise
        // the number.
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows +=
                top->objectName() == QLatin1String(SafariGuide::windowIdentifier) && top->isVisible() ? 1 : 0;
        QCOMPARE(windows, 1);
        QVERIFY(m_fake->messages.isEmpty());
        QVERIFY(f.settings().boolValue(SettingsKeys::guideViewSafari));
    }

    // The settings button closes the guide and logs, also when the settings cannot be opened; only the
    // title-bar close logs the close event.
    void settingsButtonAndCloseButton()
    {
        m_fake->preferencesError = QStringLiteral("no browser");
        m_guide->showSafariGuideWindow();
        QWidget *window = SafariGuide::findSafariGuideWindow();
        QVERIFY(window);
        // At the normal level, with a human title and only a close button.
        QCOMPARE(window->windowTitle(), QStringLiteral("Orbel browser extension"));
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testAnyFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        window->findChild<KSGuideView_Safari *>()->settingsButton()->click();
        QTRY_VERIFY(!SafariGuide::findSafariGuideWindow());
        QCOMPARE(m_fake->preferences, QStringList{extension});
        // The list holds this one event, so closing through the settings button has not logged the
        // close event as well.
        QCOMPARE(f.events, QStringList{QStringLiteral("orbelbar_safari_guide_install_extension")});

        // Cleared so that the next comparison sees only what the second window logs.
        f.events.clear();
        m_guide->showSafariGuideWindow();
        GuideFixture::pressCloseButton(SafariGuide::findSafariGuideWindow());
        QTRY_VERIFY(!SafariGuide::findSafariGuideWindow());
        QCOMPARE(f.events, QStringList{QStringLiteral("orbelbar_safari_guide_close")});
    }

    // On this desktop the state is unknown, so the guide shows; its settings are a web page only.
    void desktopServices_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("opened");
        // An empty "configured" leaves the setting unstored, which brings the default address; an
        // empty "opened" means that nothing may be opened.
        QTest::newRow("default: the web site") << QString() << "https://www.orbel.ai";
        QTest::newRow("configured page") << "https://example.org/extension"
                                         << "https://example.org/extension";
        // A file address must never reach the opener, so the list of opened addresses stays empty.
        QTest::newRow("not a web page") << "file:///etc/passwd" << QString();
    }
    void desktopServices()
    {
        QFETCH(QString, configured);
        QFETCH(QString, opened);
        if (!configured.isEmpty())
            f.settings().setValue(SettingsKeys::browserExtensionPageURL, configured);
        QStringList urls;
        // The opener only records the address and reports success, so no real browser starts. It
        // refers to the local list, which is why it is taken out again at the end of the test.
        f.context->setUrlOpener([&urls](const QUrl &url) {
            urls.append(url.toString());
            return true;
        });
        DesktopSafariServices desktop(*f.context);
        // A guide of its own, built on the desktop services; m_guide stays on the fake and is not
        // used here.
        SafariGuide guide(*f.context, desktop);
        guide.openSafariExtension(true);
        QTRY_VERIFY(SafariGuide::findSafariGuideWindow());
        // Passing true gives the event its "orbelbar_" prefix; the same event from the main window
        // starts with "main_window_".
        QCOMPARE(f.events, QStringList{QStringLiteral("orbelbar_open_guid_safari_extension")});
        guide.openSafariExtensionSettings();
        // Compared without waiting, so the opener has to be called before
        // openSafariExtensionSettings() returns.
        QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
        f.context->setUrlOpener({});
    }

    void screenshots()
    {
        GuideFixture::inEachLook([this](const QString &look) {
            m_guide->showSafariGuideWindow();
            QWidget *window = SafariGuide::findSafariGuideWindow();
            // The window has to be on screen before its picture is taken.
            QVERIFY(window && QTest::qWaitForWindowExposed(window));
            QVERIFY(GuideFixture::saveShot(window, QStringLiteral("extension-guide-") + look));
        });
    }
};

QTEST_MAIN(tst_SafariGuide)
#include "tst_SafariGuide.moc"
