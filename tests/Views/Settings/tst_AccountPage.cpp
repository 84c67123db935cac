/*
 * Covers the account page of the settings, from reducing the user's fields to display lines,
 * through the rows shown, to sign-out and account deletion. Deletion requests go to a fake service
 * with prepared replies, and the outcome is read from the model's confirming() and showsError(),
 * the stored record and the order list shared by the fixture and the close hook. Time for the
 * error notice comes from a scheduler advanced by hand, so its limits are checked to the
 * millisecond without waiting. The fixture must exist before the model, which works on its
 * context.
 */
#include "ManualScheduler.h"
#include "Models/Settings/AccountPageModel.h"
#include "Models/Settings/AccountSummary.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSSettingNewAccountView.h"
#include "Widgets/Modifiers/ModalViewContainer.h"

#include <QLabel>
#include <QPushButton>

class tst_AccountPage : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_service;
    std::unique_ptr<SettingsFixture> m_fixture;
    // Shared by the tests and not set back between them, so they advance it by amounts counted
    // from their own start.
    ManualScheduler m_scheduler;
    // Declared after the fixture and the scheduler it uses, so it is destroyed before them.
    std::unique_ptr<AccountPageModel> m_model;
    int m_closed = 0;

    // Requests the service has received since its last reset in init().
    QList<QJsonObject> deletions() { return m_service.requestsTo(QStringLiteral("/v1/user/delete")); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }

    void init()
    {
        m_service.reset();
        m_fixture = std::make_unique<SettingsFixture>(&m_service);
        m_closed = 0;
        m_model = std::make_unique<AccountPageModel>(
            m_fixture->context,
            AccountPageModel::Hooks{[this] {
                                        // Notes whether the record still existed at the moment of
                                        // closing; this lets a test tell closing before the
                                        // sign-out from closing after it.
                                        ++m_closed;
                                        m_fixture->order.append(
                                            m_fixture->recordStored()
                                                ? QStringLiteral("close settings (signed in)")
                                                : QStringLiteral("close settings (signed out)"));
                                    },
                                    {}},
            m_scheduler);
        m_fixture->signIn();
        // Sign-in has to be complete before the list is cleared, or its late entries would mix
        // with those of the test.
        QTRY_VERIFY(m_fixture->recordStored());
        m_fixture->order.clear();
    }
    void cleanup()
    {
        // The model goes first because it was built on the fixture's context.
        m_model.reset();
        m_fixture.reset();
    }

    void kindAndLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        QTest::addColumn<std::optional<QString>>("registerType");
        QTest::addColumn<QString>("nameLine");
        QTest::addColumn<std::optional<QString>>("contact");
        QTest::addColumn<bool>("account");
        // A typed empty optional: test data must have exactly the column's type, which a bare
        // std::nullopt has not.
        const std::optional<QString> none;
        // With both given, the phone number is the contact and the e-mail is passed over.
        QTest::newRow("phone") << "Ann"
                               << "+1 555"
                               << "a@b.cc" << std::optional<QString>("phone") << "Ann"
                               << std::optional<QString>("+1 555") << true;
        // An empty phone number counts as missing, so the e-mail takes its place.
        QTest::newRow("oauth2, e-mail only") << "Ann"
                                             << ""
                                             << "a@b.cc" << std::optional<QString>("oauth2") << "Ann"
                                             << std::optional<QString>("a@b.cc") << true;
        QTest::newRow("device, no name")
            << ""
            << ""
            << "" << std::optional<QString>("device") << "Guest" << none << false;
        // A missing register type makes a guest, yet the name is kept: the name line does not
        // depend on the kind.
        QTest::newRow("absent") << "Bo"
                                << ""
                                << "" << none << "Bo" << none << false;
        QTest::newRow("other text") << "Bo"
                                    << ""
                                    << "" << std::optional<QString>("x") << "Bo" << none << false;
        // The kind is matched with its case: "phone" is an account, "Phone" is not.
        QTest::newRow("other case") << "Bo"
                                    << ""
                                    << "" << std::optional<QString>("Phone") << "Bo" << none << false;
        // The reverse case: "Guest" stands in for an empty name even though this is an account.
        QTest::newRow("empty name on an account")
            << ""
            << "123"
            << "" << std::optional<QString>("phone") << "Guest" << std::optional<QString>("123") << true;
    }
    void kindAndLines()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(std::optional<QString>, registerType);
        const AccountSummary summary = AccountSummary::of(name, phone, email, registerType);
        QTEST(summary.name, "nameLine");
        QTEST(summary.contact, "contact");
        QTEST(summary.isAccount, "account");
        // The user class has its own test for the kind, which must agree with the summary's for
        // the same input.
        QTEST(AIUser::isAccountType(registerType), "account");
    }

    void pageShowsTheRowsOfTheKind()
    {
        KSSettingNewAccountView page(*m_model, m_fixture->user);
        page.resize(573, 596);
        page.show();
        QCOMPARE(page.nameLabel()->text(), QStringLiteral("Ann Lee"));
        QCOMPARE(page.contactLabel()->text(), QStringLiteral("ann@example.org"));
        // isVisibleTo() asks whether the button would show along with the page, so the result does
        // not depend on the window being on screen.
        QVERIFY(page.signOutButton()->isVisibleTo(&page));
        QVERIFY(page.deleteButton()->isVisibleTo(&page));
        QVERIFY(!page.signInButton()->isVisibleTo(&page));
        QVERIFY(!page.inviteRow()->isVisibleTo(&page)); // no invite window yet: no invitation offered

        // The rows follow the record.
        m_fixture->user->setRegisterType(QStringLiteral("device"));
        // The page was built for an account, so its labels and buttons must change without a new
        // page.
        m_fixture->user->setEmail(QString());
        QVERIFY(page.signInButton()->isVisibleTo(&page));
        QVERIFY(!page.signOutButton()->isVisibleTo(&page));
        QVERIFY(!page.deleteButton()->isVisibleTo(&page));
        QVERIFY(!page.contactLabel()->isVisibleTo(&page));

        page.signInButton()->click();
        // The page posts the login request before it logs, while the account menu logs first, and
        // settings are not closed here.
        QCOMPARE(m_fixture->order,
                 (QStringList{"post ShowLoginNotificationName", "main_account_window_login"}));
    }

    void signOutClosesSettingsFirstAndLogsLast()
    {
        m_model->signOut();
        // Settings must close while the record still exists. What lies between the first and the
        // last entry is left open.
        QCOMPARE(m_fixture->order.first(), QStringLiteral("close settings (signed in)"));
        QCOMPARE(m_fixture->order.last(), QStringLiteral("main_window_account_window_sign_out"));
        QVERIFY(!m_fixture->recordStored());
    }

    void deletionSucceeds()
    {
        m_service.addScenario({{"path", "/v1/user/delete"}, {"method", "DELETE"}, {"code", 0}});
        m_model->askToDelete();
        QVERIFY(m_model->confirming());
        m_model->confirmDelete();
        QVERIFY(!m_model->confirming()); // the confirmation closes while the request runs
        // The answer arrives through the event loop, so its effects are waited for.
        QTRY_COMPARE(m_closed, 1);
        QCOMPARE(deletions().size(), 1);
        QCOMPARE(deletions().first()["method"].toString(), QStringLiteral("DELETE"));
        QTRY_VERIFY(!m_fixture->recordStored()); // the suite and the keyring
        QTRY_COMPARE(m_fixture->managers.signInShown, 1);
        // indexOf() gives -1 for a missing entry, which would pass the "before" comparison below;
        // hence the separate check that the event is there.
        QVERIFY(m_fixture->order.contains(QStringLiteral("Sign_track_event {from: delete}")));
        QVERIFY(m_fixture->order.indexOf(QStringLiteral("Sign_track_event {from: delete}")) <
                m_fixture->order.indexOf(QStringLiteral("sign-in window")));
        QVERIFY(!m_model->showsError());
    }

    // The settings window (and its page) closed while the request ran: the deleted account still loses
    // its record and the sign-in window opens.
    void deletionFinishesWithoutThePage()
    {
        // The delay keeps the request unanswered while the model is destroyed, so the rest of the
        // deletion cannot depend on the model being alive.
        m_service.addScenario({{"path", "/v1/user/delete"}, {"code", 0}, {"delay_ms", 300}});
        m_model->confirmDelete();
        m_model.reset();
        QTRY_VERIFY(!m_fixture->recordStored());
        QTRY_COMPARE(m_fixture->managers.signInShown, 1);
        QVERIFY(m_fixture->order.contains(QStringLiteral("Sign_track_event {from: delete}")));
    }

    void deletionFails_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        // Three kinds of failure that must end alike: a refusing code in a proper reply, an HTTP
        // error status and a body that cannot be parsed.
        QTest::newRow("code 1") << QJsonObject{{"path", "/v1/user/delete"}, {"code", 1}, {"msg", "no"}};
        QTest::newRow("error status")
            << QJsonObject{{"path", "/v1/user/delete"}, {"status", 500}, {"body", "x"}};
        QTest::newRow("not JSON") << QJsonObject{{"path", "/v1/user/delete"}, {"body", "<html>"}};
    }
    void deletionFails()
    {
        QFETCH(QJsonObject, scenario);
        m_service.addScenario(scenario);
        m_model->askToDelete();
        m_model->confirmDelete();
        QTRY_VERIFY(m_model->showsError());
        // A failed deletion changes nothing: the user stays signed in, settings stay open and no
        // deletion is tracked.
        QVERIFY(m_fixture->recordStored());
        QCOMPARE(m_closed, 0);
        QCOMPARE(m_fixture->managers.signInShown, 0);
        QVERIFY(!m_fixture->order.join(QLatin1Char(',')).contains(QStringLiteral("Sign_track_event")));
        // One millisecond before the end the notice still shows, and the next one closes it.
        m_scheduler.advance(AccountPageModel::errorNoticeMs - 1);
        QVERIFY(m_model->showsError());
        m_scheduler.advance(1);
        QVERIFY(!m_model->showsError());
    }

    // The x closes the notice at once; the timer of that notice does not close a later one early.
    void errorNoticeClosesByItsX()
    {
        // This one scenario answers both deletions below.
        m_service.addScenario({{"path", "/v1/user/delete"}, {"code", 1}});
        m_model->confirmDelete();
        QTRY_VERIFY(m_model->showsError());
        m_model->dismissError();
        QVERIFY(!m_model->showsError());
        m_scheduler.advance(1000);
        m_model->confirmDelete();
        QTRY_VERIFY(m_model->showsError());
        // With the first notice opened at 0, the second opens at 1000 and this step reaches 2500.
        // The checks show that a notice lasts over 1500 ms and at most 2000, so the first timer
        // has run out by now, and the second notice closes by 3000.
        m_scheduler.advance(1500);
        QVERIFY(m_model->showsError());
        m_scheduler.advance(500);
        QVERIFY(!m_model->showsError());
    }

    void cancelAndRepeatSendNothingMore()
    {
        m_model->askToDelete();
        m_model->cancelDelete();
        QVERIFY(!m_model->confirming());
        QCOMPARE(deletions().size(), 0);
        QVERIFY(m_fixture->order.isEmpty());

        // The delay holds the first request open while the second confirmation is given.
        m_service.addScenario({{"path", "/v1/user/delete"}, {"code", 1}, {"delay_ms", 300}});
        m_model->askToDelete();
        m_model->confirmDelete();
        m_model->askToDelete();
        m_model->confirmDelete(); // while the first runs
        QTRY_VERIFY(m_model->showsError());
        // Counted after the answer has come: the repeated confirmation sent no request of its own.
        QCOMPARE(deletions().size(), 1);
    }

    // The page presents the model's confirmation and notice; Esc on the confirmation is a cancel.
    void pagePresentsTheSheets()
    {
        KSSettingNewAccountView page(*m_model, m_fixture->user);
        page.resize(573, 596);
        page.show();
        page.deleteButton()->click();
        QVERIFY(page.confirmation()->isPresented());
        // Closing the sheet from the view's side has to reach the model, or confirming() would
        // stay true with no question on screen.
        page.confirmation()->setIsPresented(false);
        QVERIFY(!m_model->confirming());
        m_service.addScenario({{"path", "/v1/user/delete"}, {"code", 1}});
        m_model->confirmDelete();
        QTRY_VERIFY(page.errorNotice()->isPresented());
        m_scheduler.advance(AccountPageModel::errorNoticeMs);
        QVERIFY(!page.errorNotice()->isPresented());
    }
};

QTEST_MAIN(tst_AccountPage)
#include "tst_AccountPage.moc"
