/*
 * Drives the sign-in sheet's code step with key presses, mouse clicks and direct model calls, then
 * checks the model's state, the widgets' texts and the requests that reached the service. A
 * CodeStepView puts a sheet straight into the code step, while the two end-to-end tests pass the
 * captcha first. One SignInFixture is shared by the whole class, so init() resets it and the
 * stored login record before each test. Sheets built on f.scheduler wait for advance() to move
 * their countdown and delays; network answers and focus moves arrive through the event loop and
 * are polled for.
 */
#include "Foundation/NotificationCenter.h"
#include "Models/Login/ImageVerifyModel.h"
#include "Models/Login/SignInSheetModel.h"
#include "ScreenshotLooks.h"
#include "Service/SignInContext.h"
#include "SignInFixture.h"
#include "Views/Login/CaptchaPictureView.h"
#include "Views/Login/ImageVerifyView.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Views/Login/KSSignInAccountView.h"
#include "Views/Login/KSSignInView.h"
#include "Views/Login/SignInCodeStep.h"
#include "Widgets/TextInput/MacCaptureTextField.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QClipboard>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// In order: the captcha picture, the request for a new code, and the check of a typed code.
const QString imagePath = QStringLiteral("/v1/user/phone/image_captcha");
const QString codePath = QStringLiteral("/v1/user/phone/login/captcha");
const QString loginPath = QStringLiteral("/v1/user/phone/login/verify");

// The fake keeps a request's body as text, so it is parsed again here. A missing request or a body
// that isn't a JSON object gives an empty object, and the comparison then fails on an empty value.
QJsonObject body(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
}

// A sign-in content in a window of its own, already in the code step for +1 5551234567.
struct CodeStepView
{
    // The view has no parent, so this struct owns it.
    explicit CodeStepView(SignInFixture &f, ImportLoginInfo request = {})
        : view(new KSSignInView(std::move(request), f.links(), f.scheduler))
    {
        view->show();
        // Key presses go to the focus widget, and a box can hold the focus only in an active
        // window.
        view->activateWindow();
        // The number has to be in before the digits: a complete code isn't submitted without one.
        model().setPhoneText(QStringLiteral("5551234567"));
        // No error means the code was sent: the sheet enters the code step and the count starts at
        // 60, without a request to codePath.
        model().handleSendCodeResult(std::nullopt);
    }
    // The QPointer is null if the view has already been destroyed, and deleting null does nothing.
    ~CodeStepView() { delete view; }
    SignInSheetModel &model() { return view->model(); }
    SignInCodeStep *step() { return view->sheet()->codeStep(); }
    // Whether box `index` holds the keyboard focus.
    bool focused(int index)
    {
        // Polls, because the move to another box runs a turn of the event loop after the key.
        return QTest::qWaitFor([&] { return step()->box(index)->field()->hasFocus(); }, 2000);
    }
    // Types into whichever widget has the focus. Wait with focused() first, or the key lands in
    // the box that had the focus before.
    void key(QChar character) { QTest::keyClicks(QApplication::focusWidget(), QString(character)); }
    QPointer<KSSignInView> view;
};
} // namespace

// The code step, the image captcha for a new code and the error card, against the fake service; the
// countdown and the 0.3 s steps on a stepped scheduler.
class tst_SignInCodeStep : public QObject
{
    Q_OBJECT
    SignInFixture f;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions.
        QVERIFY(f.started);
        // Hands a signed-in record to the shell: here it is only kept.
        AINetwork::SignInContext::shared().setSaveUserLoginInfoHandler(
            [](const AINetwork::UserLogin::ResultModel &record) {
                // Putting the record back into the context fills snapshot().userLoginInfo, which
                // tests poll to learn that a sign-in went through.
                AINetwork::SignInContext::shared().setUserLoginInfo(record);
            });
    }
    void init()
    {
        f.reset();
        // A record left by an earlier test would satisfy those polls at once. This also runs
        // before each data row.
        AINetwork::SignInContext::shared().setUserLoginInfo(std::nullopt);
    }

    // --- Boxes ---------------------------------------------------------------------------------------------

    void typingSixDigitsMovesBoxByBoxAndSubmitsOnce()
    {
        CodeStepView view(f);
        QVERIFY(QTest::qWaitForWindowActive(view.view));
        for (int index = 0; index < 6; ++index) {
            // Each digit must have moved the focus on before the next is typed; the message names
            // the box that failed.
            QVERIFY2(view.focused(index), qPrintable(QString::number(index)));
            // Adds the index to '1', so boxes 0 to 5 get 1 to 6 and the code reads "123456".
            view.key(QChar(u'1' + index));
        }
        // The sixth digit submits by itself; no button is pressed.
        QTRY_COMPARE(f.fake.requestsTo(loginPath).size(), 1);
        QCOMPARE(body(f.fake.requestsTo(loginPath).value(0)).value("code").toString(), "123456");
        QCOMPARE(body(f.fake.requestsTo(loginPath).value(0)).value("phone").toString(), "+15551234567");
        QVERIFY(view.model().isLoading());
        QTRY_VERIFY(AINetwork::SignInContext::shared().snapshot().userLoginInfo.has_value());
        // Counted again once the record is stored, so that a second submission made in the
        // meantime would show.
        QCOMPARE(f.fake.requestsTo(loginPath).size(), 1);
    }

    void pastingACodeKeepsItsFirstDigit()
    {
        CodeStepView view(f);
        QVERIFY(QTest::qWaitForWindowActive(view.view) && view.focused(0));
        QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
        // The clipboard holds six digits but a box takes one: "1" stays in box 0, the focus moves
        // to box 1, and the rest is not spread over the other boxes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(view.focused(1));
        QCOMPARE(view.model().phoneCode(0), QStringLiteral("1"));
        QCOMPARE(view.model().phoneCode(1), QString());
        // Five boxes are still empty, so nothing is submitted.
        QCOMPARE(f.fake.requestsTo(loginPath).size(), 0);
    }

    void lettersAndBackspace()
    {
        CodeStepView view(f);
        QVERIFY(QTest::qWaitForWindowActive(view.view) && view.focused(0));
        // Fills boxes 0 and 1 with 1 and 2, leaving the focus in the empty box 2 for the letter.
        view.key(u'1');
        QVERIFY(view.focused(1));
        view.key(u'2');
        QVERIFY(view.focused(2));
        view.key(u'x'); // into an empty box: back
        QVERIFY(view.focused(1));
        QCOMPARE(view.model().phoneCode(2), QString());
        view.key(u'x'); // into a filled box: the digit stays, on to the next
        QVERIFY(view.focused(2));
        QCOMPARE(view.model().phoneCode(1), QStringLiteral("2"));
        // Boxes 0 to 3 now become 1, 2, 3, 4, with the focus in box 4.
        view.key(u'3');
        QVERIFY(view.focused(3));
        view.key(u'4');
        QVERIFY(view.focused(4));

        // Goes back to a filled box: Backspace there clears the 4 and moves to box 2, whose 3 must
        // survive.
        view.step()->box(3)->field()->setFocus();
        QVERIFY(view.focused(3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QVERIFY(view.focused(2));
        QCOMPARE(view.model().phoneCode(3), QString());
        QCOMPARE(view.model().phoneCode(2), QStringLiteral("3"));

        // Box 0 has no box before it, so Backspace clears the digit and the focus stays.
        view.step()->box(0)->field()->setFocus();
        QVERIFY(view.focused(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(view.model().phoneCode(0), QString());
        QTest::qWait(0); // the move runs one turn later
        QVERIFY(view.focused(0));
    }

    void retypingTheLastBoxAfterAWrongCodeSubmitsAgain()
    {
        // Refuses a single login request; the second submission is no longer covered by this
        // scenario.
        f.fake.addScenario({{"path", loginPath}, {"times", 1}, {"code", 1602}, {"msg", "wrong"}});
        CodeStepView view(f);
        QVERIFY(QTest::qWaitForWindowActive(view.view));
        for (int index = 0; index < 6; ++index) {
            QVERIFY(view.focused(index));
            view.key(u'9');
        }
        QTRY_COMPARE(view.step()->warningLabel()->text(),
                     QStringLiteral("Please enter the correct verification code"));
        // After a wrong code the digits stay and the last box has the focus, ready for a
        // correction.
        QVERIFY(view.focused(5));
        QCOMPARE(view.model().phoneCode(0), QStringLiteral("9"));
        // With the 9 selected, the typed 8 replaces it: 999999 becomes 999998, and that change
        // alone has to submit the code again.
        view.step()->box(5)->field()->selectAll();
        view.key(u'8');
        QTRY_COMPARE(f.fake.requestsTo(loginPath).size(), 2);
        QCOMPARE(body(f.fake.requestsTo(loginPath).value(1)).value("code").toString(), "999998");
    }

    void anEmptyNumberNeverSubmits()
    {
        // A model without a view and without a number: all six digits are there, yet the check
        // neither starts loading nor sends a request.
        SignInSheetModel model(ImportLoginInfo{}, f.links(), f.scheduler);
        for (int index = 0; index < 6; ++index)
            model.setPhoneCode(index, QStringLiteral("1"));
        // Called directly, since there are no boxes here to report a change.
        model.checkCodeComplete();
        QVERIFY(!model.isLoading());
        QCOMPARE(f.fake.requestsTo(loginPath).size(), 0);
    }

    void theSubtitleKeepsTypedSpaces()
    {
        SignInSheetModel model(ImportLoginInfo{}, f.links(), f.scheduler);
        model.setPhoneText(QStringLiteral(" 5551234567"));
        // The display joins "+1", a space and the text as typed, so the leading space makes two.
        // The number for the service drops both.
        QCOMPARE(model.codeSentToNumber(), QStringLiteral("+1  5551234567"));
        QCOMPARE(model.fullPhoneNumber().value_or(QString()), QStringLiteral("+15551234567"));
    }

    // --- Countdown
    // -------------------------------------------------------------------------------------------

    void countdown()
    {
        CodeStepView view(f);
        SignInSheetModel &model = view.model();
        QCOMPARE(view.step()->resendButton()->text(), QStringLiteral("Resend code after 60s"));
        QVERIFY(view.step()->backButton()->isHidden());
        // 60 - 59 leaves 1, so the count is still running and the click below must not open the
        // captcha panel.
        f.scheduler.advance(59 * 1000);
        QCOMPARE(view.step()->resendButton()->text(), QStringLiteral("Resend code after 1s"));
        QTest::mouseClick(view.step()->resendButton(), Qt::LeftButton);
        QVERIFY(!model.showVerifyView());
        f.scheduler.advance(1000);
        // At 0 the seconds leave the button's text and the way back to the account step appears.
        QCOMPARE(view.step()->resendButton()->text(), QStringLiteral("Resend code"));
        QVERIFY(!view.step()->backButton()->isHidden());

        // Back at 0, then a new code: 60 again, the digits kept.
        model.setPhoneCode(0, QStringLiteral("7"));
        QTest::mouseClick(view.step()->backButton(), Qt::LeftButton);
        QVERIFY(!model.isInputPhoneCode());
        model.handleSendCodeResult(std::nullopt);
        QCOMPARE(model.countDown(), 60);
        QCOMPARE(model.phoneCode(0), QStringLiteral("7"));

        // The count pauses while the account step shows.
        f.scheduler.advance(10 * 1000);
        QCOMPARE(model.countDown(), 50);
        // With 50 seconds left the back button is hidden, so the model is called directly.
        model.backToAccountStep();
        f.scheduler.advance(10 * 1000);
        QCOMPARE(model.countDown(), 50);
    }

    // --- Results
    // ---------------------------------------------------------------------------------------------

    void signInResults_data()
    {
        // The code is the service's error code, the warning belongs to the code step and the popup
        // is the error card's message. Each row fills one of the two texts and leaves the other
        // empty.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("popup");
        QTest::newRow("wrong code") << 1602 << "Please enter the correct verification code"
                                    << "";
        QTest::newRow("deleted account") << 1008 << ""
                                         << "Phone/email linked to deleted account. Wait to register again.";
        // A code without a text of its own gets the general message.
        QTest::newRow("other") << 0 << ""
                               << "Login failed, please try again.";
    }
    void signInResults()
    {
        QFETCH(int, code);
        QFETCH(QString, warning);
        QFETCH(QString, popup);
        CodeStepView view(f);
        SignInSheetModel &model = view.model();
        // A result normally arrives while the sheet is loading; set by hand here, so that the
        // delayed end of loading can be seen.
        model.setLoading(true);
        model.handlePhoneSignInResult(ServiceError{QStringLiteral("why"), code});
        QCOMPARE(model.warningText(), warning);
        QCOMPARE(view.view->errorView()->isVisible(), !popup.isEmpty());
        if (!popup.isEmpty())
            QCOMPARE(view.view->errorView()->messageLabel()->text(), popup);
        // A wrong code is the one case that puts the last box back into editing.
        QCOMPARE(model.phoneCodeEdit(5), code == 1602);
        QVERIFY(model.isLoading());
        // Loading ends 300 ms after the result: still on at 299, off one millisecond later.
        f.scheduler.advance(299);
        QVERIFY(model.isLoading());
        f.scheduler.advance(1);
        QVERIFY(!model.isLoading());
        // The event carries the service's own message, not the text shown to the user. Comparing
        // the whole list also proves that it is sent once.
        const QVariantMap event{{"type", "phone"}, {"error", "why"}};
        QCOMPARE(f.eventsNamed(QStringLiteral("Sign_in_error")), QList<QVariantMap>{event});

        // The card's close hides it and keeps the text.
        if (!popup.isEmpty()) {
            QTest::mouseClick(view.view->errorView()->closeButton(), Qt::LeftButton);
            QVERIFY(!view.view->errorView()->isVisible());
            QCOMPARE(model.loginError(), popup);
            // Esc closes it as well.
            model.handlePhoneSignInResult(ServiceError{QStringLiteral("why"), code});
            // The message is the same as before the close, so showing the card must not depend on
            // the text changing.
            QVERIFY(view.view->errorView()->isVisible());
            QTest::keyClick(view.view, Qt::Key_Escape);
            QVERIFY(!view.view->errorView()->isVisible());
        }
    }

    // --- End to end --------------------------------------------------------------------------------------

    void aSignInStoresTheRecordAndClosesTheWindow()
    {
        // Opens the window without the fixture's links or scheduler, so advance() has no part here
        // and the waits below run in real time.
        KSSignInView::showWindow(nullptr, std::nullopt);
        QPointer<QWidget> window = KSSignInView::existingWindow();
        SignInSheetModel &model = window->findChild<KSSignInView *>()->model();
        // The captcha's key is sent together with the answer, so it must have arrived before
        // sendCodeAction().
        QTRY_VERIFY_WITH_TIMEOUT(!model.phoneImageKey().isEmpty(), 5000);
        model.setPhoneText(QStringLiteral("5551234567"));
        model.setImageCode(QStringLiteral("4729"));
        model.sendCodeAction();
        QTRY_VERIFY_WITH_TIMEOUT(model.isInputPhoneCode(), 5000);
        // One box at a time, as typing goes.
        for (int index = 0; index < 6; ++index) {
            model.codeBoxChanged(index, QString::number(index));
            // Lets the deferred focus move run before the next digit is reported.
            QCoreApplication::processEvents();
        }
        // The QPointer turns null when the window is destroyed, not merely hidden.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);
        // The record is stored before the window closes, so the optional holds a value by now.
        QCOMPARE(AINetwork::SignInContext::shared().snapshot().userLoginInfo->phone,
                 QStringLiteral("+15551234567"));
    }

    void inAnotherWindowsSheetItPostsAndStartsAfresh()
    {
        QStringList posted;
        // Declared after the list it writes to, so it is destroyed first and takes the connection
        // with it before the list goes.
        QObject receiver;
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, &receiver,
                [&posted](const QString &name) { posted.append(name); });
        ImportLoginInfo request;
        request.isSheeting = true;
        SignInSheetModel::Links links = f.links();
        // Reports that no window was closed. The sheet then posts the notification and resets
        // itself, as the end of this test checks.
        links.closeWindow = [] { return false; };
        QWidget host;
        // Owned by the host, which deletes it when the test returns.
        auto *view = new KSSignInView(request, links, f.scheduler, &host);
        host.show();
        SignInSheetModel &model = view->model();
        QTRY_VERIFY_WITH_TIMEOUT(!model.phoneImageKey().isEmpty(), 5000);
        model.setPhoneText(QStringLiteral("5551234567"));
        model.setImageCode(QStringLiteral("4729"));
        model.sendCodeAction();
        QTRY_VERIFY_WITH_TIMEOUT(model.isInputPhoneCode(), 5000);
        for (int index = 0; index < 6; ++index) {
            model.codeBoxChanged(index, QStringLiteral("5"));
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(AINetwork::SignInContext::shared().snapshot().userLoginInfo.has_value(),
                                 5000);
        // The record is already stored, but the sheet stays in its loading state until the
        // scheduler moves.
        QTRY_VERIFY(model.isLoading());
        // The same 300 ms delay as after an error; the notification and the reset happen in this
        // step.
        f.scheduler.advance(300);
        QVERIFY(posted.contains(QStringLiteral("CloseLoginNotificationName")));
        QVERIFY(!model.isInputPhoneCode());
        for (int index = 0; index < 6; ++index)
            QCOMPARE(model.phoneCode(index), QString());
        // One captcha from opening the sheet and a second one from the reset.
        QTRY_COMPARE_WITH_TIMEOUT(f.fake.requestsTo(imagePath).size(), 2, 5000);
    }

    void aResendSendsThePanelsAnswerAndKey()
    {
        CodeStepView view(f);
        SignInSheetModel &model = view.model();
        QTRY_VERIFY_WITH_TIMEOUT(!model.loadingImageCode(), 5000); // the sheet's own first captcha
        // Takes the count from 60 to 0; before that a click on the button does nothing.
        f.scheduler.advance(60 * 1000);
        QTest::mouseClick(view.step()->resendButton(), Qt::LeftButton);
        ImageVerifyView *panel = view.view->verifyView();
        // A resend asks for a new captcha first; no code is requested until the panel's answer is
        // in.
        QVERIFY(panel && panel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->model().imageCodeKey().isEmpty(), 5000);
        // Read before the click, to compare with the request. The sheet fetched a captcha of its
        // own, and that key must not be the one sent.
        const QString key = panel->model().imageCodeKey();
        panel->answerField()->field()->setFocus();
        QTest::keyClicks(panel->answerField()->field(), QStringLiteral("4729"));
        QTest::mouseClick(panel->verifyButton(), Qt::LeftButton);
        // The panel closes on the click, without waiting for the service.
        QVERIFY(!model.showVerifyView());
        QTRY_COMPARE_WITH_TIMEOUT(f.fake.requestsTo(codePath).size(), 1, 5000);
        QCOMPARE(body(f.fake.requestsTo(codePath).value(0)),
                 (QJsonObject{{"key", key}, {"captcha", "4729"}, {"phone", "+15551234567"}}));
        // The count stands at 0 until the service accepts the request, so 60 shows that the answer
        // has come.
        QTRY_COMPARE_WITH_TIMEOUT(model.countDown(), 60, 5000);
        QVERIFY(model.isInputPhoneCode());
    }

    // --- Captcha panel -------------------------------------------------------------------------------------

    void verifyWithAnEmptyFieldStillHandsOver()
    {
        // The panel by itself, with the test in the place of the sheet that would take its
        // signals.
        ImageVerifyView panel;
        QTRY_VERIFY_WITH_TIMEOUT(!panel.model().imageCodeKey().isEmpty(), 5000);
        QList<QStringList> handed;
        int closed = 0;
        connect(&panel.model(), &ImageVerifyModel::verified, this,
                [&handed](const QString &answer, const QString &key) {
                    handed.append({answer, key});
                });
        connect(&panel.model(), &ImageVerifyModel::closeRequested, this, [&closed] { ++closed; });
        // Closing asks to close and hands nothing over.
        QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
        QVERIFY(handed.isEmpty());
        QCOMPARE(closed, 1);
        // Verify does both: it hands over the empty answer with the current key, and the close
        // count goes from 1 to 2.
        QTest::mouseClick(panel.verifyButton(), Qt::LeftButton);
        QCOMPARE(handed, (QList<QStringList>{{QString(), panel.model().imageCodeKey()}}));
        QCOMPARE(closed, 2);
    }

    void panelRefreshKeepsThePictureAndAFailedFirstFetchSaysOops()
    {
        ImageVerifyView panel;
        QTRY_VERIFY_WITH_TIMEOUT(panel.picture()->hasPicture(), 5000);
        // Added after the first picture is in, so that one still loads. The delay leaves time to
        // look at the panel during the fetch. Without a "times" entry the scenario also meets the
        // second panel below.
        f.fake.addScenario({{"path", imagePath}, {"delay_ms", 200}, {"status", 500}, {"body", ""}});
        QTest::mouseClick(panel.refreshButton(), Qt::LeftButton);
        QVERIFY(panel.picture()->hasPicture()); // while the new one is fetched
        QTRY_COMPARE_WITH_TIMEOUT(panel.errorLabel()->text(),
                                  QStringLiteral("Retrieve image failed, please try again."), 5000);
        // A failed refresh reports the error but doesn't take the old picture away.
        QVERIFY(panel.picture()->hasPicture());

        // This panel has no earlier picture to keep, so its failure shows the Oops state instead.
        ImageVerifyView first;
        // Either the fetch is still running and the picture says so, or it is already over.
        QVERIFY(first.picture()->showsLoading() || !first.model().loadingImageCode());
        QTRY_COMPARE_WITH_TIMEOUT(first.errorLabel()->text(),
                                  QStringLiteral("Retrieve image failed, please try again."), 5000);
        QVERIFY(first.picture()->showsOops());
    }

    void screenshots()
    {
        // A failed QVERIFY in here returns from the lambda, not from the test function.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            CodeStepView view(f);
            QVERIFY(QTest::qWaitForWindowExposed(view.view));
            view.model().setPhoneCode(0, QStringLiteral("4"));
            view.model().setPhoneCode(1, QStringLiteral("7"));
            view.model().handleSendCodeResult(ServiceError{QStringLiteral("x"), 1603});
            QVERIFY(view.view->grab().save(
                dir.filePath(QStringLiteral("sign-in-code-") + look + QStringLiteral(".png"))));
            // Lets the count run out before the resend is asked for.
            f.scheduler.advance(60 * 1000);
            view.model().resendCode();
            QTRY_VERIFY_WITH_TIMEOUT(view.view->verifyView()->picture()->hasPicture(), 5000);
            QVERIFY(view.view->grab().save(
                dir.filePath(QStringLiteral("sign-in-captcha-") + look + QStringLiteral(".png"))));
            // Takes the captcha panel away, so that it isn't in the error card's picture.
            view.model().closeVerifyView();
            view.model().handlePhoneSignInResult(ServiceError{QStringLiteral("x"), 1008});
            QVERIFY(view.view->grab().save(
                dir.filePath(QStringLiteral("sign-in-error-") + look + QStringLiteral(".png"))));
        });
    }
};

// The Q_OBJECT class is defined in a .cpp, so moc's output has to be included after it; without
// that its meta-object is missing at link time.
QTEST_MAIN(tst_SignInCodeStep)
#include "tst_SignInCodeStep.moc"
