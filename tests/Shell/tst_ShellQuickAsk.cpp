/*
 * Builds the shell's quick ask on a temporary store and context, with recorded hot keys that
 * refuse the default chord. It tries the chord twice, then opens the panel through the home view's
 * seam. The shared controller is set before the context is made and cleared at the end.
 */
#include "ChatStoreFixture.h"
#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "RecordingGlobalHotKeys.h"
#include "Shell/ShellQuickAsk.h"
#include "TemporaryAppContext.h"
#include "Views/Home/HomeViewSeams.h"
#include "Views/QuickAsk/QtQuickAskDesktop.h"

#include <QApplication>
#include <QTest>

// The shell's quick ask: the main window's "Quick Ask" button opens the panel, and a refused hot key is
// logged once per text and run however often it is tried.
class tst_ShellQuickAsk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickAskButtonAndRefusals()
    {
        ScopedGlobalHotKeys hotKeys;
        hotKeys.hotKeys.refuse.append(HotKeyChord::fromCombo(GlobalStatus::defaultAskShortcut()));
        ChatStoreFixture store;
        store.user->setDefault(true);
        store.save();
        store.controller.start();
        PersistenceController::setShared(&store.controller);
        TemporaryAppContext contexts;
        AppContext &context = contexts.make();
        context.loginState.send(AppLoginState::deviceLogin);
        {
            // The inner block destroys quickAsk early, so that the check after it can see the seam
            // emptied.
            ShellQuickAsk quickAsk(context, nullptr, {});
            // The test fails if this warning never comes.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("Ctrl\\+Alt\\+Space is used")));
            quickAsk.manager().start();
            quickAsk.manager().registerHotKey();
            // Two or more grabs prove that the refused chord really was tried again.
            QVERIFY(hotKeys.hotKeys.grabs.size() >= 2);

            QVERIFY(HomeViewSeams::shared().showStatueAskWindow);
            HomeViewSeams::shared().showStatueAskWindow();
            QVERIFY(quickAsk.desktop().panelVisible());
            QVERIFY(context.showStatueAskWindow.value());
        }
        QVERIFY(!HomeViewSeams::shared().showStatueAskWindow);
        // Cleared while the local store still exists, so no dangling pointer remains.
        PersistenceController::setShared(nullptr);
    }
};

QTEST_MAIN(tst_ShellQuickAsk)
#include "tst_ShellQuickAsk.moc"
