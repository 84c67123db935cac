// The Shortcuts page under Xvfb with openbox: a combination typed with xdotool is recorded from real X11
// key events and works at once as the side bar's hot key on the X server.
#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/Settings/ShortcutsPageModel.h"
#include "Platform/GlobalHotKeys.h"
#include "Views/Settings/KSShortCutsView.h"
#include "Views/Settings/ShortcutRecorderBox.h"
#include "Views/Sidebar/SideBarHotKey.h"
#include "Views/Sidebar/SideBarLinks.h"
#include "Xdotool.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class tst_ShortcutsUnderX11 : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void recordedHotKeyWorksAtOnce()
    {
        SettingsStore store(m_dir.filePath(QStringLiteral("standard.conf")));
        GlobalStatus status(store);
        SideBarLinks links;
        int toggles = 0;
        SideBarHotKey hotKey(status, links, [&toggles] { ++toggles; });
        ShortcutsPageModel model(status, store, DelayScheduler::mainQueue());
        KSShortCutsView page(model);
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto *row = page.findChild<ShortcutRecorderBox *>(QStringLiteral("orbelShortcutBox"));

        xdotool({"key", "ctrl+alt+p"});
        QTRY_COMPARE(toggles, 1); // the default hot key

        // Recording: the keys go to the recorder.
        row->textButton()->click();
        xdotool({"keydown", "super+k", "sleep", "0.5", "keyup", "super+k"});
        QTRY_COMPARE(row->textButton()->text(), QStringLiteral("Super+K"));
        QTRY_VERIFY(!status.property("orbelShortcutsIsSetting").toBool());
        QCOMPARE(status.storedShortcutKeys(SettingsKeys::orbelShortcutsKey)->codes(), (QList<quint32>{0x37, 0x28}));
        QCOMPARE(toggles, 1);

        // At once: Super+K toggles the side bar from the X server, Super+P and the old combination do not.
        xdotool({"key", "super+p", "key", "ctrl+alt+p", "key", "super+k"});
        QTRY_COMPARE(toggles, 2);
        xdotool({"key", "super+k"});
        QTRY_COMPARE(toggles, 3);

        // Recording again: the grabbed Super+K opens nothing, and the window sees only its Super. The row
        // shows it 0.3 s after the key, when the grabbed press has long been handled.
        row->textButton()->click();
        xdotool({"key", "super+k"});
        QTRY_COMPARE(row->textButton()->text(), QStringLiteral("Super"));
        QCOMPARE(toggles, 3);
        page.hide(); // ends the recording
        QVERIFY(!status.property("orbelShortcutsIsSetting").toBool());
        xdotool({"key", "super+k"});
        QTRY_COMPARE(toggles, 4);
        QCOMPARE(status.storedShortcutKeys(SettingsKeys::orbelShortcutsKey)->codes(), (QList<quint32>{0x37, 0x28}));
    }
};

QTEST_MAIN(tst_ShortcutsUnderX11)
#include "tst_ShortcutsUnderX11.moc"
