/*
 * Tests the feedback form at two levels: the model alone, and the one form window that show()
 * opens and existingWindow() finds. Input goes into the model, which validates it, posts it to a
 * fake service and reports back through flags, signals and notices that end after a set time. The
 * e-mail address is kept in the fixture's local storage, where later forms pick it up. The window
 * belongs to no test, so cleanup() deletes it before the fixture it works with.
 */
#include "ManualScheduler.h"
#include "Models/Settings/ContactUsModel.h"
#include "ScreenshotLooks.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSContactUsView.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

class tst_ContactUs : public QObject
{
    Q_OBJECT
    FakeServiceProcess m_service;
    std::unique_ptr<SettingsFixture> m_fixture;
    // Drives the notices of the models made by model(); advancing it replaces real waiting.
    ManualScheduler m_scheduler;

    // Shares the fixture's storage, so remembered() sees what the model writes. The result must
    // not outlive the test, because cleanup() destroys that storage. Passing nullopt makes a form
    // opened without a function type.
    std::unique_ptr<ContactUsModel> model(const std::optional<QString> &funcType = QStringLiteral("about"))
    {
        return std::make_unique<ContactUsModel>(
            m_fixture->defaults.localStorage(), funcType, [] { return QStringLiteral("DEVICE-9"); },
            m_scheduler);
    }
    QList<QJsonObject> sent() { return m_service.requestsTo(QStringLiteral("/v1/app/feedback")); }
    // A missing entry reads as an empty string, so an empty result covers both "not stored" and
    // "stored empty".
    QString remembered()
    {
        return m_fixture->defaults.localStorage()
            .stringValue(QLatin1String(ContactUsModel::emailKey))
            .value_or(QString());
    }
    // Null when no window is open. The view is a child inside the window, not the window itself.
    static KSContactUsView *openForm()
    {
        QWidget *window = KSContactUsView::existingWindow();
        return window ? window->findChild<KSContactUsView *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    void init()
    {
        m_service.reset();
        m_fixture = std::make_unique<SettingsFixture>(&m_service);
    }
    void cleanup()
    {
        // A failed check leaves its test early with the window still open. show() reuses an open
        // window, so the next test would find the old draft in it. A plain delete takes effect at
        // once, which lets the loop come to its end.
        while (QWidget *window = KSContactUsView::existingWindow())
            delete window;
        m_fixture.reset();
    }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ann@example.org" << true;
        QTest::newRow("no dot after the at sign") << "a@b" << true;
        QTest::newRow("three parts, last of two") << "a@mail.example.uk" << true;
        QTest::newRow("last part of one") << "a@example.c" << false;
        // Two letters are accepted in the last part, ten are refused.
        QTest::newRow("last part of ten") << "a@example.abcdefghij" << false;
        QTest::newRow("middle part of one") << "a@mail.x.org" << false;
        QTest::newRow("64 before the at sign") << QString(64, QLatin1Char('a')) + "@b.cc" << true;
        QTest::newRow("65 before the at sign") << QString(65, QLatin1Char('a')) + "@b.cc" << false;
        // A dot may not come first, but two in a row further in are accepted by the next row.
        QTest::newRow("leading dot") << ".ann@b.cc" << false;
        QTest::newRow("two dots in a row") << "a..b@b.cc" << true;
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("jürgen@bücher.de") << true;
        QTest::newRow("blank before") << " a@b.cc" << false;
        QTest::newRow("blank after") << "a@b.cc " << false;
        // In many pattern languages "$" also matches just before a final line break, so the
        // pattern has to be tied to the very end of the text.
        QTest::newRow("final line break") << "a@b.cc\n" << false;
        QTest::newRow("no at sign") << "ann.example.org" << false;
        QTest::newRow("two at signs") << "a@b@c.cc" << false;
        QTest::newRow("empty") << "" << false;
    }
    void emailPattern()
    {
        QFETCH(QString, email);
        QTEST(ContactUsModel::isValidEmail(email), "valid");
    }

    void refusedSendsWarnAndMoveTheFocus()
    {
        auto form = model();
        QStringList focus;
        connect(form.get(), &ContactUsModel::emailFocusRequested, [&focus] { focus << "email"; });
        connect(form.get(), &ContactUsModel::textFocusRequested, [&focus] { focus << "text"; });
        // The e-mail is checked before the text, and a send stops at the first field that fails.
        form->send(); // both empty: only the e-mail warns
        QVERIFY(form->emailIsEmpty());
        QVERIFY(!form->inputIsEmpty());
        form->setEmail(QStringLiteral("not an address"));
        QVERIFY(!form->emailIsEmpty()); // a non-empty field clears its warning
        form->send();
        // Despite its name, the flag is also set for an address that is filled in but malformed.
        QVERIFY(form->emailIsEmpty());
        form->setEmail(QStringLiteral("ann@example.org"));
        form->send();
        QVERIFY(form->inputIsEmpty());
        form->send();
        // Four sends, four requests for the focus: empty address, malformed address, then twice
        // the empty text. The last one shows that a warning already on display does not hold back
        // the request.
        QCOMPARE(focus, (QStringList{"email", "email", "text", "text"}));
        QVERIFY(remembered().isEmpty()); // a refused send writes nothing
        QCOMPARE(sent().size(), 0);
    }

    void counterAndLimit()
    {
        auto form = model();
        QCOMPARE(form->counterText(), QStringLiteral("0/6000"));
        // 6005 characters go in, 6000 stay.
        form->setText(QString(ContactUsModel::maxCharacters + 5, QLatin1Char('x')));
        QCOMPARE(form->text().size(), ContactUsModel::maxCharacters);
        QCOMPARE(form->counterText(), QStringLiteral("6000/6000"));
        QVERIFY(form->counterAtLimit());
    }

    // The limit counts characters as the user sees them, and a cut never splits one.
    void limitCountsCharacters_data()
    {
        // Each sample is one visible character made of several UTF-16 units: the emoji has 2, the
        // flag 4, the family 8 and the accented letter 2. QString::size() would therefore count
        // too many.
        QTest::addColumn<QString>("character");
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F600");
        QTest::newRow("flag") << QString::fromUtf8("\U0001F1E9\U0001F1EA");
        QTest::newRow("family joined by zero-width joiners")
            << QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("letter and combining accent") << QString::fromUtf8("e\u0301");
    }
    void limitCountsCharacters()
    {
        QFETCH(QString, character);
        auto form = model();
        // With the family, this text has 10 units, yet the counter must say 3.
        form->setText(QStringLiteral("a") + character + QStringLiteral("b"));
        QCOMPARE(form->counterText(), QStringLiteral("3/6000"));

        QStringList reset;
        // The signal carries the shortened text, for an editor that still holds the longer one.
        connect(form.get(), &ContactUsModel::textReset, [&reset](const QString &text) { reset << text; });
        const QString full = character.repeated(ContactUsModel::maxCharacters);
        form->setText(full);
        QCOMPARE(form->text(), full);
        QCOMPARE(form->counterText(), QStringLiteral("6000/6000"));
        QVERIFY(form->counterAtLimit());
        // A text exactly at the limit is not cut, so nothing is reported.
        QVERIFY(reset.isEmpty());

        form->setText(full + character);
        QCOMPARE(form->text(), full);
        // One across the limit goes whole.
        const QString almost = QString(ContactUsModel::maxCharacters - 1, QLatin1Char('x'));
        // 5999 letters and two samples make 6001 characters. Cutting after 6000 units instead
        // would keep half of an emoji.
        form->setText(almost + character + character);
        QCOMPARE(form->text(), almost + character);
        // One report for each of the two texts that were too long, holding what was kept.
        QCOMPARE(reset, (QStringList{full, almost + character}));
    }

    void successClearsTheTextAndPicturesAndKeepsTheEmail()
    {
        auto form = model();
        QSignalSpy sentSpy(form.get(), &ContactUsModel::feedbackSent);
        form->setEmail(QStringLiteral("ann@example.org"));
        form->setText(QStringLiteral("It works"));
        form->setUploadedImages({QStringLiteral("img-1"), QStringLiteral("img-2")});
        QVERIFY(form->isModified());
        form->send();
        QVERIFY(form->isSending());
        // The count after the reply shows that this call added no second request.
        form->send(); // ignored while sending
        QTRY_VERIFY(!form->isSending());
        QCOMPARE(sent().size(), 1);
        // The fake service records the body as text, so it is parsed again to look at its members.
        const QJsonObject body = QJsonDocument::fromJson(sent().first()["body"].toString().toUtf8()).object();
        QCOMPARE(body["functionType"].toString(), QStringLiteral("about"));
        QCOMPARE(body["email"].toString(), QStringLiteral("ann@example.org"));
        // The service files feedback by these values: they keep the form it knows.
        QCOMPARE(body["title"].toString(), QStringLiteral("[Orbel-Mac] User feedback"));
        QCOMPARE(body["app_name"].toString(), QStringLiteral("Kestrune_Mac"));
        const QJsonObject data = body["data"].toObject();
        QCOMPARE(data["content"].toString(), QStringLiteral("It works"));
        QCOMPARE(data["deviceId"].toString(), QStringLiteral("DEVICE-9"));
        // The picture names travel as one string joined by commas, not as a JSON array.
        QCOMPARE(data["images"].toString(), QStringLiteral("img-1,img-2"));
        // toString() also yields an empty string for a missing member, so this accepts either
        // form.
        QCOMPARE(data["userType"].toString(), QString());

        QVERIFY(form->feedbackSucceeded());
        QVERIFY(form->text().isEmpty());
        QCOMPARE(form->email(), QStringLiteral("ann@example.org"));
        QVERIFY(form->uploadedImages().isEmpty());
        QCOMPARE(sentSpy.count(), 1);
        // The address is still filled in, but it does not count as unsent input by itself.
        QVERIFY(!form->isModified());
        QVERIFY(m_fixture->order.contains(QStringLiteral("settings_about_contactus")));
        QCOMPARE(remembered(), QStringLiteral("ann@example.org"));
        m_scheduler.advance(ContactUsModel::noticeMs - 1);
        QVERIFY(form->feedbackSucceeded());
        m_scheduler.advance(1);
        QVERIFY(!form->feedbackSucceeded());
    }

    // A refused picture's notice shows for its time; a second refusal starts the time again.
    void pictureRefusalShowsForItsTime()
    {
        auto form = model();
        form->refusePicture(QStringLiteral("first"));
        // If a notice lasts N ms, the second refusal comes at N - 1, just before the first would
        // end. One millisecond later, at N, the first timer is due and the notice must remain; it
        // goes at 2N - 1, a full N after the second refusal.
        m_scheduler.advance(ContactUsModel::noticeMs - 1);
        form->refusePicture(QStringLiteral("second"));
        QCOMPARE(form->pictureRefusal(), std::optional<QString>(QStringLiteral("second")));
        m_scheduler.advance(1);
        QVERIFY(form->pictureRefusal());
        m_scheduler.advance(ContactUsModel::noticeMs - 1);
        QVERIFY(!form->pictureRefusal());
        // A refused picture was not added to the form, so there is nothing to lose on closing.
        QVERIFY(!form->isModified());
    }

    void failureKeepsAllAndRemembersTheEmail_data()
    {
        QTest::addColumn<QJsonObject>("scenario");
        QTest::newRow("code 1000") << QJsonObject{
            {"path", "/v1/app/feedback"}, {"code", 1000}, {"msg", "no"}};
        QTest::newRow("error status")
            << QJsonObject{{"path", "/v1/app/feedback"}, {"status", 502}, {"body", "x"}};
    }
    void failureKeepsAllAndRemembersTheEmail()
    {
        QFETCH(QJsonObject, scenario);
        m_service.addScenario(scenario);
        // No function type this time; the request must then carry none, or an empty one.
        auto form = model(std::nullopt);
        form->setEmail(QStringLiteral("bo@example.org"));
        form->setText(QStringLiteral("Broken"));
        form->send();
        QTRY_VERIFY(form->feedbackFailed());
        QCOMPARE(form->text(), QStringLiteral("Broken"));
        QVERIFY(form->isModified());
        // The address is stored although the service refused the feedback: passing the form's own
        // checks is what counts, since a send refused by those writes nothing.
        QCOMPARE(remembered(), QStringLiteral("bo@example.org"));
        // The event is logged for feedback that got through, not for the attempt.
        QVERIFY(!m_fixture->order.contains(QStringLiteral("settings_about_contactus")));
        const QJsonObject body = QJsonDocument::fromJson(sent().first()["body"].toString().toUtf8()).object();
        QCOMPARE(body["functionType"].toString(), QString());
        m_scheduler.advance(ContactUsModel::noticeMs);
        QVERIFY(!form->feedbackFailed());
    }

    // The form window: one at a time, its input kept when asked again, the close guard.
    void windowAndCloseGuard()
    {
        // Has to be stored before show(), as the new form fills its address field from it.
        m_fixture->defaults.localStorage().setValue(QLatin1String(ContactUsModel::emailKey),
                                                    QStringLiteral("ann@example.org"));
        KSContactUsView::show(QStringLiteral("more menu"));
        KSContactUsView *form = openForm();
        QVERIFY(form);
        QCOMPARE(form->window()->windowTitle(), QStringLiteral("Contact Us"));
        QCOMPARE(form->emailEditor()->text(), QStringLiteral("ann@example.org"));
        QVERIFY(!form->model().isModified()); // a remembered e-mail alone is no unsent input

        form->textEditor()->setPlainText(QStringLiteral("draft"));
        // The second call names another origin, but the open form comes back with its first origin
        // and its draft.
        KSContactUsView::show(QStringLiteral("about"));
        QCOMPARE(openForm(), form);
        QCOMPARE(form->model().funcType(), std::optional<QString>(QStringLiteral("more menu")));
        QCOMPARE(form->textEditor()->toPlainText(), QStringLiteral("draft"));

        // Closes through the window's close button handler, which is where the guard asks its
        // question.
        auto *proxy = form->window()->findChild<CloseButtonProxy *>();
        proxy->close();
        QVERIFY(form->closePrompt()->isPresented());
        QVERIFY(KSContactUsView::existingWindow());
        form->closePrompt()
            ->content()
            ->findChild<QPushButton *>(QStringLiteral("confirm"))
            ->click(); // "Send"
        QVERIFY(!form->closePrompt()->isPresented());
        QVERIFY(KSContactUsView::existingWindow());
        QCOMPARE(sent().size(), 0);
        proxy->close();
        form->closePrompt()
            ->content()
            ->findChild<QPushButton *>(QStringLiteral("cancel"))
            ->click(); // "Discard"
        // The window may go away through the event loop after "Discard", so this waits; an
        // unmodified form, tested next, must be gone when close() returns.
        QTRY_VERIFY(!KSContactUsView::existingWindow());
    }

    void unmodifiedFormClosesAtOnce()
    {
        KSContactUsView::show(QStringLiteral("tray menu"));
        KSContactUsView *form = openForm();
        // Takes out a prefilled address too, so the form is entirely empty.
        form->emailEditor()->setText(QString());
        form->window()->findChild<CloseButtonProxy *>()->close();
        QVERIFY(!KSContactUsView::existingWindow());
    }

    // Esc is the close button: an untouched form closes at once; with a draft the question comes first,
    // and a second Esc takes the question away and keeps the draft.
    void escapeClosesAsTheCloseButton()
    {
        KSContactUsView::show(QStringLiteral("more menu"));
        KSContactUsView *form = openForm();
        QVERIFY(form);
        QWidget *window = form->window();
        // Key presses and focus need an active window.
        QVERIFY(QTest::qWaitForWindowActive(window));
        form->textEditor()->setFocus();
        form->textEditor()->setPlainText(QStringLiteral("draft"));
        // Sent to the editor, which has the focus while typing, so Esc must work from there and
        // not be swallowed.
        QTest::keyClick(form->textEditor(), Qt::Key_Escape);
        QVERIFY(form->closePrompt()->isPresented());
        QVERIFY(KSContactUsView::existingWindow());
        // The question may have taken the focus, so the key goes to whatever widget has it now, or
        // to the window if none has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        QTRY_VERIFY(!form->closePrompt()->isPresented());
        QCOMPARE(form->textEditor()->toPlainText(), QStringLiteral("draft"));

        form->textEditor()->clear();
        form->emailEditor()->clear();
        QVERIFY(!form->model().isModified());
        QTest::keyClick(form->textEditor(), Qt::Key_Escape);
        QTRY_VERIFY(!KSContactUsView::existingWindow());
    }

    void viewShowsWarningsAndCounter()
    {
        KSContactUsView::show(std::nullopt);
        KSContactUsView *form = openForm();
        // isVisible() is false for children of a window that is not shown, and the focus checks
        // need the window up.
        QVERIFY(QTest::qWaitForWindowExposed(form->window()));
        form->sendButton()->click();
        QVERIFY(form->emailWarning()->isVisible());
        QCOMPARE(form->emailWarning()->text(), QStringLiteral("An email address is required."));
        // One warning at a time: the text is empty too, but the address comes first.
        QVERIFY(!form->textWarning()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->emailEditor());
        // Typed key by key, as a user would, so the view's handling of edits runs as well.
        QTest::keyClicks(form->emailEditor(), QStringLiteral("ann"));
        form->sendButton()->click();
        QVERIFY(form->emailWarning()->isVisible());
        // The same label serves both cases; its wording depends on whether the field is empty or
        // malformed.
        QCOMPARE(form->emailWarning()->text(), QStringLiteral("Invalid email"));
        form->emailEditor()->clear();
        QTest::keyClicks(form->emailEditor(), QStringLiteral("ann@example.org"));
        // The warning goes while typing, without another send.
        QVERIFY(!form->emailWarning()->isVisible());
        form->sendButton()->click();
        QVERIFY(form->textWarning()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->textEditor());
        form->textEditor()->setPlainText(QString(ContactUsModel::maxCharacters + 1, QLatin1Char('y')));
        // The cut made by the model has to come back into the editor, which was given 6001
        // characters.
        QCOMPARE(form->textEditor()->toPlainText().size(), ContactUsModel::maxCharacters);
        QCOMPARE(form->counter()->text(), QStringLiteral("6000/6000"));
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            // The successful send at the end of a look stores the address. Without this reset the
            // next look would start with it filled in and show no e-mail warning.
            m_fixture->defaults.localStorage().setValue(QLatin1String(ContactUsModel::emailKey), QVariant());
            KSContactUsView::show(QStringLiteral("about"));
            KSContactUsView *form = openForm();
            QVERIFY(QTest::qWaitForWindowExposed(form->window()));
            form->textEditor()->setPlainText(QStringLiteral("The answer window could remember its size."));
            form->sendButton()->click(); // the e-mail warning
            QVERIFY(form->window()->grab().save(dir.filePath(QStringLiteral("contact-us-%1.png").arg(look))));
            form->emailEditor()->setText(QStringLiteral("ann@example.org"));
            // QLineEdit::setText() emits no textEdited(), unlike typing, so the model is given the
            // address directly as well.
            form->model().setEmail(QStringLiteral("ann@example.org"));
            form->sendButton()->click();
            // The reply must be in before the second picture, which shows the sent notice.
            QTRY_VERIFY(form->model().feedbackSucceeded());
            QVERIFY(form->window()->grab().save(
                dir.filePath(QStringLiteral("contact-us-sent-%1.png").arg(look))));
            // show() would otherwise return this window in the next look, with its sent notice and
            // old contents.
            delete form->window();
        });
        // Undoes the last look for whatever runs afterwards in this process.
        AppPalette::apply(*qApp, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_ContactUs)
#include "tst_ContactUs.moc"
