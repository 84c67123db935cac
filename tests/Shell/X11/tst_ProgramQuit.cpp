/*
 * Each data row puts a draft on a conversation, shows the main window, enters the event loop and
 * sends one quit request into it. The row passes when the loop returns 0 and the store holds that
 * draft. Fixture, settings and window manager are built once and shared by the rows, while the
 * ProgramQuit under test lives for a single row.
 */
#include "../../Views/Home/HomeFixture.h"
#include "Xdotool.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Shell/ProgramQuit.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/MainWindowManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Every quit request ends the program while the main window, which only hides on a user's close, is
// shown; the open conversation's unsent draft reaches the store file first.
class tst_ProgramQuit : public QObject
{
    Q_OBJECT

    HomeFixture home;
    std::unique_ptr<SettingsStore> settings;
    // Holds raw pointers into settings and home, so it is declared after both and goes before
    // them.
    std::unique_ptr<MainWindowManager> windows;

    // Runs the main loop as main() does until the program ends (0) or 10 s pass (1).
    static int runUntilEnd(const std::function<void()> &request)
    {
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        // The request waits for the loop's first turn: a quit() called before exec() has no
        // effect, and the wait would then run its full 10 s and return 1.
        QTimer::singleShot(0, request);
        return QCoreApplication::exec();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.start());
        home.user();
        settings = std::make_unique<SettingsStore>(home.dir.filePath(QStringLiteral("settings.conf")));
        settings->setValue(SettingsKeys::guideViewKey, true);
        settings->setValue(SettingsKeys::whatsNewViewKey, true);
        MainWindowManager::Environment environment;
        environment.settings = settings.get();
        environment.store = home.store.get();
        environment.chatActions = home.actions.get();
        environment.dispatch = &home.dispatch;
        windows = std::make_unique<MainWindowManager>(std::move(environment));
    }

    void cleanupTestCase() { windows.reset(); }

    void quitRequestEndsTheProgram_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("inSecondWindow");
        // The tray's Quit, SIGTERM and the session's end all ask the application to quit.
        QTest::newRow("quit request") << 0 << false;
        QTest::newRow("Ctrl+Q in the main window") << 1 << false;
        QTest::newRow("Ctrl+Q in a text field of another window") << 1 << true;
    }

    void quitRequestEndsTheProgram()
    {
        QFETCH(int, request);
        QFETCH(bool, inSecondWindow);
        AIDataChatSession *open = home.chosenConversation(QStringLiteral("Open"));
        // The row's tag makes the draft unique, so a draft saved by an earlier row can't satisfy
        // the count. Tags must hold no single quote, as the text goes straight into the SQL
        // literal below.
        const QString draft = QStringLiteral("not sent yet %1").arg(QTest::currentDataTag());
        open->setInputDraft(draft);
        ProgramQuit quit(home.view());
        bool fromDock = false;
        windows->showMainWindow(fromDock);
        QVERIFY(QTest::qWaitForWindowActive(windows->mainWindow()));
        QLineEdit field;
        if (inSecondWindow) {
            field.setGeometry(80, 80, 300, 40);
            field.show();
            field.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&field));
            field.setFocus();
            QTRY_VERIFY(field.hasFocus());
        }

        // The key press goes to whichever window has the X focus, hence the waits for activation
        // above.
        const int code = runUntilEnd([request] {
            if (request == 0)
                QCoreApplication::quit();
            else
                xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
        });
        QCOMPARE(code, 0);
        // Ctrl+Q must act as the shortcut and leave no character in the focused field.
        QVERIFY(field.text().isEmpty());
        QCOMPARE(
            home.rows(
                QStringLiteral("SELECT count(*) FROM AIDataChatSession WHERE inputDraft = '%1'").arg(draft)),
            1);
    }
};

QTEST_MAIN(tst_ProgramQuit)
#include "tst_ProgramQuit.moc"
