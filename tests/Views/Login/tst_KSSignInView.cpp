/*
 * Tests the sign-in window, its account step and the model behind them against the fake service.
 * Window tests go through KSSignInView::showWindow(), widget tests use a ShownView, and rules that
 * need no widget run on a bare SignInSheetModel. A typical test waits for the first captcha,
 * queues a scenario for the next reply, acts through the widgets, waits for the outcome and then
 * compares labels, model state, received requests and analytics events. All tests share one
 * fixture, which is reset before each of them.
 */
#include "Foundation/NotificationCenter.h"
#include "Models/Login/SignInSheetModel.h"
#include "ScreenshotLooks.h"
#include "SignInFixture.h"
#include "Views/Login/CaptchaPictureView.h"
#include "Views/Login/KSSignInAccountView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Login/SignInAccountStep.h"
#include "Views/Login/SignInCodeStep.h"
#include "Views/Login/SignInLoadingOverlay.h"
#include "Widgets/TextInput/MacCaptureTextField.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// Used both to attach scenarios to a request and to count the requests received, so they have to
// equal the paths the program really asks for. With a wrong path, the checks for zero requests
// would pass without testing anything.
const QString imagePath = QStringLiteral("/v1/user/phone/image_captcha");
const QString codePath = QStringLiteral("/v1/user/phone/login/captcha");

// A 1 x 1 PNG.
const QByteArray tinyPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");

// Typing into a sign-in field as a user does.
void type(TextFieldWrapper *field, const QString &text)
{
    // QTest sends keys straight to the given widget, focused or not. The focus is set so that the
    // field really begins editing and can later end it when another field takes the focus.
    field->field()->setFocus();
    QTest::keyClicks(field->field(), text);
}

// A sign-in content in a window of its own, shown, with its first captcha in.
struct ShownView
{
    // The view works with the fixture's links and scheduler, so the fixture must outlive it.
    // Without a request it is a plain content: no sheet and the default heading.
    explicit ShownView(SignInFixture &f, ImportLoginInfo request = {})
        : view(new KSSignInView(std::move(request), f.links(), f.scheduler))
    {
        view->show();
    }
    // `view` is a QPointer, so if the view has already been destroyed this deletes null, which
    // does nothing.
    ~ShownView() { delete view; }
    SignInSheetModel &model() { return view->model(); }
    SignInAccountStep *step() { return view->sheet()->accountStep(); }
    // Both conditions are needed: "not loading" is also true after a failed load, and a key alone
    // could belong to an earlier picture while a new one is on its way. A timeout only returns
    // false, so callers wrap the call in QVERIFY.
    bool captchaIn()
    {
        return QTest::qWaitFor(
            [this] { return !model().loadingImageCode() && !model().phoneImageKey().isEmpty(); }, 5000);
    }
    QPointer<KSSignInView> view;
};
} // namespace

// The sign-in window and its account step against the fake service.
class tst_KSSignInView : public QObject
{
    Q_OBJECT
    SignInFixture f;

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.started); }
    void init() { f.reset(); }

    // --- Window ------------------------------------------------------------------------------------------

    void twoOpeningsGiveOneWindowAndAReopenedOneIsFresh()
    {
        KSSignInView::showWindow(nullptr, std::nullopt);
        // The second request carries its own title. Since the window is already open, that title
        // must not show up: the heading checked below is still the default one.
        KSSignInView::showWindow(nullptr, ImportLoginInfo{false, QStringLiteral("dropped")});
        int windows = 0;
        // Adds 1 for each visible window of that name, so a second window would make the sum 2.
        for (QWidget *window : QApplication::topLevelWidgets())
            windows += window->objectName() == QLatin1String("KSSignInView") && window->isVisible();
        QCOMPARE(windows, 1);
        QPointer<QWidget> window = KSSignInView::existingWindow();
        QVERIFY(window);
        QCOMPARE(window->size(), QSize(800, 540));
        QCOMPARE(window->windowTitle(), QStringLiteral("Sign in"));
        auto *content = window->findChild<KSSignInView *>();
        QCOMPARE(content->model().headingTitle(), QStringLiteral("Sign in"));
        QVERIFY(!content->sheetCloseButton());
        // Leaves a trace in this content, so that the empty number after reopening proves a new
        // model and not the old window shown again.
        content->model().setPhoneText(QStringLiteral("555"));

        window->close();
        // Waits because the window may be destroyed only once the event loop runs again.
        QTRY_VERIFY(!window);
        QVERIFY(!KSSignInView::existingWindow());
        KSSignInView::showWindow(nullptr, std::nullopt);
        QVERIFY(KSSignInView::existingWindow());
        QCOMPARE(KSSignInView::existingWindow()->findChild<KSSignInView *>()->model().phoneText(), QString());
    }

    void existingWindowMatchesTheWholeIdentifier()
    {
        QWidget other;
        // One letter longer than the real identifier, so a comparison by prefix would take this
        // window for the sign-in window.
        other.setObjectName(QStringLiteral("KSSignInViewX"));
        other.show();
        QVERIFY(!KSSignInView::existingWindow());
    }

    void closeButtonOnlyInASheet()
    {
        int calls = 0;
        ImportLoginInfo request;
        request.isSheeting = true;
        request.callback = [&calls] { ++calls; };
        ShownView sheeted(f, request);
        QVERIFY(sheeted.view->sheetCloseButton());
        QTest::mouseClick(sheeted.view->sheetCloseButton(), Qt::LeftButton);
        QCOMPARE(calls, 1);

        ImportLoginInfo noCallback;
        noCallback.isSheeting = true;
        ShownView silent(f, noCallback);
        QTest::mouseClick(silent.view->sheetCloseButton(), Qt::LeftButton); // nothing to run, nothing breaks
    }

    void loadingOverlayGoesWithAClickAndALateReplyChangesNothing()
    {
        // On the heap so that the test can destroy the view while its request is still waiting for
        // the reply.
        auto *shown = new ShownView(f);
        QVERIFY(shown->captchaIn());
        // The overlay is checked on the next line without waiting, so the notification has to
        // reach the view within post().
        NotificationCenter::shared().post(QStringLiteral("LoginLoadingName"));
        QVERIFY(shown->view->loadingOverlay()->isVisible());
        QTest::mouseClick(shown->view->loadingOverlay(), Qt::LeftButton);
        QVERIFY(!shown->view->loadingOverlay()->isVisible());

        // A code request whose reply comes after the window is gone.
        f.fake.addScenario({{"path", codePath}, {"delay_ms", 200}, {"code", 1603}, {"msg", "late"}});
        shown->model().setPhoneText(QStringLiteral("5551234"));
        shown->model().setImageCode(QStringLiteral("4729"));
        shown->model().sendCodeAction();
        // Waits until the service has the request before the view goes. Deleted any earlier, the
        // view might never have sent it, and no late reply would be tested.
        QTRY_COMPARE(f.fake.requestsTo(codePath).size(), 1);
        delete shown;
        // A second, identical reply: once it is in, the first has been handled (or dropped) as well.
        SignInSheetModel later(ImportLoginInfo{}, f.links(), f.scheduler);
        later.setPhoneText(QStringLiteral("5551234"));
        // Called directly instead of through sendCodeAction(), which sends nothing while the
        // captcha answer is empty, as it is in this model.
        later.requestPhoneCode();
        QTRY_VERIFY_WITH_TIMEOUT(!later.isGettingPhoneCode(), 5000);
        // The one error belongs to `later`. If the reply to the destroyed view were still handled,
        // there would be two.
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_error")).size(), 1);
    }

    // --- Account step -----------------------------------------------------------------------------------

    void heading_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default") << QString() << QString() << "Sign in";
        QTest::newRow("empty title keeps the default") << QString() << "ignored"
                                                       << "Sign in";
        QTest::newRow("own title") << "Please sign in to continue"
                                   << "More"
                                   << "Please sign in to continue";
        QTest::newRow("own title without a line") << "Welcome" << QString() << "Welcome";
    }
    void heading()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, shown);
        ShownView view(f, ImportLoginInfo{true, title, description});
        QCOMPARE(view.step()->headingLabel()->text(), shown);
        // Whether the description shows depends on the title alone: with an empty title a given
        // description stays hidden, and with a title of its own the label is visible even when the
        // description is empty.
        QCOMPARE(view.step()->descriptionLabel()->isVisible(), !title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(view.step()->descriptionLabel()->text(), description);
    }

    void emptyFieldsShowOnlyThePhoneLineUntilANumberIsCommitted()
    {
        ShownView view(f);
        QVERIFY(view.captchaIn());
        // With both fields empty the phone number is checked first and ends the attempt, so the
        // captcha line stays blank.
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QCOMPARE(view.step()->phoneErrorLabel()->text(), QStringLiteral("Invalid phone number."));
        QCOMPARE(view.step()->captchaErrorLabel()->text(), QString());

        type(view.step()->phoneField(), QStringLiteral("55a5"));
        QCOMPARE(view.model().phoneText(), QStringLiteral("555")); // letters never reach the number
        view.step()->captchaField()->field()->setFocus();          // the phone field ends editing
        QTRY_COMPARE(view.step()->phoneErrorLabel()->text(), QString());

        // The number now passes, so the same press gets as far as the missing captcha answer.
        // Neither press reaches the service, as the request count at the end shows.
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QCOMPARE(view.step()->captchaErrorLabel()->text(), QStringLiteral("Code error, please try again"));
        QCOMPARE(view.step()->phoneErrorLabel()->text(), QString());
        QCOMPARE(f.fake.requestsTo(codePath).size(), 0);
    }

    // The spaces around and inside the number are dropped and a missing plus is added: "86" with "
    // 555 123 " becomes "+86555123". If either part is empty there is no full number at all.
    void fullPhoneNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("full"); // empty: none
        QTest::newRow("with plus") << "+1"
                                   << " 555 123 "
                                   << "+1555123";
        QTest::newRow("plus added") << "86"
                                    << " 555 123 "
                                    << "+86555123";
        QTest::newRow("no code") << ""
                                 << "555"
                                 << "";
        QTest::newRow("no number") << "+1"
                                   << ""
                                   << "";
    }
    void fullPhoneNumber()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(QString, full);
        // A missing result becomes a null QString, which compares equal to the empty text in the
        // `full` column.
        QCOMPARE(SignInSheetModel::fullPhoneNumber(code, number).value_or(QString()), full);
    }

    void withoutANumberNothingIsSentOrLogged()
    {
        SignInSheetModel model(ImportLoginInfo{}, f.links(), f.scheduler);
        model.setImageCode(QStringLiteral("4729"));
        // Goes past the checks of sendCodeAction(), so this covers the request's own guard:
        // without a number it must return before it marks itself busy, logs an event or sends
        // anything.
        model.requestPhoneCode();
        QVERIFY(!model.isGettingPhoneCode());
        QVERIFY(f.events.isEmpty());
        QCOMPARE(f.fake.requestsTo(codePath).size(), 0);
    }

    // Decoding is strict about the text but accepts the data prefix, even twice. A line break or a
    // foreign character inside otherwise good base64 spoils the picture. "no image" is valid
    // base64 whose bytes are no picture, so there it is the view that has to refuse them.
    void captchaPicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        const QString plain = QString::fromLatin1(tinyPng.toBase64());
        QTest::newRow("plain") << plain << true;
        QTest::newRow("prefixed") << QStringLiteral("data:image/png;base64,") + plain << true;
        QTest::newRow("prefix twice")
            << QStringLiteral("data:image/png;base64,data:image/png;base64,") + plain << true;
        QTest::newRow("line break") << plain.left(8) + QLatin1Char('\n') + plain.mid(8) << false;
        QTest::newRow("foreign character") << plain + QStringLiteral("é") << false;
        QTest::newRow("no image") << QString::fromLatin1(QByteArray("just text").toBase64()) << false;
        QTest::newRow("empty") << QString() << false;
    }
    void captchaPicture()
    {
        QFETCH(QString, text);
        QFETCH(bool, picture);
        CaptchaPictureView view(QSize(115, 36));
        view.setBytes(SignInSheetModel::decodeCaptcha(text));
        QCOMPARE(view.hasPicture(), picture);
        // The view shows exactly one of the two, the picture or its substitute; no text at all
        // counts as a failure too.
        QCOMPARE(view.showsOops(), !picture);
        if (picture)
            QCOMPARE(SignInSheetModel::decodeCaptcha(text), tinyPng);
    }

    void refreshEmptiesTheAnswerAndAFailureKeepsThePicture()
    {
        ShownView view(f);
        QVERIFY(view.captchaIn());
        QVERIFY(view.step()->captchaPicture()->hasPicture());
        const QString picture = view.model().phoneImageCodePath();
        type(view.step()->captchaField(), QStringLiteral("47"));
        QCOMPARE(view.model().imageCode(), QStringLiteral("47"));

        // Queued only after the first captcha is in; any earlier, and the view's own first load
        // could meet this failure instead of the refresh.
        f.fake.addScenario({{"path", imagePath}, {"status", 500}, {"body", ""}});
        QTest::mouseClick(view.step()->refreshButton(), Qt::LeftButton);
        // Checked without waiting: the typed answer goes as soon as refresh is pressed, not when
        // the reply arrives. The picture, in contrast, stays until a new one replaces it, so a
        // failed refresh leaves the old one in place.
        QCOMPARE(view.model().imageCode(), QString());
        QCOMPARE(view.step()->captchaField()->text(), QString());
        QTRY_COMPARE(view.step()->captchaErrorLabel()->text(),
                     QStringLiteral("Retrieve image failed, please try again."));
        QCOMPARE(view.model().phoneImageCodePath(), picture);
        QVERIFY(view.step()->captchaPicture()->hasPicture());
        // The first load of the view falls into the same event list, so a count of 1 also shows
        // that only the button's press is logged as a refresh.
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_refresh_code")).size(), 1);
        QCOMPARE(
            f.eventsNamed(QStringLiteral("Sign_in_error")).value(0).value(QStringLiteral("type")).toString(),
            QStringLiteral("image"));
    }

    void aSecondPressDuringARequestSendsNothing()
    {
        ShownView view(f);
        QVERIFY(view.captchaIn());
        // The delay keeps the first request under way long enough for the second press to fall
        // into it.
        f.fake.addScenario({{"path", codePath}, {"delay_ms", 300}, {"code", 0}, {"msg", "ok"}});
        type(view.step()->phoneField(), QStringLiteral("5551234567"));
        type(view.step()->captchaField(), QStringLiteral("4729"));
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QCOMPARE(view.step()->sendCodeButton()->text(), QStringLiteral("In progress"));
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.model().isInputPhoneCode(), 5000);
        // Counted after the code step has opened, when the first request is finished. The method
        // event must also appear once, so the ignored press isn't logged either.
        QCOMPARE(f.fake.requestsTo(codePath).size(), 1);
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_method")).size(), 1);
    }

    void aCodeRequestOpensTheCodeStep()
    {
        ShownView view(f);
        QVERIFY(view.captchaIn());
        type(view.step()->phoneField(), QStringLiteral("5551234567"));
        type(view.step()->captchaField(), QStringLiteral("4729"));
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.model().isInputPhoneCode(), 5000);
        const QJsonObject body =
            QJsonDocument::fromJson(f.fake.requestsTo(codePath).value(0).value("body").toString().toUtf8())
                .object();
        // The request carries the country code and the number joined without a space, while the
        // subtitle checked below puts one between them. The +1 is the default, as the fixture's
        // region is unset after a reset.
        QCOMPARE(body.value("phone").toString(), QStringLiteral("+15551234567"));
        // A successful request empties the captcha's answer, key and picture together, so nothing
        // of the used captcha is left in the model.
        QCOMPARE(view.model().imageCode(), QString());
        QCOMPARE(view.model().phoneImageKey(), QString());
        QCOMPARE(view.model().phoneImageCodePath(), QString());
        QVERIFY(view.model().phoneCodeEdit(0));
        QCOMPARE(view.model().countDown(), 60);
        QVERIFY(view.view->sheet()->codeStep()->isVisible());
        QCOMPARE(view.view->sheet()->codeStep()->subtitleLabel()->text(),
                 QStringLiteral("Please enter the code sent to +1 5551234567"));
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_country_code")).value(0).value("code").toString(),
                 "+1");
    }

    void wrongCaptchaAnswerFromTheService()
    {
        ShownView view(f);
        QVERIFY(view.captchaIn());
        type(view.step()->phoneField(), QStringLiteral("5551234567"));
        // No scenario is set here: the fake itself turns this answer down, while it accepts 4729
        // in the test above. The line shown is the same as for an empty answer.
        type(view.step()->captchaField(), QStringLiteral("0000"));
        QTest::mouseClick(view.step()->sendCodeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(view.step()->captchaErrorLabel()->text(),
                                  QStringLiteral("Code error, please try again"), 5000);
        QVERIFY(!view.model().isInputPhoneCode());
    }

    // --- Replies -------------------------------------------------------------------------------------------

    void sendCodeReplies_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("codeStep");
        QTest::addColumn<QString>("captchaLine");
        QTest::addColumn<QString>("phoneLine");
        QTest::addColumn<QString>("warning");
        const QString frequent = QStringLiteral("Verification code request is too frequent.");
        const QString wrong = QStringLiteral("Code error, please try again");
        const QString invalid = QStringLiteral("Invalid phone number.");
        const QString failed = QStringLiteral("Failed to get code. Please retry.");
        QTest::newRow("1603") << 1603 << false << frequent << ""
                              << "";
        QTest::newRow("1604") << 1604 << false << frequent << ""
                              << "";
        QTest::newRow("1601") << 1601 << false << wrong << ""
                              << "";
        QTest::newRow("1605") << 1605 << false << "" << invalid << "";
        QTest::newRow("other") << 500 << false << failed << ""
                               << "";
        QTest::newRow("resend 1603 also warns") << 1603 << true << frequent << "" << frequent;
        QTest::newRow("resend 1605 also warns") << 1605 << true << "" << invalid << invalid;
        QTest::newRow("resend other") << 0 << true << ""
                                      << "" << failed;
    }
    void sendCodeReplies()
    {
        QFETCH(int, code);
        QFETCH(bool, codeStep);
        QFETCH(QString, captchaLine);
        QFETCH(QString, phoneLine);
        QFETCH(QString, warning);
        SignInSheetModel model(ImportLoginInfo{}, f.links(), f.scheduler);
        // A result without an error moves the model to the code step, so the error that follows
        // counts as the answer to a resend.
        if (codeStep)
            model.handleSendCodeResult(std::nullopt);
        model.handleSendCodeResult(ServiceError{QStringLiteral("why"), code});
        QCOMPARE(model.imageCodeError(), captchaLine);
        QCOMPARE(model.phoneNumberError(), phoneLine);
        QCOMPARE(model.warningText(), warning);
        // An error never changes the step: the model stays where it was before the reply.
        QCOMPARE(model.isInputPhoneCode(), codeStep);
        const QVariantMap event{{QStringLiteral("type"), QStringLiteral("captcha")},
                                {QStringLiteral("error"), QStringLiteral("why")}};
        // Compares the whole list, so each failure logs exactly one event, with the service's
        // message and the same type whatever the code.
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_error")), QList<QVariantMap>{event});
    }

    void termsLinksOpenAndLog()
    {
        ShownView view(f);
        QTest::mouseClick(view.view->sheet()->termsButton(), Qt::LeftButton);
        QTest::mouseClick(view.view->sheet()->privacyButton(), Qt::LeftButton);
        // The extra parentheses keep the macro from taking the comma inside the braces as a
        // separator between its own arguments. Calling links() again is fine, as it sets the same
        // two addresses each time.
        QCOMPARE(f.opened, (QList<QUrl>{f.links().terms, f.links().privacy}));
        const QList<QVariantMap> taps = f.eventsNamed(QStringLiteral("Sign_in_link_tap"));
        QCOMPARE(taps.value(0).value("link").toString(), QStringLiteral("Terms of Service"));
        QCOMPARE(taps.value(1).value("link").toString(), QStringLiteral("Privacy Policy"));
        // The fixture's reset() clears the events but not the opened links, so this test empties
        // them itself.
        f.opened.clear();
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            KSSignInView::showWindow(nullptr, std::nullopt);
            QWidget *window = KSSignInView::existingWindow();
            auto *content = window->findChild<KSSignInView *>();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // The key arrives with the captcha, so waiting for it keeps the first shot from being
            // taken while the picture is still loading.
            QTRY_VERIFY_WITH_TIMEOUT(!content->model().phoneImageKey().isEmpty(), 5000);
            QVERIFY(window->grab().save(
                dir.filePath(QStringLiteral("sign-in-") + look + QStringLiteral(".png"))));
            content->model().sendCodeAction(); // both lines empty: the phone line shows
            content->model().setPhoneText(QStringLiteral("555 0100"));
            content->model().sendCodeAction(); // no answer: the captcha line shows
            // Hands the model a reply directly, which brings up the phone line without a request
            // to the service.
            content->model().handleSendCodeResult(ServiceError{QStringLiteral("x"), 1605});
            QVERIFY(window->grab().save(
                dir.filePath(QStringLiteral("sign-in-errors-") + look + QStringLiteral(".png"))));
            // Deletes the window at once. Otherwise the next look's showWindow() would find it
            // open and photograph the old number and errors.
            SignInFixture::closeWindows();
        });
    }
};

QTEST_MAIN(tst_KSSignInView)
#include "tst_KSSignInView.moc"
