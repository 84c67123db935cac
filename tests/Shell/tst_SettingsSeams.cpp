#include "../Views/Settings/SettingsFixture.h"

#include "Models/Prompts/OrbelBarPromptViewModel.h"
#include "Models/Settings/SettingsWindowModel.h"
#include "Shell/SettingsSeams.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/Prompts/KSQuickActionView.h"
#include "Views/Settings/KSSettingView.h"

#include <QTest>

// What the shell gives the settings window: the Prompts page, and the prompt pickers' way to it.
class tst_SettingsSeams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickersOpenThePromptsPage()
    {
        SettingsFixture fixture;
        // The shell's store is the fixture's: no program store is opened (and left working) behind the test.
        PersistenceController::setShared(&fixture.store);
        QVERIFY(!OrbelBarPromptViewModel::settingsWindow());
        SettingsSeams::install(fixture.context, {});
        // The window works on the fixture's store and status.
        SettingsEnvironment &environment = SettingsEnvironment::shared();
        environment.status = &fixture.status;
        environment.store = &fixture.store;
        environment.standard = &fixture.defaults.localStorage();

        QVERIFY(KSSettingView::pageExists(GlobalStatus::SettingsPage::quickAction));
        QVERIFY(OrbelBarPromptViewModel::settingsWindow());
        OrbelBarPromptViewModel::settingsWindow()(GlobalStatus::SettingsPage::quickAction);
        QWidget *window = KSSettingView::existingWindow();
        QVERIFY(window);
        auto *settings = window->findChild<KSSettingView *>();
        QCOMPARE(settings->model().selectMenu(), GlobalStatus::SettingsPage::quickAction);
        QVERIFY(
            qobject_cast<KSQuickActionView *>(settings->pageView(GlobalStatus::SettingsPage::quickAction)));
        delete window;
        SettingsPageRegistry::shared().registerPage(GlobalStatus::SettingsPage::quickAction, {});
        OrbelBarPromptViewModel::settingsWindow() = {};
        PersistenceController::setShared(nullptr);
    }
};

QTEST_MAIN(tst_SettingsSeams)
#include "tst_SettingsSeams.moc"
