#include "Platform/DesktopSession.h"
#include "Platform/GlobalHotKeys.h"
#include "Platform/MouseMonitor.h"
#include "Platform/PlatformBackends.h"
#include "Platform/WindowState.h"
#include "RecordingGlobalHotKeys.h"
#include "RecordingMouseMonitor.h"

#include <QTest>

// The real back ends are chosen in one place: what the services hand out is what PlatformBackends chose for
// the session, and a test's fake replaces it only while installed.
class tst_PlatformBackends : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servicesHandOutTheChosenBackEnds()
    {
        PlatformBackends::install();
        QCOMPARE(&GlobalHotKeys::global(), &PlatformBackends::hotKeys());
        QCOMPARE(&MouseMonitor::global(), &PlatformBackends::mouseMonitor());
        QCOMPARE(&WindowState::system(), &PlatformBackends::windowState());
    }

    void offX11TheWindowStatesAreQtsOwn()
    {
        QVERIFY(!DesktopSession::current().isX11());
        QVERIFY(WindowState::system().compositorRunning());
    }

    void aFakeReplacesTheBackEndOnlyWhileInstalled()
    {
        {
            ScopedGlobalHotKeys hotKeys;
            ScopedGlobalMouseMonitor monitor;
            QCOMPARE(&GlobalHotKeys::global(), static_cast<GlobalHotKeys *>(&hotKeys.hotKeys));
            QCOMPARE(&MouseMonitor::global(), static_cast<MouseMonitor *>(&monitor.monitor));
        }
        QCOMPARE(&GlobalHotKeys::global(), &PlatformBackends::hotKeys());
        QCOMPARE(&MouseMonitor::global(), &PlatformBackends::mouseMonitor());
    }
};

QTEST_MAIN(tst_PlatformBackends)

#include "tst_PlatformBackends.moc"
