/*
 * Puts the invite panel, the records list and the side bar's banner on screen and checks what they
 * display, which windows open and close, and what clicks and wheel pulls lead to. Some tests build
 * a view around a model they hold themselves; others go through the show functions and look up the
 * resulting top-level windows. Replies come from a fake service, while the panel's "copied" period
 * runs on a manual scheduler. The last test saves pictures of the views in each look.
 */
#include "../../Service/ServiceTestSupport.h"
#include "App/AppContext.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "ManualScheduler.h"
#include "Models/Invite/InviteListModel.h"
#include "Models/Invite/InvitePanelModel.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"
#include "Views/Invite/InvitePendingView.h"
#include "Views/Invite/InviteWindow.h"
#include "Views/Invite/KSInviteListView.h"
#include "Views/Invite/OrbelBarInviteHeader.h"
#include "Views/Invite/PullToRefresh.h"
#include "Views/Invite/SideInviteView.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Row i is "Pending" when i is divisible by unfinishedEvery, so with 3 these are rows 0, 3, 6 and
// so on. Row 0 is always unfinished, which the pending sheet test relies on. The divisor must not
// be 0. Creation times lie 86400 seconds, one day, apart.
QJsonObject page(int rows, int unfinishedEvery = 3)
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i)
        list.append(QJsonObject{
            {"status", i % unfinishedEvery ? "Finished" : "Pending"},
            {"create_time", 1709769600 + i * 86400},
            {"user_info", QJsonObject{{"email", QStringLiteral("friend%1@example.com").arg(i)}}}});
    return {{"code", 0},
            {"msg", ""},
            {"data", QJsonObject{{"list", list}, {"reward_3dot5_count", 15}, {"reward_gpt4_count", 3}}}};
}
} // namespace

// The invite panel, the records window and the side bar's banner, offscreen, against the fake service.
class tst_InviteViews : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_fake;
    TemporaryAppContext m_temp;
    // init() does not renew the scheduler, so its time carries on from test to test; tests move it
    // by a duration and do not count on a starting time.
    ManualScheduler m_scheduler;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
        ServiceTestSupport::resetClient(true);
    }
    void init()
    {
        m_fake.reset();
        m_temp.make();
    }
    // Deletes the windows a test leaves open, such as the panel that returns from the records;
    // otherwise existingWindow() would find it in the next test. topLevelWidgets() returns a list
    // of its own, so deleting does not disturb the loop.
    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            delete window;
    }

    void thePanelShowsItsStates()
    {
        // The store is null, so this model works without a user record, and the copied text is
        // dropped.
        InvitePanelModel model(m_temp.context(), nullptr, m_scheduler, [](const QString &) {});
        int records = 0;
        SideInviteView view(model, [&records] { ++records; });
        view.show();
        QVERIFY(!view.signInButton()->isVisible()); // no user record, device bound: the copy controls
        QCOMPARE(view.copyButton()->text(), QStringLiteral("Copy Link"));
        QVERIFY(!view.errorLabel()->isVisible());
        // The test calls neither prepare() nor a load: showing the view is enough to fetch the
        // counts. Without a reply the message would name 1 GPT-4 Turbo, so the 5 proves that one
        // arrived.
        QTRY_VERIFY(
            view.messageLabel()->text().contains(QStringLiteral("5 GPT-4 Turbo"))); // the fake's counts

        view.copyButton()->click();
        // Read directly after the click, before the event loop can deliver the reply.
        QCOMPARE(view.copyButton()->text(), QString()); // the spinner over it while asking
        QTRY_COMPARE(view.copyButton()->text(), QStringLiteral("Copied"));
        m_scheduler.advance(InvitePanelModel::copiedMs);
        QCOMPARE(view.copyButton()->text(), QStringLiteral("Copy Link"));

        // A refusing code without any data has to bring up the error line.
        m_fake.addScenario({{"path", "/v1/invite/create"}, {"code", 5}, {"msg", "no"}});
        view.copyButton()->click();
        QTRY_VERIFY(view.errorLabel()->isVisible());
        view.recordsButton()->click();
        QCOMPARE(records, 1);

        m_temp.context().appstate.send(AppState::unbing);
        // The new app state is sent first, and prepare() then works out again whether a sign-in is
        // needed.
        model.prepare();
        QVERIFY(view.signInButton()->isVisible());
        QVERIFY(!view.copyButton()->isVisible());
    }

    // One panel at a time; "Invitation Records" closes it before the records come.
    void oneWindowEachAndRecordsAfterThePanel()
    {
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"json", page(2)}});
        SideInviteView::showInviteWindow(m_temp.context(), nullptr);
        QWidget *panel = SideInviteView::existingWindow();
        QVERIFY(panel);
        // A second call must keep the window that is already open, hence the comparison of
        // pointers and not just a check that a panel exists.
        SideInviteView::showInviteWindow(m_temp.context(), nullptr);
        QCOMPARE(SideInviteView::existingWindow(), panel);
        // QPointer turns null when the widget is destroyed; a plain pointer would dangle and could
        // not show that the panel has gone.
        QPointer<QWidget> open(panel);
        panel->findChild<SideInviteView *>()->recordsButton()->click();
        QTRY_VERIFY(!open);
        QWidget *records = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(KSInviteListView::identifier))
                records = window;
        QVERIFY(records);
        // The records window is already open, so this call must not add another with the same
        // object name; the loop below counts them.
        KSInviteListView::showInviteListWindow();
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += window->objectName() == QLatin1String(KSInviteListView::identifier);
        QCOMPARE(count, 1);
        // Esc closes the window.
        QTest::keyClick(records, Qt::Key_Escape);
        // Looks for the pointer in the list of windows and never follows it, since the window may
        // already be deleted.
        QTRY_COMPARE(QApplication::topLevelWidgets().count(records), 0);
    }

    // The records opened from the panel lead back to it: the records go, the panel comes again.
    void theRecordsLeadBackToThePanel()
    {
        SideInviteView::showInviteWindow(m_temp.context(), nullptr);
        // The panel's window is a container, and the SideInviteView is a child inside it.
        SideInviteView::existingWindow()->findChild<SideInviteView *>()->recordsButton()->click();
        QWidget *records = nullptr;
        // The assignment sits inside the condition, so each retry looks the window up again until
        // it is found.
        QTRY_VERIFY((records = InviteWindow::find(QLatin1String(KSInviteListView::identifier))));
        QTRY_VERIFY(!SideInviteView::existingWindow());
        auto *list = records->findChild<KSInviteListView *>();
        QVERIFY(list->backButton());
        QVERIFY(!list->backButton()->accessibleName().isEmpty());
        QPointer<QWidget> open(records);
        list->backButton()->click();
        QTRY_VERIFY(!open);
        // No waiting here: by the time the records window is destroyed, the panel must already be
        // back.
        QVERIFY(SideInviteView::existingWindow());
    }

    // No invitations yet: the rewards card and, in place of the list, the line that says so.
    void anEmptyListSaysSo()
    {
        // The model is declared before the view that refers to it. Locals are destroyed in reverse
        // order, so the view goes first; the tests below keep the same order.
        InviteListModel model;
        KSInviteListView view(model);
        view.show();
        // Nothing here asks the model to load; showing the view starts the first page.
        QTRY_COMPARE(model.type(), InviteListModel::Type::success);
        QVERIFY(model.infos().isEmpty());
        QVERIFY(view.emptyListText()->isVisible());
        QCOMPARE(view.emptyListText()->text(),
                 QStringLiteral("No referral record for now, go share your invite link now!"));
        QVERIFY(!view.list()->isVisible());
        QVERIFY(!view.backButton()); // opened on its own: nowhere to go back to
    }

    void theRecordsShowTheirRowsAndAPullLoadsMore()
    {
        // The first page is full, so the model takes it that more may follow; the pull then gets
        // the second scenario with 5 rows.
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"json", page(50)}});
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"json", page(5)}});
        InviteListModel model;
        KSInviteListView view(model);
        view.show();
        QTRY_COMPARE(model.type(), InviteListModel::Type::success);
        QCOMPARE(view.statusButtons().size(), 50);
        QVERIFY(!view.emptyListText()->isVisible());
        // A wheel pull at the top, then let go.
        QWidget *viewport = view.list()->viewport();
        const QPoint at = viewport->rect().center();
        // Four wheel events of 120 each, with no pixel delta and no scroll phase, as an ordinary
        // mouse wheel sends them. sendEvent() delivers them before it returns, so pulled() can be
        // read straight after the loop.
        for (int i = 0; i < 4; ++i) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
        }
        QVERIFY(view.list()->pulled() > 35);
        // No event marks the end of the pull: the loading and the return to 0 follow without more
        // input. The second page repeats the first five addresses, and its rows are still added,
        // giving 50 + 5 = 55.
        QTRY_COMPARE(view.statusButtons().size(), 55);
        QTRY_COMPARE(view.list()->pulled(), 0.0);

        // An unfinished row's button opens the pending sheet.
        view.statusButtons().first()->click();
        // The first button belongs to row 0, which page() made "Pending"; the sheet is created as
        // a child of the view.
        QTRY_VERIFY(view.findChild<InvitePendingView *>());
    }

    void theRecordsErrorRefreshes()
    {
        // The failure is served only once, so the refresh gets the fake's ordinary answer. The
        // button alone must start the reload, as the test does not call the model.
        m_fake.addScenario({{"path", "/v1/invite/list"}, {"times", 1}, {"status", 500}, {"body", ""}});
        InviteListModel model;
        KSInviteListView view(model);
        view.show();
        QTRY_COMPARE(model.type(), InviteListModel::Type::error);
        QVERIFY(view.refreshButton()->isVisible());
        view.refreshButton()->click();
        QTRY_COMPARE(model.type(), InviteListModel::Type::success);
    }

    // Closing the banner hides it for this user for good; a click opens the panel and logs each time.
    void theBanner()
    {
        QStringList events;
        // Names are collected in the order they are logged, so the comparison below checks the
        // sequence as well as the number of events.
        const auto token = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
        int opened = 0;
        int hidden = 0;
        UserDefaultHelper &defaults = m_temp.context().defaults();
        // The closed state is kept for the current user, so an id has to be set before the banner
        // is closed; the switch to another id at the end finds the banner not yet dismissed.
        defaults.setCurrentUserId(QStringLiteral("ann"));
        auto *banner = new OrbelBarInviteHeader(
            defaults, [&opened] { ++opened; }, [&hidden] { ++hidden; });
        banner->openButton()->click();
        banner->openButton()->click();
        QCOMPARE(opened, 2);
        banner->closeButton()->click();
        // Opening reports within the click and is compared at once, while hiding is allowed to
        // arrive later and is waited for.
        QTRY_COMPARE(hidden, 1);
        AnalyticsSink::instance().removeObserver(token);
        QCOMPARE(events,
                 (QStringList{"orbelbar_open_invite", "orbelbar_open_invite", "orbelbar_close_invite"}));
        QVERIFY(defaults.showedAdBar());
        defaults.setCurrentUserId(QStringLiteral("bob"));
        QVERIFY(!defaults.showedAdBar());
        delete banner;
    }

    void screenshots()
    {
        // The body runs once per look and puts the look's name into the file names, so the
        // pictures do not overwrite each other. The fake is reset each time because the previous
        // round changed its scenarios.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            m_fake.reset();
            m_fake.addScenario({{"path", "/v1/invite/list"}, {"json", page(6)}});
            InvitePanelModel model(m_temp.context(), nullptr, m_scheduler, [](const QString &) {});
            SideInviteView panel(model, [] {});
            panel.show();
            // Waits for the service's counts, so the picture does not show the fallback numbers.
            QTRY_VERIFY(panel.messageLabel()->text().contains(QStringLiteral("5 GPT-4 Turbo")));
            QVERIFY(panel.grab().save(dir.filePath(QStringLiteral("invite-panel-%1.png").arg(look))));
            panel.copyButton()->click();
            QTRY_VERIFY(model.copied());
            QVERIFY(panel.grab().save(dir.filePath(QStringLiteral("invite-panel-copied-%1.png").arg(look))));
            // Ends the "copied" period while the model still exists, so the shared scheduler does
            // not carry it into the next look.
            m_scheduler.advance(InvitePanelModel::copiedMs);

            InviteListModel records;
            KSInviteListView list(records, [] {});
            list.show();
            QTRY_COMPARE(records.type(), InviteListModel::Type::success);
            QVERIFY(list.grab().save(dir.filePath(QStringLiteral("invite-records-%1.png").arg(look))));

            // Drops the scenario with six rows, so the next list gets the fake's empty answer.
            m_fake.reset();
            InviteListModel none;
            KSInviteListView empty(none, [] {});
            empty.show();
            QTRY_COMPARE(none.type(), InviteListModel::Type::success);
            QVERIFY(empty.grab().save(dir.filePath(QStringLiteral("invite-records-empty-%1.png").arg(look))));

            OrbelBarInviteHeader banner(
                m_temp.context().defaults(), [] {}, [] {});
            // The banner is grabbed without being shown or placed in a layout, so it needs a size
            // of its own.
            banner.resize(400, 58);
            QVERIFY(banner.grab().save(dir.filePath(QStringLiteral("invite-banner-%1.png").arg(look))));
        });
        // Puts the application back into the light look, whichever look came last.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

// Written out in place of QTEST_MAIN because the translation has to be installed after the
// QApplication exists and before a test creates its first widget.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScreenshotLooks::installTranslation();
    tst_InviteViews test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_InviteViews.moc"
