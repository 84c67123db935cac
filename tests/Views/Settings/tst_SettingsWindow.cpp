/*
 * Opens the settings window through the static KSSettingView::show() and checks which page it
 * shows, which pages it builds, what it logs and posts, and what closes it. init() registers small
 * pages in the shared registry whose functions count their calls; the account page is not among
 * them, as it is listed without any registration. Tests then reach the window through
 * existingWindow() and content(). Registry and window are shared between tests, so cleanup()
 * deletes the window, clears the registrations and only then releases the fixture.
 */
#include "Models/Settings/SettingsWindowModel.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSSettingNewAccountView.h"
#include "Views/Settings/KSSettingView.h"
#include "Views/Settings/SettingsPageArea.h"
#include "Views/Settings/SettingsSideBarEntry.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Page = GlobalStatus::SettingsPage;

namespace {
// A control with its own use of Escape, as a sheet or an open list has.
class EscapeTaker : public QWidget
{
public:
    using QWidget::QWidget;
    int taken = 0;

protected:
    // Qt hands a key event over as accepted, so not passing Escape on is enough to stop it here.
    // QWidget's own handler ignores the event, which sends other keys up to the parent.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++taken;
        else
            QWidget::keyPressEvent(event);
    }
};
} // namespace

class tst_SettingsWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<SettingsFixture> m_fixture;
    // How often each page's registered function ran in this test. A page that was not built has no
    // key, so keys() lists exactly the built ones.
    QHash<Page, int> m_built;

    // Registers a page with a title, a text field and a build counter. The field serves two
    // purposes: its text shows whether a page was kept, and it can take the focus in the Escape
    // test. The function captures this, so cleanup() must remove it from the registry.
    void registerCounting(Page page)
    {
        SettingsPageRegistry::shared().registerPage(page, [this, page](AIUser *, QWidget *parent) {
            ++m_built[page];
            auto *view = new QWidget(parent);
            auto *column = new QVBoxLayout(view);
            column->addWidget(new QLabel(SettingsWindowModel::title(page)));
            column->addWidget(new QLineEdit);
            column->addStretch();
            return view;
        });
    }
    // Looks the view up anew at each call, since tests close and reopen the window and a kept
    // pointer could outlive it. Null when no window is open.
    static KSSettingView *content()
    {
        QWidget *window = KSSettingView::existingWindow();
        return window ? window->findChild<KSSettingView *>() : nullptr;
    }
    // Counts entries that are exactly "post" and the name, or go on with a space and details. The
    // space keeps longer names out: a search for changeSelectMenu would not count
    // changeSelectMenuItem.
    int posts(const QString &name) const
    {
        return int(
            std::count_if(m_fixture->order.cbegin(), m_fixture->order.cend(), [&name](const QString &entry) {
                return entry == QStringLiteral("post ") + name ||
                       entry.startsWith(QStringLiteral("post ") + name + QLatin1Char(' '));
            }));
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<SettingsFixture>();
        m_built.clear();
        for (Page page : {Page::general, Page::shortcut, Page::quickAction, Page::about})
            registerCounting(page);
    }
    void cleanup()
    {
        // Deleted rather than closed, so that the window is gone at once, before the registrations
        // and the fixture it uses.
        while (QWidget *window = KSSettingView::existingWindow())
            delete window;
        // aiProvider is cleared too because sideBarEntries() registers it. An empty function
        // unregisters a page.
        for (Page page : {Page::general, Page::shortcut, Page::quickAction, Page::about, Page::aiProvider})
            SettingsPageRegistry::shared().registerPage(page, {});
        m_fixture.reset();
    }

    void opensOnTheAskedPageBuildingOnlyIt_data()
    {
        QTest::addColumn<std::optional<Page>>("asked");
        QTest::addColumn<Page>("shown");
        QTest::newRow("none") << std::optional<Page>() << Page::general;
        QTest::newRow("prompts") << std::optional<Page>(Page::quickAction) << Page::quickAction;
    }
    void opensOnTheAskedPageBuildingOnlyIt()
    {
        QFETCH(std::optional<Page>, asked);
        QFETCH(Page, shown);
        // A status that names another page shows two things: it does not decide where the window
        // opens, and opening without an asked page leaves it alone.
        m_fixture->status.setSelectMenu(Page::about);
        KSSettingView::show(asked);
        KSSettingView *view = content();
        QVERIFY(view);
        QCOMPARE(view->window()->size(), QSize(KSSettingView::contentWidth, KSSettingView::contentHeight));
        QCOMPARE(view->window()->windowTitle(), QCoreApplication::translate("KSSettingView", "Setting"));
        QCOMPARE(view->model().shownPages(), QList<Page>{shown});
        QCOMPARE(m_built.keys(), QList<Page>{shown});
        QVERIFY(view->entry(shown)->isSelected());
        // Only an asked page is written to the status.
        QCOMPARE(m_fixture->status.selectMenu(), asked ? shown : Page::about);
    }

    void pagesAreBuiltOnceAndKeepTheirState()
    {
        KSSettingView::show();
        KSSettingView *view = content();
        view->pageView(Page::general)->findChild<QLineEdit *>()->setText(QStringLiteral("typed"));
        view->entry(Page::account)->click();
        view->entry(Page::general)->click();
        view->entry(Page::account)->click();
        // By now General has been shown twice and left twice, with a single build.
        QCOMPARE(m_built.value(Page::general), 1);
        QVERIFY(qobject_cast<KSSettingNewAccountView *>(view->pageView(Page::account)));
        view->entry(Page::general)->click();
        QCOMPARE(view->pageView(Page::general)->findChild<QLineEdit *>()->text(), QStringLiteral("typed"));
        // Pages are listed in the order they were first shown, each once, although five visits
        // took place.
        QCOMPARE(view->model().shownPages(), (QList<Page>{Page::general, Page::account}));
        QCOMPARE(m_fixture->status.selectMenu(), Page::general);
    }

    void showOnTheOpenWindow()
    {
        KSSettingView::show(Page::about);
        QWidget *window = KSSettingView::existingWindow();
        m_fixture->order.clear();
        // The status now differs from the open page, so a show() without a page can be seen to
        // change neither of them.
        m_fixture->status.setSelectMenu(Page::shortcut);

        KSSettingView::show();
        QCOMPARE(KSSettingView::existingWindow(), window);
        QCOMPARE(posts(QStringLiteral("changeSelectMenu")), 0);
        QCOMPARE(m_fixture->status.selectMenu(), Page::shortcut);
        QCOMPARE(content()->model().selectMenu(), Page::about);

        KSSettingView::show(Page::account, QStringLiteral("orbelbar"));
        QCOMPARE(KSSettingView::existingWindow(), window);
        QCOMPARE(posts(QStringLiteral("changeSelectMenu")), 1);
        QCOMPARE(content()->model().selectMenu(), Page::account);
        QCOMPARE(m_fixture->status.selectMenu(), Page::account);
        // The switch by notification logs no choice.
        QVERIFY(!m_fixture->order.join(QLatin1Char(',')).contains(QStringLiteral("Setting_menu_chosed")));
    }

    void sideBarEntries_data()
    {
        QTest::addColumn<QVariant>("guided");
        QTest::addColumn<QList<Page>>("entries");
        const QList<Page> five{Page::general, Page::shortcut, Page::quickAction, Page::account, Page::about};
        // Only a stored true adds an entry, aiProvider right after general; false counts the same
        // as no value.
        QTest::newRow("absent") << QVariant() << five;
        QTest::newRow("false") << QVariant(false) << five;
        QTest::newRow("true") << QVariant(true)
                              << QList<Page>{Page::general,     Page::aiProvider, Page::shortcut,
                                             Page::quickAction, Page::account,    Page::about};
    }
    void sideBarEntries()
    {
        QFETCH(QVariant, guided);
        QFETCH(QList<Page>, entries);
        m_fixture->defaults.localStorage().setValue(QLatin1String(SettingsWindowModel::guidedKey), guided);
        // Registered in every row, so that the guided key alone decides whether the page is
        // listed.
        SettingsPageRegistry::shared().registerPage(Page::aiProvider,
                                                    [](AIUser *, QWidget *p) { return new QWidget(p); });
        KSSettingView::show();
        QCOMPARE(content()->listedPages(), entries);
        QCOMPARE(content()->model().menuList(), entries);
    }

    // An entry whose page no area has registered yet is not listed; the window opens on the first listed.
    void unregisteredPagesAreHidden()
    {
        // Takes back what init() registered. The account page remains because it needs no
        // registration.
        for (Page page : {Page::general, Page::shortcut, Page::quickAction, Page::about})
            SettingsPageRegistry::shared().registerPage(page, {});
        KSSettingView::show();
        QCOMPARE(content()->listedPages(), QList<Page>{Page::account});
        QCOMPARE(content()->model().selectMenu(), Page::account);
    }

    void clicksLogOnceAndThePageAreaPostsItsTap()
    {
        KSSettingView::show();
        m_fixture->order.clear();
        content()->entry(Page::general)->click(); // already shown
        content()->entry(Page::account)->click();
        // The click on the page already shown is logged just like the one that changes the page.
        QCOMPARE(m_fixture->order.filter(QStringLiteral("Setting_menu_chosed")),
                 (QStringList{"Setting_menu_chosed {type: General}", "Setting_menu_chosed {type: Account}"}));

        m_fixture->order.clear();
        QWidget *label =
            content()->pageView(Page::account)->findChild<QLabel *>(QStringLiteral("accountName"));
        // Sent mouse events are used here: the click inside the page area posts the tap, while the
        // later one on a side bar entry leaves the count at 1.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(posts(QStringLiteral("SettingTapActionNotificationName")), 1);
        QTest::mouseClick(content()->entry(Page::general), Qt::LeftButton);
        QCOMPARE(posts(QStringLiteral("SettingTapActionNotificationName")), 1);
    }

    void accountPageFollowsTheNewestDefaultUser()
    {
        KSSettingView::show(Page::account);
        QCOMPARE(content()->user(), m_fixture->user);
        auto *newer = m_fixture->store.viewContext()->insert<AIUser>();
        newer->setId(QStringLiteral("user-2"));
        newer->setDefault(true);
        newer->setUpdateTime(10);
        newer->setName(QStringLiteral("Newer"));
        m_fixture->store.viewContext()->saveData();
        // The saved change may reach the window only through the event loop, so the check is
        // retried.
        QTRY_COMPARE(content()->user(), newer);
        auto *page = qobject_cast<KSSettingNewAccountView *>(content()->pageView(Page::account));
        QCOMPARE(page->nameLabel()->text(), QStringLiteral("Newer"));
    }

    // Its close button and the account page's sign-out both close the window.
    void closing()
    {
        KSSettingView::show();
        KSSettingView::existingWindow()->findChild<CloseButtonProxy *>()->close();
        QTRY_VERIFY(!KSSettingView::existingWindow());

        m_fixture->signIn();
        // Waits until the record is really stored; otherwise the final check that it is gone could
        // pass without any sign-out.
        QTRY_VERIFY(m_fixture->recordStored());
        KSSettingView::show(Page::account);
        auto *page = qobject_cast<KSSettingNewAccountView *>(content()->pageView(Page::account));
        page->signOutButton()->click();
        QTRY_VERIFY(!KSSettingView::existingWindow());
        QVERIFY(!m_fixture->recordStored());
    }

    // Escape closes the window when no control inside takes it; one that does (a sheet, a list) keeps
    // the window open.
    void escapeClosesTheWindowUnlessAControlTakesIt()
    {
        KSSettingView::show();
        QWidget *window = KSSettingView::existingWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *field = content()->pageView(Page::general)->findChild<QLineEdit *>();
        auto *takesEscape = new EscapeTaker(field->parentWidget());
        takesEscape->setFocus();
        // The key goes straight to the named widget and is used up there, so the window stays.
        QTest::keyClick(takesEscape, Qt::Key_Escape);
        QCOMPARE(takesEscape->taken, 1);
        QCOMPARE(KSSettingView::existingWindow(), window);

        field->setFocus();
        // A line edit has no use for Escape and passes it on, so it climbs the parents to the
        // window, which closes.
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(!KSSettingView::existingWindow());

        KSSettingView::show(); // nothing focused: the key goes to the window itself
        window = KSSettingView::existingWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (QWidget *focused = window->focusWidget())
            focused->clearFocus();
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!KSSettingView::existingWindow());
    }

    void screenshots()
    {
        // As the program shows it today: the other areas' pages are not registered yet.
        for (Page page : {Page::general, Page::shortcut, Page::quickAction, Page::about})
            SettingsPageRegistry::shared().registerPage(page, {});
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // A device user without name or email gives the guest picture, a phone user with both
            // the account picture. The user is changed before show(), and the window is deleted
            // after each picture so that the next show() builds a new one.
            for (const bool account : {false, true}) {
                m_fixture->user->setRegisterType(account ? QStringLiteral("phone")
                                                         : QStringLiteral("device"));
                m_fixture->user->setName(account ? QStringLiteral("Ann Lee") : QString());
                m_fixture->user->setEmail(account ? QStringLiteral("ann@example.org") : QString());
                KSSettingView::show(Page::account);
                QWidget *window = KSSettingView::existingWindow();
                QVERIFY(QTest::qWaitForWindowExposed(window));
                const QString name = account ? QStringLiteral("settings-account-%1.png")
                                             : QStringLiteral("settings-account-guest-%1.png");
                QVERIFY(window->grab().save(dir.filePath(name.arg(look))));
                delete window;
            }
        });
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_SettingsWindow)
#include "tst_SettingsWindow.moc"
