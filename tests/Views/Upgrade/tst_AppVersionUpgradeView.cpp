/*
 * Opens the new-version prompt on a real window and checks what its buttons, the window manager's
 * close and the shake do. decide() feeds a made-up reply to the config, whose showPrompt hook
 * opens the window on the model. The tests then read back the opened links, the stored dismissal
 * time and the config's state. init() builds settings, context, config and model afresh in that
 * order, and cleanup() deletes the windows before the objects they work on.
 */
#include "App/AppContext.h"
#include "App/RemoteConfig/AppRemoteConfig.h"
#include "Foundation/Clock.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/Upgrade/AppVersionUpgradeModel.h"
#include "ScreenshotLooks.h"
#include "VersionReplies.h"
#include "Views/Upgrade/AppVersionUpgradeView.h"
#include "Widgets/Windows/ShakeableWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using UpgradMenu = AppRemoteConfig::UpgradMenu;

namespace {
// In seconds, like the stored dismissal time. The clock source in init() returns milliseconds,
// hence the factor of 1000 there.
constexpr double now = 1800000000.0;
} // namespace

// The new-version prompt on its real window: one window, its buttons by kind, the close rules, the shake.
class tst_AppVersionUpgradeView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaultHelper> m_defaults;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<AppRemoteConfig> m_config;
    std::unique_ptr<AppVersionUpgradeModel> m_model;
    QList<QUrl> m_opened;

    // nullopt leaves a version out of the reply. The running version is fixed at 1.2.3 in init(),
    // so "1.2.4" as the latest gives a prompt that can be put off, and "1.3.0" as the forced one
    // gives a prompt that cannot.
    void decide(std::optional<QString> force, std::optional<QString> latest)
    {
        m_config->applyReply(0,
                             versionReply(std::move(force), std::move(latest),
                                          QStringLiteral("Faster answers.\nA new look for the side bar.")));
    }
    // Looked up on each call, so it turns null once the window has gone.
    ShakeableWindow *window() { return AppVersionUpgradeView::findWindow(); }
    AppVersionUpgradeView *view()
    {
        return window() ? window()->findChild<AppVersionUpgradeView *>() : nullptr;
    }
    // The default of -1 keeps "nothing stored" apart from a stored 0, which is what some clicks on
    // "Update now" leave behind.
    double dismissedAt() { return m_defaults->localStorage().doubleValue(SettingsKeys::showUpgradDate, -1); }

private Q_SLOTS:
    void init()
    {
        m_defaults.reset(); // writes its file: remove it after
        QFile::remove(m_dir.filePath(QStringLiteral("local.conf")));
        m_defaults = std::make_unique<UserDefaultHelper>(m_dir.filePath(QStringLiteral("local.conf")),
                                                         m_dir.filePath(QStringLiteral("group.conf")));
        m_context = std::make_unique<AppContext>(*m_defaults);
        m_opened.clear();
        // Records the link and reports success, so no browser opens during the test.
        m_context->setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
        AppRemoteConfig::Hooks hooks;
        // The model is made after the config, so the hook reads m_model when it is called. No
        // reply may be applied before init() has finished.
        hooks.showPrompt = [this] { AppVersionUpgradeView::showWindow(*m_model); };
        // The version is fixed here, and the last argument drops the function it is handed, so
        // that function does not run in these tests.
        m_config = std::make_unique<AppRemoteConfig>(
            *m_defaults, [] { return QStringLiteral("1.2.3"); }, std::move(hooks),
            [](int, QObject *, std::function<void()>) {});
        m_model = std::make_unique<AppVersionUpgradeModel>(*m_config, *m_context);
        Clock::setSource([] { return qint64(now * 1000); });
    }

    void cleanup()
    {
        // Windows first, since the view was opened on *m_model; the model in turn uses the config
        // and the context.
        for (QWidget *top : QApplication::topLevelWidgets())
            delete top;
        m_model.reset();
        m_config.reset();
        m_context.reset();
        Clock::setSource({});
    }

    void oneWindowWithTheAnnouncement()
    {
        decide(std::nullopt, QStringLiteral("1.2.4"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        // The reply has already opened the window, so this second call must reuse it: the count
        // below has to be 1.
        AppVersionUpgradeView::showWindow(*m_model);
        int prompts = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            prompts += top->objectName() == QLatin1String(AppVersionUpgradeView::identifier);
        QCOMPARE(prompts, 1);
        QCOMPARE(view()->width(), AppVersionUpgradeView::fixedWidth);
        QCOMPARE(view()->versionLabel()->text(), QStringLiteral("V1.2.4"));
        QVERIFY(view()->contentLabel()->text().startsWith(QLatin1String("Faster answers.")));
        QVERIFY(view()->laterButton()->isVisible());
        // No close, minimise or maximise button.
        QVERIFY(!(window()->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    }

    void forcedUpdateHoldsTheWindow()
    {
        decide(QStringLiteral("1.3.0"), QStringLiteral("1.4.0"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        QVERIFY(!view()->laterButton()->isVisible());
        // An older dismissal time is put in first, so that the 0 found after the click is known to
        // come from the click.
        m_defaults->localStorage().setValue(SettingsKeys::showUpgradDate, now - 5);
        QTest::mouseClick(view()->updateButton(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://www.orbel.ai/mac"))});
        QVERIFY(window() && window()->isVisible());
        QCOMPARE(dismissedAt(), 0.0);
        // The window manager's close is refused.
        QVERIFY(!window()->close());
        QVERIFY(window() && window()->isVisible());
    }

    void generalPromptClosesOnBothButtons_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("Update now") << true;
        QTest::newRow("Maybe later") << false;
    }

    // Both buttons close the window and store the current time; "Update now" also opens the link.
    void generalPromptClosesOnBothButtons()
    {
        QFETCH(bool, update);
        decide(std::nullopt, QStringLiteral("1.2.4"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        QTest::mouseClick(update ? view()->updateButton() : view()->laterButton(), Qt::LeftButton);
        // Waits, as the window may be deleted a moment after the click.
        QTRY_VERIFY(!window());
        QCOMPARE(dismissedAt(), now);
        QCOMPARE(m_config->showUpgrad.value(), UpgradMenu::close);
        QCOMPARE(m_opened.size(), update ? 1 : 0);
    }

    // The window manager's close of a general prompt counts as "Maybe later".
    void windowManagerCloseIsMaybeLater()
    {
        decide(std::nullopt, QStringLiteral("1.2.4"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        QVERIFY(window()->close());
        QCOMPARE(dismissedAt(), now);
    }

    void generalTurningForceHidesMaybeLater()
    {
        decide(std::nullopt, QStringLiteral("1.2.4"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        QVERIFY(view()->laterButton()->isVisible());
        // The second reply comes while the window is open. The shown view must follow at once: the
        // button goes and the label moves from V1.2.4 to V1.3.0.
        decide(QStringLiteral("1.3.0"), std::nullopt);
        QVERIFY(!view()->laterButton()->isVisible());
        QCOMPARE(view()->versionLabel()->text(), QStringLiteral("V1.3.0"));
    }

    // "Update now" on a general prompt while a refresh runs (nothing decided yet): the window stays and the
    // dismissal time ends at 0.
    void updateWhileRefreshing()
    {
        decide(std::nullopt, QStringLiteral("1.2.4"));
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        // Takes the decision back while the general prompt is still on the screen.
        m_config->upgradSate.send(UpgradMenu::none);
        QTest::mouseClick(view()->updateButton(), Qt::LeftButton);
        QVERIFY(window() && window()->isVisible());
        QVERIFY(view()->laterButton()->isVisible());
        // The same click stores `now` in generalPromptClosesOnBothButtons(); with nothing decided
        // it leaves 0.
        QCOMPARE(dismissedAt(), 0.0);
    }

    void findWindowWantsAShakeableWindow()
    {
        // Has the right object name but is a plain QWidget, so the name alone must not match. It
        // lives on the stack and is gone before cleanup() deletes the remaining top-level widgets.
        QWidget impostor;
        impostor.setObjectName(QString::fromLatin1(AppVersionUpgradeView::identifier));
        impostor.show();
        QVERIFY(!AppVersionUpgradeView::findWindow());
    }

    void shakeMovesTheContentNotTheWindow()
    {
        decide(QStringLiteral("1.3.0"), std::nullopt);
        QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
        const QPoint frame = window()->pos();
        window()->shake();
        QPropertyAnimation *shake = window()->shakeAnimation();
        QCOMPARE(shake->duration(), 600);
        // Sideways offsets at the key times below: swings of 10 shrink to 5 and end at 0. The last
        // step runs from 0.6 to 1.0, which is 240 of the 600 ms.
        const QList<int> xs{0, 10, -10, 10, -5, 5, -5, 0};
        const QList<qreal> at{0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 1.0};
        for (qsizetype i = 0; i < xs.size(); ++i)
            QCOMPARE(shake->keyValueAt(at[i]).toPoint(), QPoint(xs[i], 0));
        // Sets the animation's time directly instead of waiting for it. The content must stand at
        // the offset for 0.1, which is 10, while the window keeps its place.
        shake->setCurrentTime(60); // key time 0.1 of 600 ms
        QCOMPARE(view()->x(), 10);
        QCOMPARE(window()->pos(), frame);
        QTRY_COMPARE(shake->state(), QAbstractAnimation::Stopped);
        QCOMPARE(view()->x(), 0);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            decide(std::nullopt, QStringLiteral("1.2.4"));
            // Each look applies the same reply. Setting the state and calling showWindow() makes
            // sure of a window whether or not the reply has opened one.
            m_config->setShowUpgrad(UpgradMenu::general);
            AppVersionUpgradeView::showWindow(*m_model);
            QVERIFY(window() && QTest::qWaitForWindowExposed(window()));
            QVERIFY(window()->grab().save(dir.filePath(QStringLiteral("new-version-%1.png").arg(look))));
            // Deleted at once, so the next look builds a new window in its own colours.
            delete window();
        });
        // Puts the light palette back after the last look, so that nothing later inherits the
        // other one.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_AppVersionUpgradeView)
#include "tst_AppVersionUpgradeView.moc"
