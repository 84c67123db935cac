/*
 * Runs the prompt form, the command manager, the error card and the chat input's sheets, with
 * their records in a real store. A test acts on a widget or its view model, the request goes to
 * one fake service process shared by the whole class, and the outcome is read from the view, the
 * record and the count of requests received. Answers come back through the event loop, so checks
 * that depend on one wait with the QTRY macros. Each test builds its own store and models, and the
 * client and the fake are reset before it.
 */
#include "../../Core/Prompts/PromptSyncFixture.h"
#include "../../Service/ServiceTestSupport.h"
#include "ScreenshotLooks.h"

#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Models/Chat/ChatInputCommandSheets.h"
#include "Models/Prompts/KSComandManagerViewModel.h"
#include "Models/Prompts/KSCommandAddAndEditViewModel.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Views/Chat/Input/InputCommandSheets.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Views/Prompts/KSComandManagerView.h"
#include "Views/Prompts/KSCommandAddAndEditView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/TextInput/AICustomTextField.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

// The prompt form, the quick-command manager and the error card, on a real store against the fake service.
class tst_PromptSheets : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // Cast to int because QCOMPARE needs both sides to have the same type and the expected counts
    // are int literals.
    int sent(const QString &path) { return int(m_fake.requestsTo(path).size()); }

private Q_SLOTS:
    // A failure here keeps the test functions from running, so none of them has to check that the
    // fake is up.
    void initTestCase()
    {
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // Runs before each test function and before each data row, so a scenario left unused by one
    // cannot answer a request of the next.
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    // The limit is 200 characters: 250 pasted are cut to 200 and leave 0, which turns the counter
    // to the error colour, while 199 leave 1 and keep the normal one.
    void limits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("colour");
        QTest::newRow("250 pasted") << QString(250, 'a') << 0 << "mac-input-error";
        QTest::newRow("199") << QString(199, 'a') << 1 << "mac-text-placeholder";
        // Three characters as a reader sees them: the two emoji joined by U+200D, the e with its
        // combining accent, and the CJK one, so 200 - 3 = 197. Counting UTF-16 units would give 8
        // and leave 192.
        QTest::newRow("emoji, accent, CJK")
            << QStringLiteral("\U0001F469\u200D\U0001F4BBe\u0301\u4E2D") << 197 << "mac-text-placeholder";
    }
    void limits()
    {
        QFETCH(QString, typed);
        QFETCH(int, left);
        QFETCH(QString, colour);
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        KSCommandAddAndEditView form(nullptr, nullptr, model);
        // Set through the field, not the model, so the test covers the way from the widget to the
        // model and back to the counter.
        form.nameField()->setText(typed);
        QCOMPARE(form.model()->nameLeft(), left);
        QCOMPARE(KSCommandAddAndEditViewModel::counterColor(left), colour);
        QCOMPARE(form.nameCounter()->text(), KSCommandAddAndEditViewModel::counterText(left));
        if (typed.size() == 250)
            QCOMPARE(form.nameField()->text(), QString(200, 'a')); // the field shows the cut text
    }

    // Creating and editing follow different rules: a new prompt needs its texts filled in, an
    // existing one needs a difference from its record.
    void canCommit()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        KSCommandAddAndEditViewModel create(nullptr, nullptr, model);
        QVERIFY(!create.canCommit());
        // Spaces are not trimmed away: a name of three blanks counts as filled in.
        create.setName(QStringLiteral("   "));
        create.setPrompt(QStringLiteral("x"));
        QVERIFY(create.canCommit());

        AIPrompt *mine = f.prompt("12", "custom_1", 1, QStringLiteral("text"));
        KSCommandAddAndEditViewModel edit(mine, nullptr, model);
        QVERIFY(!edit.canCommit());
        edit.setName(mine->name() + QLatin1Char('x'));
        QVERIFY(edit.canCommit());
        // Typing the old name back removes the difference, so the form compares with the record
        // and does not just remember that something was typed.
        edit.setName(mine->name());
        QVERIFY(!edit.canCommit());
        // An empty name differs from the record's, and that is enough to commit an edit, although
        // a new form with nothing in it is refused.
        edit.setName(QString());
        QVERIFY(edit.canCommit());
    }

    // The blocks run in order on one store and build on each other: the prompt created in the
    // second is edited in the third, and the last one counts what all of them left.
    void formAgainstTheService()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        auto *partner = f.store.view()->insert<AIDataChatPeople>();
        f.user->addContactsObject(partner);
        // Saved before any form opens, so that the hasChanges check after Cancel can only see what
        // the form itself left behind.
        f.store.view()->saveData();

        // Cancel leaves nothing.
        {
            KSCommandAddAndEditView form(nullptr, partner, model);
            form.model()->setName(QStringLiteral("Mine"));
            // The spy records only signals emitted after it is built, so it has to come before the
            // click.
            QSignalSpy closed(&form, &KSCommandAddAndEditView::closeRequested);
            form.cancelButton()->click();
            QCOMPARE(closed.size(), 1);
            QVERIFY(f.user->prompts().isEmpty());
            QVERIFY(!f.store.view()->hasChanges());
        }
        // Create: a double click sends one request; the partner then holds the new prompt.
        {
            KSCommandAddAndEditView form(nullptr, partner, model);
            form.model()->setName(QStringLiteral("Mine"));
            form.model()->setPrompt(QStringLiteral("Do it"));
            QSignalSpy closed(&form, &KSCommandAddAndEditView::closeRequested);
            form.commitButton()->click();
            // The second click goes straight to the model, since click() does nothing on a
            // disabled button; it is the model that has to refuse a commit while one is running.
            form.model()->commit();
            QVERIFY(!form.commitButton()->isEnabled());
            QTRY_COMPARE(closed.size(), 1);
            // Counted after the form has closed, when the first request has been answered and a
            // second one would have been sent already.
            QCOMPARE(sent("/v1/prompt/create"), 1);
            QVERIFY(partner->aiprompt());
            QCOMPARE(partner->aiprompt()->name(), QStringLiteral("Mine"));
        }
        AIPrompt *mine = partner->aiprompt();
        // A failed save keeps the texts in the form and the record unchanged.
        {
            // Code 9 fails the save, and "times" 1 limits the scenario to a single request.
            m_fake.addScenario({{"path", "/v1/prompt/edit"}, {"times", 1}, {"code", 9}, {"msg", "no"}});
            KSCommandAddAndEditView form(mine, partner, model);
            QCOMPARE(form.commitButton()->text(), QStringLiteral("Save"));
            form.model()->setName(QStringLiteral("Renamed"));
            form.commitButton()->click();
            QTRY_VERIFY(form.model()->showProcessError());
            QCOMPARE(form.errorView()->message(),
                     QStringLiteral("Modification save failed.\nPlease try again."));
            QVERIFY(!form.errorView()->isHidden());
            QCOMPARE(form.model()->name(), QStringLiteral("Renamed"));
            QCOMPARE(mine->name(), QStringLiteral("Mine"));
            // Closing the card only hides it: the message below is still the same text.
            form.errorView()->closeButton()->click();
            QVERIFY(form.errorView()->isHidden());
            QCOMPARE(form.errorView()->message(),
                     QStringLiteral("Modification save failed.\nPlease try again."));
        }
        // A built-in's Save sends nothing and closes.
        {
            AIPrompt *preset = f.prompt("3", "explain_this", 5, QStringLiteral("Explain"));
            // The failed save above has already sent an edit request, so the check compares with
            // this count and not with 0.
            const int edits = sent("/v1/prompt/edit");
            KSCommandAddAndEditView form(preset, partner, model);
            QSignalSpy closed(&form, &KSCommandAddAndEditView::closeRequested);
            form.model()->setPrompt(QStringLiteral("Explain simply"));
            form.commitButton()->click();
            QTRY_COMPARE(closed.size(), 1);
            QCOMPARE(preset->prompt(), QStringLiteral("Explain simply"));
            QCOMPARE(sent("/v1/prompt/edit"), edits);
        }
        // A failed create shows its message and stores nothing.
        {
            KSCommandAddAndEditView form(nullptr, partner, model);
            // The fake refuses a create with this name, so no scenario has to be added.
            form.model()->setName(QStringLiteral("fake:error"));
            form.model()->setPrompt(QStringLiteral("x"));
            form.commitButton()->click();
            QTRY_VERIFY(form.model()->showProcessError());
            QCOMPARE(form.model()->processError(),
                     QStringLiteral("New command creation failed.\nPlease try again."));
            // The two are "Mine" and the built-in; the failed create added no third record.
            QCOMPARE(f.user->prompts().size(), 2);
        }
    }

    void errorCardWraps()
    {
        KSLoginErrorView card;
        // Two words of 40 wide letters with one space between them, the only place where the text
        // can break at a word boundary.
        card.setMessage(QString(40, 'w') + QLatin1Char(' ') + QString(40, 'w'));
        card.show();
        // More than one and a half line heights means that the label needs at least two lines at
        // its width. The card itself must not grow for them.
        QVERIFY(card.messageLabel()->heightForWidth(card.messageLabel()->width()) >
                card.messageLabel()->fontMetrics().height() * 1.5);
        QCOMPARE(card.size(), QSize(340, 200));
    }

    // The manager grows with its rows up to a limit: five rows take it from 146 to 376, and eight
    // leave it at 376.
    void heights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << 0 << 146;
        QTest::newRow("five") << 5 << 376;
        QTest::newRow("eight") << 8 << 376;
    }
    void heights()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        PromptSyncFixture f;
        for (int i = 0; i < count; ++i)
            f.prompt(QString::number(100 + i), QStringLiteral("custom_%1").arg(i), i);
        // Saved before the manager is built, so its rows are there from the start and the height
        // can be checked without waiting.
        f.store.view()->saveData();
        QuickCommandModel model(f.store.controller.get());
        KSComandManagerView manager(f.user, model);
        QCOMPARE(manager.height(), height);
        // Rows beyond the height limit still exist; only the list's visible part is bounded.
        QCOMPARE(int(manager.rows().size()), count);
        QVERIFY(manager.list()->maximumHeight() <= 270);
    }

    // Highlight goes by the row's record: the row under confirmation or deletion keeps it, and two rows not
    // yet uploaded (both uniqueId "") are never highlighted together.
    void highlight()
    {
        PromptSyncFixture f;
        AIPrompt *a = f.prompt("", "", 1);
        AIPrompt *b = f.prompt("", "", 2);
        AIPrompt *preset = f.prompt("7", "translate", 3);
        f.store.view()->saveData();
        QuickCommandModel model(f.store.controller.get());
        KSComandManagerViewModel manager(f.user, model);
        // Both a and b have an empty uniqueId, so a comparison by id would highlight b here as
        // well.
        manager.setHover(a);
        QVERIFY(manager.isHighlighted(a));
        QVERIFY(!manager.isHighlighted(b));
        // The prompt named "translate" has no trash button, while the one not yet uploaded has it.
        QVERIFY(!KSComandManagerViewModel::showsTrash(preset));
        QVERIFY(KSComandManagerViewModel::showsTrash(b));

        manager.openDelete(b);
        // The pointer moves to another row while b awaits confirmation; b must keep the highlight,
        // or the user could not see which row is about to go.
        manager.setHover(a);
        QVERIFY(manager.isHighlighted(b));
        QVERIFY(!manager.isHighlighted(a));
        manager.confirmDelete();
        manager.confirmDelete(); // one request at a time
        QVERIFY(manager.isDeleting(b));
        QVERIFY(manager.isHighlighted(b));
        QVERIFY(!manager.isHighlighted(a));
        QTRY_VERIFY(!manager.deleteProcess());
        QTRY_COMPARE(b->user(), nullptr); // a local row: removed locally, nothing sent
        QCOMPARE(sent("/v1/prompt/update"), 0);
        // The hover on a was remembered all the while, so a is highlighted again without another
        // setHover once the deletion is over.
        QVERIFY(manager.isHighlighted(a));
    }

    // This prompt has a uniqueId, so unlike the local row in highlight() its deletion goes to the
    // service, and a refusal must leave the record with its user.
    void failedDelete()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        f.prompt("4", "custom_4", 1);
        f.store.view()->saveData();
        KSComandManagerView view(f.user, model);
        AIPrompt *row = view.rows().first()->prompt();
        m_fake.addScenario({{"path", "/v1/prompt/update"}, {"times", 1}, {"code", 5}, {"msg", "no"}});
        view.model()->openDelete(row);
        view.model()->confirmDelete();
        QTRY_VERIFY(view.model()->showProcessError());
        QVERIFY(!view.errorView()->isHidden());
        QCOMPARE(view.model()->processError(), QStringLiteral("Delete failed, please try again."));
        // Lets queued work run first, so that a removal arriving late would be caught by the next
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(row->user(), f.user);
        view.errorView()->closeButton()->click();
        QVERIFY(view.errorView()->isHidden());
    }

    void hideAndMove()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        // Sort numbers with gaps of ten, so that a moved row finds a free value between its new
        // neighbours.
        f.prompt("1", "a", 10);
        f.prompt("2", "b", 20);
        f.prompt("3", "c", 30);
        f.store.view()->saveData();
        QStringList events;
        const int observer = AnalyticsSink::instance().addObserver(
            [&events](const QString &name, const std::optional<QVariantMap> &) { events.append(name); });
        KSComandManagerView view(f.user, model);
        AIPrompt *first = view.rows().first()->prompt();
        view.model()->toggleHide(first);
        QVERIFY(first->hide());
        // Hiding is saved at once: the store has nothing pending afterwards.
        QVERIFY(!f.store.view()->hasChanges());

        // Moves the third row to the second place, between the numbers 10 and 20, so it gets their
        // middle, (10 + 20) / 2 = 15.
        view.dropRow(2, 1);
        QCOMPARE(f.withId("3")->sortNumber(), 15.0);
        QCOMPARE(events.count(QStringLiteral("sidebar_move_shortcut_prompt")), 1);
        // The rows are read afresh on each try, since the view may rebuild them only after the
        // store has changed.
        QTRY_COMPARE(view.rows().at(1)->prompt(), f.withId("3"));
        AnalyticsSink::instance().removeObserver(observer);
    }

    // The manager's edit and "Create new" close it before the form opens.
    void managerHandsOverToTheForm()
    {
        ChatInputCommandSheets sheets;
        // Set before the connection is made, so opening the manager is not among the recorded
        // changes.
        sheets.setShowCommandManagerView(true);
        QStringList seen;
        connect(&sheets, &ChatInputCommandSheets::changed, this, [&] {
            seen.append(
                QStringLiteral("%1 %2").arg(sheets.showCommandManagerView()).arg(sheets.showAddCommand()));
        });
        sheets.openForm(nullptr);
        // The first digit is the manager and the second the form. A "1 1" would mean that both
        // were up at the same moment.
        QCOMPARE(seen, (QStringList{"0 0", "0 1"}));
    }

    // The chat input's sheets: the manager's "Create new" takes the manager down and puts the form up.
    void chatInputSheets()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        QWidget host;
        host.resize(600, 500);
        host.show();
        ChatInputCommandSheets state;
        // Built after the state and the host it refers to, so it is destroyed before them.
        InputCommandSheets sheets(state, &host, f.user, nullptr, model);
        state.setShowCommandManagerView(true);
        QVERIFY(sheets.managerSheet());
        QCOMPARE(sheets.managerSheet()->windowModality(), Qt::WindowModal);
        auto *manager = sheets.managerSheet()->findChild<KSComandManagerView *>();
        manager->createButton()->click();
        QVERIFY(!state.showCommandManagerView());
        // The state changes with the click but the sheet goes away through the event loop, so
        // `manager` must not be used from here on.
        QTRY_VERIFY(!sheets.managerSheet());
        QVERIFY(sheets.formSheet());
        auto *form = sheets.formSheet()->findChild<KSCommandAddAndEditView *>();
        QCOMPARE(form->commitButton()->text(), QStringLiteral("Create"));
        // Escape works like Cancel: the form comes down and, as checked below, no prompt is
        // stored.
        QTest::keyClick(form, Qt::Key_Escape);
        QVERIFY(!state.showAddCommand());
        QTRY_VERIFY(!sheets.formSheet());
        QVERIFY(f.user->prompts().isEmpty());
    }

    void screenshots()
    {
        // Each look gets a store of its own, so records do not pile up from one picture to the
        // next. A failing QVERIFY leaves the lambda, not the test function.
        ScreenshotLooks::inEachLook([this](const QDir &dir, const QString &look) {
            PromptSyncFixture f;
            QuickCommandModel model(f.store.controller.get());
            AIPrompt *preset = f.prompt("1", "translate", 1, QStringLiteral("Translate into %@"));
            preset->setName(QStringLiteral("Translate"));
            f.prompt("2", "summarize", 2)->setName(QStringLiteral("Summarize"));
            AIPrompt *mine = f.prompt("", "", 3, QStringLiteral("Reply politely"));
            mine->setName(QStringLiteral("Polite reply"));
            // One hidden prompt, so that the manager's picture includes a hidden row.
            mine->setHide(true);
            f.store.view()->saveData();

            KSCommandAddAndEditView form(mine, nullptr, model);
            form.model()->setPrompt(QStringLiteral("Reply politely and briefly to the message below."));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QVERIFY(form.grab().save(dir.filePath(QStringLiteral("prompt-form-%1.png").arg(look))));

            KSCommandAddAndEditView failed(nullptr, nullptr, model);
            failed.model()->setName(QStringLiteral("fake:error"));
            failed.model()->setPrompt(QStringLiteral("x"));
            failed.show();
            failed.commitButton()->click();
            QTRY_VERIFY(failed.model()->showProcessError());
            QVERIFY(failed.grab().save(dir.filePath(QStringLiteral("prompt-form-error-%1.png").arg(look))));

            KSComandManagerView manager(f.user, model);
            manager.show();
            QVERIFY(QTest::qWaitForWindowExposed(&manager));
            manager.model()->setHover(manager.rows().at(1)->prompt());
            // The hover has to reach the row's widgets before the picture is taken.
            QCoreApplication::processEvents();
            QVERIFY(manager.grab().save(dir.filePath(QStringLiteral("prompt-manager-%1.png").arg(look))));
        });
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the slots
// to be found.
QTEST_MAIN(tst_PromptSheets)
#include "tst_PromptSheets.moc"
