/*
 * Starts the Google and Apple routes by click or model call and answers them in place of the
 * provider, then checks the loading state, the error card, the service requests, the stored
 * records and the number of close requests. ScriptedGoogleAuthClient holds a sign-in's completion
 * until the test calls answer(), and the web route's callbacks are collected in a list. The
 * fixture, the client and the counters belong to the test class, so init() puts them back before
 * each test. Time on the sheet's scheduler moves when a test advances it.
 */
#include "App/Login/GoogleAuthClient.h"
#include "Foundation/NotificationCenter.h"
#include "Models/Login/SignInSheetModel.h"
#include "ScreenshotLooks.h"
#include "Service/SignInContext.h"
#include "SignInFixture.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Views/Login/KSSignInAccountView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Login/SignInAccountStep.h"

#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {
// The provider's side of a Google sign-in, answered by the test.
class ScriptedGoogleAuthClient : public GoogleAuthClient
{
public:
    bool configured = true;
    int started = 0;
    Completion pending;

    bool isConfigured() const override { return configured; }
    // Keeps the completion for answer(), so a test can look at the sheet while the sign-in is
    // under way. Unconfigured, it fails before returning and leaves nothing pending.
    void signIn(Completion completion) override
    {
        ++started;
        if (!configured) {
            completion(std::nullopt, ServiceError{QStringLiteral("no client"), 0});
            return;
        }
        pending = std::move(completion);
    }
    // Needs a sign-in under way, since calling an empty completion throws. The slot is emptied
    // before the call, so a new sign-in started from inside the completion would keep its own.
    void answer(const std::optional<GoogleAuthResult> &result, const std::optional<ServiceError> &error = {})
    {
        std::exchange(pending, nullptr)(result, error);
    }
};

// Where the sheet sends the ID token it got from Google.
const QString oneTapPath = QStringLiteral("/v1/user/oauth/oauth_one_tap");
} // namespace

// The sign-in sheet's Google and web sign-in buttons: when they show, what the Google route's outcomes
// show, and how a successful route closes the sign-in window.
class tst_SignInOtherMethods : public QObject
{
    Q_OBJECT
    SignInFixture f;
    ScriptedGoogleAuthClient m_google;
    int m_closes = 0;
    QList<QString> m_stored; // register types of the records handed to the shell, in order

    // Builds and shows a sheet on the scripted client; the caller owns it. Showing matters,
    // because isVisible() is false for a child of a hidden window.
    std::unique_ptr<KSSignInView> view(bool withWeb = true)
    {
        SignInSheetModel::Links links = f.links();
        links.google = &m_google;
        // Claims the window was closed but only counts, so the sheet survives and tests can still
        // read its model afterwards.
        links.closeWindow = [this] {
            ++m_closes;
            return true;
        };
        // Without this link the sheet has no web route to offer.
        if (!withWeb)
            links.openWebSignIn = nullptr;
        auto shown = std::make_unique<KSSignInView>(ImportLoginInfo(), links, f.scheduler);
        shown->show();
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.started);
        // Notes the register type and doesn't write the record back into the shared context.
        AINetwork::SignInContext::shared().setSaveUserLoginInfoHandler(
            [this](const AINetwork::UserLogin::ResultModel &record) { m_stored.append(record.registerType); });
    }
    void init()
    {
        f.reset();
        // Also drops a completion that an earlier test left unanswered.
        m_google = ScriptedGoogleAuthClient();
        m_closes = 0;
        m_stored.clear();
    }

    void buttonsShowOnlyForRoutesThatExist()
    {
        auto shown = view();
        SignInAccountStep *step = shown->sheet()->accountStep();
        QVERIFY(step->googleButton()->isVisible());
        QVERIFY(step->appleButton()->isVisible());
        // Set before the second sheet is built: with neither Google nor the web route, the whole
        // block of other methods is hidden.
        m_google.configured = false;
        auto plain = view(false);
        QVERIFY(!plain->sheet()->accountStep()->googleButton()->isVisible());
        QVERIFY(!plain->sheet()->accountStep()->otherMethods()->isVisible());
        // Asked anyway, an unconfigured sign-in answers at once instead of leaving the overlay up.
        plain->model().googleButtonAction();
        QVERIFY(!plain->model().isLoading());
        QVERIFY(plain->model().isShowLoginError());
        QCOMPARE(plain->model().loginError(), "Login failed, please try again.");
    }

    // The buttons' tips keep the tip's own colours: the buttons' clear background made them an empty box.
    void theButtonsTipsShowTheirText()
    {
        auto shown = view();
        SignInAccountStep *step = shown->sheet()->accountStep();
        for (QPushButton *button : {step->appleButton(), step->googleButton()}) {
            QVERIFY(!button->toolTip().isEmpty());
            // Shows the tip directly, so the test doesn't depend on the pointer or the hover
            // delay.
            QToolTip::showText(button->mapToGlobal(button->rect().center()), button->toolTip(), button);
            QWidget *tip = nullptr;
            // Qt keeps the tip's class private, so it is looked up among the top-level windows by
            // class name.
            QTRY_VERIFY((tip = [] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window->inherits("QTipLabel") && window->isVisible())
                        return window;
                }
                // The cast gives both returns the same type, which the lambda's deduced return
                // type requires.
                return static_cast<QWidget *>(nullptr);
            }()));
            const QColor base = tip->palette().color(QPalette::ToolTipBase);
            // The background must be fully opaque and differ from the text colour, or the text
            // can't be read.
            QCOMPARE(base.alpha(), 255);
            QVERIFY(base != tip->palette().color(QPalette::ToolTipText));
            QToolTip::hideText();
        }
    }

    void googleFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown"); // empty: nothing shown
        // A cancelled sign-in shows no card, yet it is still logged as an error event below.
        QTest::newRow("cancelled") << GoogleAuthClient::cancelCode << QString();
        QTest::newRow("deleted account") << 1008 << "Phone/email linked to deleted account. Wait to register again.";
        QTest::newRow("provider error") << 12 << "Login failed, please try again.";
    }
    void googleFailures()
    {
        QFETCH(int, code);
        QFETCH(QString, shown);
        auto signIn = view();
        signIn->sheet()->accountStep()->googleButton()->click();
        QVERIFY(signIn->model().isLoading());
        QCOMPARE(f.eventsNamed("Sign_in_method").value(0).value("method").toString(), "google");
        m_google.answer(std::nullopt, ServiceError{QStringLiteral("failed"), code});
        // The answer ends loading at once, with no scheduler step, unlike the phone route's 300
        // ms.
        QVERIFY(!signIn->model().isLoading());
        QCOMPARE(signIn->model().isShowLoginError(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(signIn->errorView()->message(), shown);
        QCOMPARE(f.eventsNamed("Sign_in_error").value(0).value("type").toString(), "google");
        QVERIFY(m_stored.isEmpty());
    }

    void aResultWithoutIdTokenSendsNothing()
    {
        auto signIn = view();
        signIn->model().googleButtonAction();
        // An access token alone is not enough: the sheet shows the error without asking the
        // service.
        m_google.answer(GoogleAuthResult{QString(), QStringLiteral("access")});
        QVERIFY(signIn->model().isShowLoginError());
        QVERIFY(f.fake.requestsTo(oneTapPath).isEmpty());
    }

    void deletedAccountFromTheService()
    {
        // Here Google succeeds and the service refuses, so the error arrives later and has to be
        // polled for.
        f.fake.addScenario({{"path", oneTapPath}, {"code", 1008}, {"msg", "deleted"}});
        auto signIn = view();
        signIn->model().googleButtonAction();
        m_google.answer(GoogleAuthResult{QStringLiteral("id-token"), QStringLiteral("access")});
        QTRY_VERIFY(signIn->model().isShowLoginError());
        QCOMPARE(signIn->model().loginError(), "Phone/email linked to deleted account. Wait to register again.");
        QVERIFY(m_stored.isEmpty());
    }

    void successStoresThenClosesTheWindowAMomentLater()
    {
        auto signIn = view();
        // Typed to see whether a success clears the sheet.
        signIn->model().setPhoneText(QStringLiteral("555 0100"));
        signIn->model().googleButtonAction();
        m_google.answer(GoogleAuthResult{QStringLiteral("id-token"), QStringLiteral("access")});
        QTRY_COMPARE(m_stored, QList<QString>{"oauth2"});
        // The record is handed over first, while the overlay is still up.
        QVERIFY(signIn->model().isLoading());
        // No close at 299 ms, one at 300.
        f.scheduler.advance(299);
        QCOMPARE(m_closes, 0);
        f.scheduler.advance(1);
        QCOMPARE(m_closes, 1);
        QVERIFY(!signIn->model().isLoading());
        QVERIFY(!signIn->model().isShowLoginError());
        QCOMPARE(signIn->model().phoneText(), "555 0100"); // not reset
    }

    void webSignInOutcomes()
    {
        // Declared before the sheet, so it outlives the link that captures it by reference.
        QList<std::function<void(bool)>> callbacks;
        SignInSheetModel::Links links = f.links();
        links.closeWindow = [this] {
            ++m_closes;
            return true;
        };
        links.openWebSignIn = [&callbacks](std::function<void(bool)> callback) { callbacks.append(callback); };
        KSSignInView signIn(ImportLoginInfo(), links, f.scheduler);
        // The Apple button goes through the web route, but the event names the method "apple".
        signIn.model().appleButtonAction();
        QVERIFY(signIn.model().isLoading());
        QCOMPARE(f.eventsNamed("Sign_in_method").value(0).value("method").toString(), "apple");
        // True means the page was closed without a sign-in: loading ends and the window stays.
        callbacks.value(0)(true); // closed by the user
        QVERIFY(!signIn.model().isLoading());
        QCOMPARE(m_closes, 0);
        signIn.model().appleButtonAction();
        // False means signed in: the close request comes straight away, without the delay of the
        // Google route.
        callbacks.value(1)(false); // signed in
        QVERIFY(!signIn.model().isLoading());
        QCOMPARE(m_closes, 1);
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            auto signIn = view();
            QVERIFY(QTest::qWaitForWindowExposed(signIn.get()));
            // Waits for the captcha's answer, so that the picture isn't taken while the first
            // request is still running.
            QTRY_VERIFY_WITH_TIMEOUT(!signIn->model().phoneImageKey().isEmpty(), 5000);
            QVERIFY(signIn->grab().save(dir.filePath(QStringLiteral("sign-in-methods-") + look + ".png")));
        });
    }
};

QTEST_MAIN(tst_SignInOtherMethods)
#include "tst_SignInOtherMethods.moc"
