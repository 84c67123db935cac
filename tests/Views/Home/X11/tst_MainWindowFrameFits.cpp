/*
 * Opens the main window through MainWindowManager once per data row and waits until its outer
 * frame lies within the screen's available area. The fixture, with its store and dispatcher,
 * serves both rows, while each row gets its own settings file, so a frame kept by one cannot reach
 * the other. The scale must be set before the application object exists, which is why main is
 * written out here.
 */
#include "../HomeFixture.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/MainWindowManager.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

// At scale 2 the screen (1440 by 900 pixels) is smaller than the main window's default size: the first,
// centred frame and a frame saved partly off screen both come back inside the available area, title bar
// included.
class tst_MainWindowFrameFits : public QObject
{
    Q_OBJECT

    HomeFixture home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.start());
        home.user();
    }

    void frameFitsTheScreen_data()
    {
        // A null rectangle means that no frame is saved before the window opens.
        QTest::addColumn<QRect>("saved");
        QTest::newRow("centred at first") << QRect();
        // At scale 2 the screen is 720 by 450 units. This frame starts outside at the top left and
        // also ends outside, at x 961 and y 560.
        QTest::newRow("saved above and left of the screen") << QRect(-125, -140, 1086, 700);
    }

    void frameFitsTheScreen()
    {
        QFETCH(QRect, saved);
        SettingsStore settings(home.dir.filePath(QStringLiteral("%1.conf").arg(QTest::currentDataTag())));
        settings.setValue(SettingsKeys::guideViewKey, true);
        settings.setValue(SettingsKeys::whatsNewViewKey, true);
        if (!saved.isNull()) {
            // A widget that is never shown yields bytes in Qt's own geometry format, stored as
            // base64 text.
            QWidget earlier;
            earlier.setGeometry(saved);
            settings.setValue(QStringLiteral("windowFrame/KSAppHomeView"),
                              QString::fromLatin1(earlier.saveGeometry().toBase64()));
        }
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().center());
        MainWindowManager::Environment environment;
        // The environment takes plain pointers; the settings are declared before the manager and
        // so outlive it.
        environment.settings = &settings;
        environment.store = home.store.get();
        environment.chatActions = home.actions.get();
        environment.dispatch = &home.dispatch;
        MainWindowManager windows(std::move(environment));
        bool fromDock = false;
        windows.showMainWindow(fromDock);
        KSAppHomeWindow *window = windows.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = window->screen()->availableGeometry();
        QTRY_VERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(available.width())
                                    .arg(available.height())));
        QVERIFY(window->frameGeometry().top() < window->geometry().top()); // the title bar is there
    }
};

int main(int argc, char *argv[])
{
    // Qt reads this variable while the application object is being constructed; set later, it
    // would not change the scale.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_MainWindowFrameFits test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_MainWindowFrameFits.moc"
