/*
 * Drives the General page through its widgets and checks what reaches the settings store, the
 * status, the context and the event log. Each test gets a new SettingsFixture, prepares stored
 * values and the trust answer, and then calls showPage(), which builds the model from the fixture
 * and the view on that model. Results are read back from the widgets, the model and the fixture's
 * order list. Changes also flow the other way: disable() and launchStart send news that a visible
 * page has to follow and a hidden one must not.
 */
#include "FocusLook.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Models/Settings/GeneralPageModel.h"
#include "Platform/Xdg/XdgAutostartEntry.h"
#include "Platform/Xdg/XdgPaths.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "StubLoginHelper.h"
#include "Views/Settings/KSGeneralView.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/TextToolBlackListView.h"
#include "Widgets/Buttons/ToggleSwitch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

// The General page on its own (offscreen), with temporary settings and a trust check the test sets.
class tst_GeneralPage : public QObject
{
    Q_OBJECT
    std::unique_ptr<SettingsFixture> f;
    std::unique_ptr<GeneralPageModel> m_model;
    std::unique_ptr<KSGeneralView> m_view;
    // The answer of the trust check installed in init(). It is read at each call, so a test can
    // change it while the page is open.
    bool m_trusted = false;

    // Builds the page from what the fixture holds now, so values the page should open with must be
    // stored before. Meant for one call per test: a second would replace the model while the old
    // view still stands on it. A failed QVERIFY here leaves only this helper, and the calling test
    // goes on.
    void showPage()
    {
        m_model = std::make_unique<GeneralPageModel>(f->context, f->status, f->defaults.localStorage());
        m_view = std::make_unique<KSGeneralView>(*m_model);
        m_view->resize(600, 900);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    ToggleSwitch *toggle(const char *name) const { return m_view->findChild<ToggleSwitch *>(QLatin1String(name)); }
    QStringList rowIds() const
    {
        QStringList ids;
        for (QWidget *row : m_view->findChildren<QWidget *>(QStringLiteral("blackListRow")))
            ids.append(row->property("bundleId").toString());
        return ids;
    }
    QStringList rowNames() const
    {
        QStringList names;
        for (QLabel *name : m_view->findChildren<QLabel *>(QStringLiteral("blackListName")))
            names.append(name->text());
        return names;
    }
    // Works before and after showPage(): earlier, the new page finds the entry in the context's
    // table; later, the open list learns of it through the subject. The name is a QVariant so that
    // a test can pass one that is not text.
    void disable(const QString &id, const QVariant &name)
    {
        // As the toolbar's menu does: the context's table first, then the live subject.
        const QVariantMap info{{QStringLiteral("bundleId"), id}, {QStringLiteral("name"), name}};
        f->context.addToTextToolBlackList(info);
        f->context.textToolDisableInfo.send(info);
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<SettingsFixture>();
        m_trusted = false;
        f->context.setTrustCheck([this] { return m_trusted; });
    }
    void cleanup()
    {
        // The view goes before the model it was built on, and the model before the fixture whose
        // parts it was given.
        m_view.reset();
        m_model.reset();
        // The open-at-login test passes the address of a local entry, which no longer exists when
        // cleanup() runs, so the context must let go of it before the fixture is torn down.
        f->context.setLoginItemSwitch(nullptr);
        f.reset();
    }

    // Without trust, the click opens the guide and is stored and logged, yet the switch returns to
    // off and the list stays hidden. With trust, the same click turns the switch on and the guide
    // count stays at 1.
    void textToolsWithoutInputAccessOpenTheGuideAndFallBack()
    {
        showPage();
        toggle("textToolsSwitch")->click();
        QCOMPARE(f->managers.accessibilityGuideShown, 1);
        QVERIFY(f->defaults.localStorage().boolValue(SettingsKeys::textToolLocalSwitch));
        QVERIFY(f->order.contains(QStringLiteral("quick_text_tools_open {from: setting}")));
        QVERIFY(!toggle("textToolsSwitch")->isChecked());
        QVERIFY(!m_view->findChild<TextToolBlackListView *>()->isVisible());

        m_trusted = true;
        toggle("textToolsSwitch")->click();
        QCOMPARE(f->managers.accessibilityGuideShown, 1);
        QVERIFY(toggle("textToolsSwitch")->isChecked());
        QVERIFY(m_view->findChild<TextToolBlackListView *>()->isVisible());
    }

    // The registration cannot be written (the autostart folder cannot be made: a file holds its name, which
    // fails for root too, unlike a read-only folder): the event is logged and the switch falls back to off.
    void openAtLoginThatCannotRegisterFallsBack()
    {
        StubLoginHelper helper;
        XdgAutostartEntry entry(helper.path());
        f->context.setLoginItemSwitch(&entry);
        const QString folder = QFileInfo(entry.filePath()).absolutePath();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        showPage();
        toggle("openAtLoginSwitch")->click();
        QVERIFY(f->order.contains(QStringLiteral("setting_system_user_login_open")));
        QTRY_VERIFY(!toggle("openAtLoginSwitch")->isChecked());
        QVERIFY(!QFile::exists(entry.filePath()));

        // With the folder possible the switch stays on, with the entry written.
        QVERIFY(QFile::remove(folder));
        toggle("openAtLoginSwitch")->click();
        QTRY_VERIFY(QFile::exists(entry.filePath()));
        QTRY_VERIFY(f->context.launchStart.value());
        QVERIFY(toggle("openAtLoginSwitch")->isChecked());
        QVERIFY(entry.setEnabled(false));
    }

    // Only 18 is both inside the range and different from the fallback of 14, so it alone is
    // logged. 11 and 21 lie outside and show 14, just as a missing value does, while a stored 14
    // is shown without being logged.
    void storedTextSize_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<float>("shown");
        QTest::addColumn<bool>("logged");
        QTest::newRow("none") << QVariant() << 14.f << false;
        QTest::newRow("11") << QVariant(11.0) << 14.f << false;
        QTest::newRow("21") << QVariant(21.0) << 14.f << false;
        QTest::newRow("14") << QVariant(14.0) << 14.f << false;
        QTest::newRow("18") << QVariant(18.0) << 18.f << true;
    }
    void storedTextSize()
    {
        QFETCH(QVariant, stored);
        QFETCH(float, shown);
        QFETCH(bool, logged);
        // The row without a value leaves the key unset; the later comparison with an invalid
        // QVariant then also proves that showing the page wrote no default.
        if (stored.isValid())
            f->defaults.localStorage().setValue(SettingsKeys::chatContentSizeKey, stored);
        showPage();
        QCOMPARE(m_model->contentSize(), shown);
        QCOMPARE(m_view->findChild<QSlider *>(QStringLiteral("sizeSlider"))->value(), KSGeneralView::sizeToSlider(shown));
        QCOMPARE(m_view->findChild<QLabel *>(QStringLiteral("sizeSample"))->font().pixelSize(), int(shown));
        // Nothing is written for a size outside the range.
        QCOMPARE(f->defaults.localStorage().value(SettingsKeys::chatContentSizeKey), stored);
        QCOMPARE(f->order.count(QStringLiteral("settings_general_chattextsize {fontsize: 18.0}")), logged ? 1 : 0);
        if (logged)
            QCOMPARE(f->status.chatContenSize(), shown);

        // The slider: each change is stored, published and logged.
        f->order.clear();
        // Position 2 stands for size 16. No row starts at 16, so this is a change in every case; a
        // QSlider emits no valueChanged when it is set to the value it already has.
        m_view->findChild<QSlider *>(QStringLiteral("sizeSlider"))->setValue(2);
        QCOMPARE(f->status.chatContenSize(), 16.f);
        QCOMPARE(f->defaults.localStorage().doubleValue(SettingsKeys::chatContentSizeKey), 16.0);
        QCOMPARE(f->order, QStringList{QStringLiteral("settings_general_chattextsize {fontsize: 16.0}")});
    }

    // The second click chooses what is already chosen: it is logged once more, so the count is 2,
    // while the stored value and the model's theme stay at 1.
    void appearanceChosenAgainIsLoggedAgain()
    {
        showPage();
        QToolButton *dark = m_view->findChild<QToolButton *>(QStringLiteral("theme-1"));
        dark->click();
        dark->click();
        QCOMPARE(f->order.count(QStringLiteral("setting_color_dark")), 2);
        QCOMPARE(f->defaults.localStorage().intValue(SettingsKeys::darkMode), 1);
        QCOMPARE(m_model->theme(), 1);
    }

    // A choice clicked draws no frame: only the keyboard's focus is marked (by the ring).
    void aClickedChoiceShowsNoFrame()
    {
        showPage();
        // A widget holds the keyboard focus only in the active window, so the window is activated
        // before the click.
        QApplication::setActiveWindow(m_view.get());
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        QToolButton *light = m_view->findChild<QToolButton *>(QStringLiteral("theme-0"));
        // A sent mouse event, unlike click(), can move the focus to the button as a user's click
        // would.
        QTest::mouseClick(light, Qt::LeftButton);
        drawnAlikeWithoutTheFocus(light, m_view->findChild<QSlider *>());
    }

    // Switching off clears the first half of orbelEnabled and logs the close, but the toggle key
    // becomes true: it records that the switch was used, not which way.
    void sidebarSwitchMarksTheToggleKeyEitherWay()
    {
        showPage();
        QVERIFY(toggle("sidebarSwitch")->isChecked());
        toggle("sidebarSwitch")->click();
        QVERIFY(!toggle("sidebarSwitch")->isChecked());
        QVERIFY(!f->context.orbelEnabled.value().first);
        QVERIFY(f->defaults.localStorage().boolValue(QLatin1String(GeneralPageModel::showSidebarOpenToggleKey)));
        QVERIFY(f->order.contains(QStringLiteral("orbel_closed {from: setting_window}")));
    }

    // Hidden, the page follows nothing: a change published meanwhile shows only when it is back.
    void hiddenPageFollowsNothing()
    {
        showPage();
        m_view->hide();
        // This does not reach the model while the page is hidden. show() must bring the model up
        // to date before it returns, as the last check does not wait.
        f->context.launchStart.send(true);
        QVERIFY(!m_model->openAtLogin());
        m_view->show();
        QVERIFY(m_model->openAtLogin());
    }

    void disabledApplicationsList()
    {
        m_trusted = true;
        f->context.updateTextToolEnabled(true);
        disable(QStringLiteral("org.b.Second"), QStringLiteral("Second"));
        showPage();
        QCOMPARE(rowIds(), QStringList{QStringLiteral("org.b.Second")});

        // Live rows in arrival order; a repeated event adds no row; a name that is not text shows the id.
        disable(QStringLiteral("org.c.Third"), QStringLiteral("Third"));
        // 42 is not text, so the row shows org.a.First in place of a name.
        disable(QStringLiteral("org.a.First"), QVariant(42));
        disable(QStringLiteral("org.c.Third"), QStringLiteral("Third"));
        QCOMPARE(rowIds(), (QStringList{QStringLiteral("org.b.Second"), QStringLiteral("org.c.Third"),
                                        QStringLiteral("org.a.First")}));
        QCOMPARE(rowNames(), (QStringList{QStringLiteral("Second"), QStringLiteral("Third"),
                                          QStringLiteral("org.a.First")}));

        // Sorted by identifier once the list shows again.
        toggle("textToolsSwitch")->click();
        // The first click hid the list and this one shows it again, which needs m_trusted to be
        // true. The arrival order Second, Third, First becomes First, Second, Third.
        toggle("textToolsSwitch")->click();
        QCOMPARE(rowIds(), (QStringList{QStringLiteral("org.a.First"), QStringLiteral("org.b.Second"),
                                        QStringLiteral("org.c.Third")}));

        // Delete takes the application out of the stored table.
        QWidget *first = m_view->findChildren<QWidget *>(QStringLiteral("blackListRow")).constFirst();
        first->findChild<QToolButton *>(QStringLiteral("blackListDelete"))->click();
        QCOMPARE(rowIds(), (QStringList{QStringLiteral("org.b.Second"), QStringLiteral("org.c.Third")}));
        const QVariantMap stored =
            f->defaults.localStorage().value(SettingsKeys::textToolBlackList).toMap();
        QCOMPARE(stored.keys(), (QStringList{QStringLiteral("org.b.Second"), QStringLiteral("org.c.Third")}));

        // Hidden, the list follows nothing.
        m_view->hide();
        disable(QStringLiteral("org.d.Fourth"), QStringLiteral("Fourth"));
        QCOMPARE(m_model->appBlackList().size(), 2);
    }

    void emptyListAndItsHeightLimit()
    {
        m_trusted = true;
        f->context.updateTextToolEnabled(true);
        showPage();
        QVERIFY(m_view->findChild<QLabel *>(QStringLiteral("blackListEmpty")));
        // Twenty rows need more room than the panel may take, so its height has to stop at
        // maxHeight. The numbers are padded to two digits, org.app00 to org.app19, so that order
        // by text equals order by number.
        for (int i = 0; i < 20; ++i)
            disable(QStringLiteral("org.app%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("App %1").arg(i));
        QWidget *panel = m_view->findChild<QWidget *>(QStringLiteral("blackListPanel"));
        QCOMPARE(panel->height(), TextToolBlackListView::maxHeight);
    }

    // Registered by the shell, the page is the settings window's first.
    void screenshots()
    {
        m_trusted = true;
        f->context.updateTextToolEnabled(true);
        disable(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"));
        disable(QStringLiteral("org.kde.konsole"), QStringLiteral("Konsole"));
        f->defaults.localStorage().setValue(SettingsKeys::chatContentSizeKey, 16.0);
        SettingsPageRegistry::shared().registerPage(GlobalStatus::SettingsPage::general,
                                                    [this](AIUser *, QWidget *parent) -> QWidget * {
                                                        // The model must exist before the view that refers
                                                        // to it, so it starts without a parent and is then
                                                        // handed to the view, which deletes it with itself.
                                                        auto *model = new GeneralPageModel(
                                                            f->context, f->status, f->defaults.localStorage());
                                                        auto *view = new KSGeneralView(*model, parent);
                                                        model->setParent(view);
                                                        return view;
                                                    });
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            KSSettingView::show(GlobalStatus::SettingsPage::general);
            QWidget *window = KSSettingView::existingWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(window->grab().save(dir.filePath(QStringLiteral("settings-general-%1.png").arg(look))));
            delete window;
        });
        // The registered function captures this and uses the fixture, so it is removed from the
        // shared registry before cleanup() destroys that.
        SettingsPageRegistry::shared().registerPage(GlobalStatus::SettingsPage::general, {});
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_GeneralPage)
#include "tst_GeneralPage.moc"
