/*
 * Exercises prompt editing, ordering and drag and drop through real widgets and view models, while
 * a fake service process shared by the tests answers the requests. Qt Test runs initTestCase once
 * and init before every test function or data row; a test then builds its own store, model and
 * views as locals. Input goes in as clicks, events sent straight to a widget or calls on a view
 * model, and results are read from widgets, stored records and the requests the fake received.
 * Effects that wait for a service reply are polled with the QTRY macros, while those due at once
 * are checked directly. Hover delays run on a manual scheduler, so a test advances time instead of
 * sleeping.
 */
#include "../../Core/Prompts/PromptSyncFixture.h"
#include "../../Service/ServiceTestSupport.h"
#include "ManualScheduler.h"
#include "ScreenshotLooks.h"
#include "TemporaryAppContext.h"

#include "App/UserData/UserDataManager.h"
#include "Core/Prompts/PromptSyncRun.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Text/InterfaceLanguage.h"
#include "Models/Prompts/KSQuickActionViewModel.h"
#include "Models/Prompts/SideBarPromptInfoViewModel.h"
#include "Views/Prompts/KSPromptCard.h"
#include "Views/Prompts/KSQuickActionView.h"
#include "Views/Prompts/SideBarPromptInfoView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/ElidedLabel.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/TextInput/AICustomTextField.h"

#include <QDialog>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The prompt info sheet, the prompt cards and the settings Prompts page, on a real store against the fake
// service.
class tst_PromptSettings : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;

    // The cast to int lets the count be compared with plain int literals in QCOMPARE.
    int sent(const QString &path) { return int(m_fake.requestsTo(path).size()); }

    // Uses isHidden() rather than isVisible(), because a child of a window that was never shown is
    // not visible even when nobody hid it, and infoModes checks sheets without showing them. A
    // widget at opacity 0 counts as unseen too, although it is not hidden and still takes its
    // place in the layout.
    static bool seen(QWidget *widget)
    {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
        return !widget->isHidden() && (!effect || effect->opacity() > 0);
    }

    // A drag event of `page`'s own drag (or of a foreign payload) at the card.
    static bool enter(KSPromptCard *card, const QMimeData *data)
    {
        // Qt creates drop events in the ignored state, so true means that a handler accepted this
        // one. sendEvent returns after the handler has run, which is why the answer can be read
        // straight away.
        QDragEnterEvent event(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &event);
        return event.isAccepted();
    }
    // A real drag enters a widget before it drops there, and dragReorders keeps that order: it
    // calls enter() on the card first.
    static bool drop(KSPromptCard *card, const QMimeData *data)
    {
        QDropEvent event(QPointF(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(card, &event);
        return event.isAccepted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the test functions, so none of them runs without
        // the fake.
        QVERIFY(m_fake.start());
        ServiceTestSupport::useFakeService(m_fake);
    }

    // Several tests expect absolute request counts, such as exactly one set_order, so what an
    // earlier test sent or scripted must not carry over.
    void init()
    {
        ServiceTestSupport::resetClient(false);
        m_fake.reset();
    }

    // Each row describes one way to open the sheet. The key matters only when "given" is true; the
    // "new" row passes no prompt at all. The two edit rows differ in the key alone: custom_1 gets
    // a delete button and explain does not.
    void infoModes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<bool>("deletes");
        QTest::addColumn<bool>("bar");
        QTest::newRow("new") << "" << false << false << "New Prompt"
                             << "Create" << false << true;
        QTest::newRow("edit, own") << "custom_1" << true << false << "Edit Prompt"
                                   << "Save" << true << true;
        QTest::newRow("edit, preset") << "explain" << true << false << "Edit Prompt"
                                      << "Save" << false << true;
        // The button still carries the text "Save" in this mode; the bar is what goes away.
        QTest::newRow("view") << "explain" << true << true << "View Prompt"
                              << "Save" << false << false;
    }

    void infoModes()
    {
        QFETCH(QString, key);
        QFETCH(bool, given);
        QFETCH(bool, readOnly);
        QFETCH(QString, title);
        QFETCH(QString, commit);
        QFETCH(bool, deletes);
        QFETCH(bool, bar);
        // The order of the locals matters here and in the other tests: they are destroyed in
        // reverse, so the views go before the model and the model before the store they refer to.
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        AIPrompt *prompt = given ? f.prompt("1", key, 1, QStringLiteral("text")) : nullptr;
        SideBarPromptInfoView sheet(prompt, readOnly, model);
        QCOMPARE(sheet.titleLabel()->text(), title);
        QCOMPARE(sheet.commitButton()->text(), commit);
        // The check is for existence, not visibility: where deleting is not offered,
        // deleteButton() returns null, so callers have to test the pointer.
        QCOMPARE(sheet.deleteButton() != nullptr, deletes);
        QCOMPARE(seen(sheet.bottomBar()), bar);
        QCOMPARE(sheet.bottomBar()->isEnabled(), bar);
        QCOMPARE(sheet.nameCounter()->isHidden(), readOnly);
        QCOMPARE(sheet.promptCounter()->isHidden(), readOnly);
        // A changed name would normally make a prompt worth saving; in read-only mode the model
        // must refuse to commit even then.
        if (readOnly) {
            sheet.model()->setName(QStringLiteral("changed"));
            QVERIFY(!sheet.model()->canCommit());
        }
    }

    void counters()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        SideBarPromptInfoView sheet(nullptr, false, model);
        // Goes in through the field, so the limit is tested on the typing path: 250 letters are
        // cut to 200 in the model, and the counter reads 200/200 in the error colour.
        sheet.nameField()->setText(QString(250, 'a'));
        QCOMPARE(sheet.model()->name(), QString(200, 'a'));
        QCOMPARE(sheet.nameCounter()->text(), QStringLiteral("200/200"));
        QCOMPARE(SideBarPromptInfoViewModel::counterColor(sheet.model()->name(), 200),
                 QStringLiteral("mac-input-error"));
        // The counter counts characters as a reader sees them, not UTF-16 units. The text holds a
        // joined emoji (2 + 1 + 2 units), an "e" with a combining accent (2) and one Chinese
        // character (1): 8 units, but 3 characters.
        sheet.model()->setPrompt(QStringLiteral("\U0001F469\u200D\U0001F4BBe\u0301\u4E2D"));
        QCOMPARE(sheet.promptCounter()->text(), QStringLiteral("3/1500"));
        // One space and one letter are enough to create.
        sheet.model()->setName(QStringLiteral(" "));
        // The name is not trimmed for this check, so a single space counts as filled in.
        QVERIFY(sheet.model()->canCommit());
    }

    // The translate preset names the interface language in place of its placeholder; any other "%"
    // sequence stays as stored.
    void translateText()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        // The text has two "%@" on purpose: the first is replaced and the second must survive, as
        // must "%d".
        AIPrompt *translate =
            f.prompt("1", "translate", 1, QStringLiteral("Translate into %@, keep %d and %@ as they are"));
        SideBarPromptInfoViewModel sheet(translate, true, model);
        // arg() fills only the numbered marker %1, so the "%d" and the remaining "%@" reach the
        // expected text untouched.
        QCOMPARE(sheet.prompt(), QStringLiteral("Translate into %1, keep %d and %@ as they are")
                                     .arg(InterfaceLanguage::currentLanguageDisplayName()));
        AIPrompt *other = f.prompt("2", "explain", 2, QStringLiteral("Explain %@ in %d words"));
        QCOMPARE(SideBarPromptInfoViewModel(other, true, model).prompt(),
                 QStringLiteral("Explain %@ in %d words"));

        // Its card on the prompts page reads the same.
        f.store.view()->saveData();
        // The page needs a scheduler for its hover delay; this test never advances it, as only the
        // card texts matter.
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        QStringList cardTexts;
        for (KSPromptCard *card : page.cards())
            cardTexts.append(card->findChild<ElidedLabel *>(QStringLiteral("cardText"))->text());
        // On failure the message lists the texts of the cards, joined by "|", so the mismatch can
        // be read from the log.
        QVERIFY2(cardTexts.contains(sheet.prompt()), qPrintable(cardTexts.join(QLatin1Char('|'))));
    }

    // "settings_prompts_preset_view" once per showing of a read-only sheet, with the stored name.
    void presetViewLogged()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        AIPrompt *preset = f.prompt("1", "explain", 1, QStringLiteral("Explain"));
        AIPrompt *own = f.prompt("2", "custom_2", 2, QStringLiteral("Mine"));
        QList<QVariantMap> logged;
        // The observer sees every event sent to the sink, hence the filter on the name. It writes
        // to a local list by reference, so it must be removed before this function returns.
        const int observer = AnalyticsSink::instance().addObserver(
            [&logged](const QString &name, const std::optional<QVariantMap> &parameters) {
                if (name == QLatin1String("settings_prompts_preset_view"))
                    logged.append(parameters.value_or(QVariantMap{}));
            });
        {
            // Two showings of the preset sheet should give two entries. The edit sheet and the new
            // sheet are shown as well but must add none, which leaves a total of 2.
            SideBarPromptInfoView sheet(preset, true, model);
            sheet.show();
            sheet.hide();
            sheet.show();
            SideBarPromptInfoView edit(own, false, model);
            edit.show();
            SideBarPromptInfoView fresh(nullptr, false, model);
            fresh.show();
        }
        // Has to come before the checks: a failing QCOMPARE returns from the function at once and
        // would leave the shared sink with a lambda that refers to a dead list.
        AnalyticsSink::instance().removeObserver(observer);
        QCOMPARE(logged.size(), 2);
        QCOMPARE(logged.first().value(QStringLiteral("name")).toString(), QStringLiteral("explain"));
    }

    void createAndClose()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        // Closing a new sheet leaves nothing behind.
        {
            // Both fields are filled in, so the sheet could be committed; that makes the empty
            // prompt list proof that cancelling discards the draft.
            SideBarPromptInfoView sheet(nullptr, false, model);
            sheet.model()->setName(QStringLiteral("Draft"));
            sheet.model()->setPrompt(QStringLiteral("x"));
            QSignalSpy closed(&sheet, &SideBarPromptInfoView::closeRequested);
            sheet.cancelButton()->click();
            // No polling is needed, since cancelling asks nothing of the service and the signal
            // arrives during click().
            QCOMPARE(closed.size(), 1);
            QVERIFY(f.user->prompts().isEmpty());
        }
        // A failed create shows its text in the alert over the disabled sheet and stores nothing.
        {
            SideBarPromptInfoView sheet(nullptr, false, model);
            // The fake answers a create request for this name with an error, so no scenario has to
            // be added.
            sheet.model()->setName(QStringLiteral("fake:error"));
            sheet.model()->setPrompt(QStringLiteral("x"));
            sheet.commitButton()->click();
            QTRY_VERIFY(sheet.alert());
            QCOMPARE(sheet.model()->processError(),
                     QStringLiteral("New command creation failed.\nPlease try again."));
            QVERIFY(f.user->prompts().isEmpty());
            // Escape goes to the sheet, not to the alert. It must clear the error and make the
            // commit button usable again, so that the user can retry with the same texts.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&sheet, &escape);
            QVERIFY(!sheet.model()->showProcessError());
            QVERIFY(sheet.commitButton()->isEnabled());
        }
        // Create: one request for two presses, then the prompt is stored and the sheet closes.
        {
            // The failed create above has already sent a request to this path, so the count is
            // taken here and compared as a difference.
            const int creates = sent("/v1/prompt/create");
            SideBarPromptInfoView sheet(nullptr, false, model);
            sheet.model()->setName(QStringLiteral("Mine"));
            sheet.model()->setPrompt(QStringLiteral("Do it"));
            QSignalSpy closed(&sheet, &SideBarPromptInfoView::closeRequested);
            sheet.commitButton()->click();
            // The second commit arrives while the first request is still open and must be
            // swallowed; otherwise the service would end up with two prompts.
            sheet.model()->commit();
            QTRY_COMPARE(closed.size(), 1);
            QCOMPARE(sent("/v1/prompt/create"), creates + 1);
            QTRY_COMPARE(f.user->prompts().size(), 1);
            QCOMPARE(f.user->prompts().first()->name(), QStringLiteral("Mine"));
        }
    }

    void deleteFromSheet()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        AIPrompt *own = f.prompt("4", "custom_4", 1, QStringLiteral("Mine"));
        f.store.view()->saveData();
        // A failure alerts and keeps the record.
        {
            // The scenario applies once: the first update fails with code 5, and the later attempt
            // in this test gets the fake's normal answer.
            m_fake.addScenario({{"path", "/v1/prompt/update"}, {"times", 1}, {"code", 5}, {"msg", "no"}});
            SideBarPromptInfoView sheet(own, false, model);
            sheet.model()->confirmDelete();
            // The deleting state is set within confirmDelete(), before any reply, and disables the
            // button so that a second press cannot start another delete.
            QVERIFY(sheet.model()->isDeleting());
            QVERIFY(!sheet.deleteButton()->isEnabled());
            QTRY_VERIFY(sheet.model()->showProcessError());
            QCOMPARE(sheet.model()->processError(), QStringLiteral("Delete failed, please try again."));
            QVERIFY(!sheet.model()->isDeleting());
            // The record keeps its user after a failure. Losing the user is how a finished delete
            // shows, as the success case below checks.
            QCOMPARE(own->user(), f.user);
        }
        // Success closes the sheet; the prompt leaves the user.
        {
            SideBarPromptInfoView sheet(own, false, model);
            QSignalSpy closed(&sheet, &SideBarPromptInfoView::closeRequested);
            sheet.model()->confirmDelete();
            // A repeated confirm during a running delete is ignored. With the failed attempt
            // above, that makes 2 update requests in all, not 3.
            sheet.model()->confirmDelete();
            QTRY_COMPARE(closed.size(), 1);
            QTRY_COMPARE(own->user(), nullptr);
            QCOMPARE(sent("/v1/prompt/update"), 2);
        }
    }

    // A failed save keeps the texts in the sheet and the record unchanged; Save stays enabled.
    void failedSave()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        AIPrompt *own = f.prompt("4", "custom_4", 1, QStringLiteral("Mine"));
        f.store.view()->saveData();
        // Saving an existing prompt goes to the edit path, whereas creating and deleting use paths
        // of their own, so only this save is made to fail.
        m_fake.addScenario({{"path", "/v1/prompt/edit"}, {"times", 1}, {"code", 9}, {"msg", "no"}});
        SideBarPromptInfoView sheet(own, false, model);
        sheet.model()->setName(QStringLiteral("Renamed"));
        sheet.commitButton()->click();
        QTRY_VERIFY(sheet.model()->showProcessError());
        QCOMPARE(sheet.model()->processError(),
                 QStringLiteral("Modification save failed.\nPlease try again."));
        // The fixture names a prompt after its key, so custom_4 is the stored name. The new name
        // may reach the record only once the service has accepted it.
        QCOMPARE(own->name(), QStringLiteral("custom_4"));
        sheet.model()->dismissError();
        QCOMPARE(sheet.model()->name(), QStringLiteral("Renamed"));
        QVERIFY(sheet.commitButton()->isEnabled());
        // Changed back, nothing is left to save.
        sheet.model()->setName(QStringLiteral("custom_4"));
        // Whether a commit is possible depends on a comparison with the stored record, not on a
        // flag that remembers an edit.
        QVERIFY(!sheet.model()->canCommit());
    }

    // The dragged card moves just past the card it enters: coming from a lower number it takes
    // card + 1 (10 over 30 gives 31), from a higher one card - 1 (30 over 10 gives 9). Equal
    // numbers count as coming from above, so 20 over 20 gives 19.
    void sortRule_data()
    {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<double>("card");
        QTest::addColumn<double>("result");
        QTest::newRow("lower") << 10.0 << 30.0 << 31.0;
        QTest::newRow("higher") << 30.0 << 10.0 << 9.0;
        QTest::newRow("equal") << 20.0 << 20.0 << 19.0;
    }

    // The step of 1 works because the page spaces its cards 10 apart: the new number falls between
    // the entered card and its neighbour without touching either.
    void sortRule()
    {
        QFETCH(double, dragged);
        QFETCH(double, card);
        QFETCH(double, result);
        QCOMPARE(KSQuickActionViewModel::draggedSortNumber(dragged, card), result);
    }

    // Coming on screen asks for one sync and renumbers N, N + 10, ... in the order shown; leaving saves
    // and sends the order, the uniqueId standing in for an empty key.
    void appearAndLeave()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        // Sort numbers 5, 3 and 9 put the prompts out of insertion order, so the expected order
        // 12, first, third proves that the page sorts before it renumbers.
        f.prompt("11", "first", 5);
        f.prompt("12", "", 3);
        f.prompt("13", "third", 9);
        f.store.view()->saveData();
        int syncs = 0;
        // Serves as the context object of the connection. Declared after the counter and the
        // fixture, it is destroyed before them, which ends the connection while the references in
        // the lambda are still valid.
        QObject guard;
        connect(&NotificationCenter::shared(), &NotificationCenter::posted, &guard,
                [&syncs, &f](const QString &name, const QVariant &payload) {
                    const QVariantMap map = payload.toMap();
                    // The stored type is checked before the value is read, because
                    // QVariant::value() returns a default-constructed value for a type it cannot
                    // convert, and that could pass for a real command.
                    const QVariant command = map.value(QStringLiteral("command"));
                    if (name == UserDataManager::syncNotificationName &&
                        command.metaType() == QMetaType::fromType<UserDataManager::Command>() &&
                        command.value<UserDataManager::Command>() == UserDataManager::Command::quickPrompt &&
                        map.value(QStringLiteral("user")).value<QObject *>() == f.user)
                        ++syncs;
                });
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        QCOMPARE(syncs, 1);
        // Whole numbers of this size lie far below 2^53, so a double holds them and the steps of
        // 10 exactly and the list can be compared without a tolerance.
        const double now = 1700000000000.0;
        QList<double> numbers;
        for (AIPrompt *prompt : page.model().prompts()) {
            numbers.append(prompt->sortNumber());
            QCOMPARE(prompt->tempSortNumber(), prompt->sortNumber());
        }
        QCOMPARE(numbers, (QList<double>{now, now + 10, now + 20}));
        QCOMPARE(page.model().orderIds(), (QStringList{"12", "first", "third"}));
        // Renumbering changes the records in memory only; the page leaves them unsaved until it is
        // hidden.
        QVERIFY(f.store.view()->hasChanges());

        page.hide();
        // Saving happens within hide(), while the order request goes out on its own time and is
        // therefore polled.
        QVERIFY(!f.store.view()->hasChanges());
        QTRY_COMPARE(sent("/v1/prompt/set_order"), 1);
        // The fake hands back the request body as text, so it is parsed here. The order travels as
        // one comma-separated string, not as a JSON array.
        const QJsonObject body =
            QJsonDocument::fromJson(
                m_fake.requestsTo("/v1/prompt/set_order").first().value("body").toString().toUtf8())
                .object();
        QCOMPARE(body.value("order").toString(), QStringLiteral("12,first,third"));
    }

    // Coming on screen reaches the user-data sync, which lists the prompts at the service: the page shows
    // the fake's presets.
    void appearingSyncsWithTheService()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        PromptSyncRun run(*f.store.controller, model);
        TemporaryAppContext contexts;
        UserDataManager::Steps steps;
        // Connects before it starts the run, so that no result can be missed. The single-shot
        // connection keeps the callback of this request from being called again when a later run
        // finishes.
        steps.quickPrompt = [&run](AIUser *user, UserDataManager::Done done) {
            connect(
                &run, &PromptSyncRun::finished, &run,
                [done](bool ok) {
                    done(ok ? std::nullopt
                            : std::optional(UserDataManager::Failure{ServiceError{QStringLiteral("failed"), 0}, false}));
                },
                Qt::SingleShotConnection);
            run.start(user);
        };
        // Reports success at once, so the order step sends nothing and only the prompt list is
        // under test.
        steps.promptOrder = [](AIUser *, UserDataManager::Done done) { done(std::nullopt); };
        UserDataManager manager(contexts.make(), *f.store.controller, steps);
        // Must come before page.show(): the page asks for its sync by a notification, and one
        // posted with no observer is lost.
        manager.startObserving();
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        QCOMPARE(sent("/v1/prompt/list_all"), 0);
        page.show();
        QTRY_COMPARE(sent("/v1/prompt/list_all"), 1);
        QTRY_COMPARE(manager.state(UserDataManager::Command::quickPrompt), UserDataManager::State::succeed);
        // The store starts with no prompts, so all four cards come from the service's list.
        QTRY_COMPARE(page.cards().size(), 4);
    }

    // An empty list: the note and the tile alone, and still one sync request.
    void emptyPage()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        // Unlike the test above, this one starts no UserDataManager, so nothing fills the list
        // after the page appears.
        QVERIFY(page.cards().isEmpty());
        QVERIFY(seen(page.newPromptTile()));
    }

    // The first card dragged over the second and third and dropped: second, third, first, saved; leaving
    // sends that order. Entering the dragged card itself renumbers and moves nothing.
    void dragReorders()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        f.prompt("1", "first", 1);
        f.prompt("2", "second", 2);
        f.prompt("3", "third", 3);
        f.prompt("4", "fourth", 4);
        f.store.view()->saveData();
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        // This copy keeps the starting order for the whole test: cards.at(2) remains the "third"
        // card however the page reorders itself. Use page.cards() for the current order.
        const QList<KSPromptCard *> cards = page.cards();
        // Returns the payload without running a drag loop, so the test plays the part of Qt: it
        // sends the enter and drop events itself and must call dragEnded() to finish.
        QMimeData *data = page.beginDrag(cards.at(0));
        QVERIFY(page.model().isDragging());
        // overrideCursor() returns null when no cursor is set, so the pointer is checked before
        // its shape is read.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
        QVERIFY(!seen(page.newPromptTile()));

        QVERIFY(enter(cards.at(0), data));
        QCOMPARE(page.model().orderIds(), (QStringList{"first", "second", "third", "fourth"}));
        // Showing the page has numbered the cards N, N + 10, N + 20 and N + 30. Entering "second"
        // gives the dragged card N + 11, between second and third; entering "third" next gives N +
        // 21, between third and fourth.
        QVERIFY(enter(cards.at(1), data));
        QVERIFY(cards.at(1)->dragIn());
        QCOMPARE(page.model().orderIds(), (QStringList{"second", "first", "third", "fourth"}));
        QVERIFY(enter(cards.at(2), data));
        QCOMPARE(page.model().orderIds(), (QStringList{"second", "third", "first", "fourth"}));
        QVERIFY(drop(cards.at(2), data));
        QVERIFY(!cards.at(2)->dragIn());
        page.dragEnded(Qt::MoveAction);
        QVERIFY(!page.model().isDragging());
        QVERIFY(seen(page.newPromptTile()));
        QVERIFY(!f.store.view()->hasChanges());
        // The open hand returns only after the hover delay, so the scheduler has to be advanced
        // before the shape is checked.
        scheduler.advance(KSQuickActionView::hoverDelayMs);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
        QCOMPARE(page.cards().first()->prompt()->key(), QStringLiteral("second"));

        page.hide();
        // Override cursors apply to the whole application, so a page that leaves without removing
        // its own would change the pointer everywhere.
        QVERIFY(!QGuiApplication::overrideCursor());
        QTRY_COMPARE(sent("/v1/prompt/set_order"), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(
                m_fake.requestsTo("/v1/prompt/set_order").first().value("body").toString().toUtf8())
                .object();
        QCOMPARE(body.value("order").toString(), QStringLiteral("second,third,first,fourth"));
    }

    // A cancelled drag puts the order and the cursor back; a foreign payload and the formatting card are
    // refused.
    void refusedAndCancelled()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        f.prompt("1", "first", 1);
        f.prompt("2", "second", 2);
        f.prompt("-8", "formatting", 3);
        f.store.view()->saveData();
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        const QList<KSPromptCard *> cards = page.cards();
        KSPromptCard *formatting = cards.at(2);
        QVERIFY(formatting->isFormatting());
        QVERIFY(!formatting->acceptDrops());

        QMimeData *data = page.beginDrag(cards.at(0));
        // The formatting card cannot be a drop target, so it disappears for the length of the
        // drag, as the tile does.
        QVERIFY(!seen(formatting));
        // The same payload from elsewhere is not this drag.
        QMimeData foreign;
        // Format and bytes match the real drag and only the QMimeData object differs, so the
        // refusal shows that matching content is not enough to be accepted.
        foreign.setData(QLatin1String(KSPromptCard::mimeType),
                        data->data(QLatin1String(KSPromptCard::mimeType)));
        QVERIFY(!enter(cards.at(1), &foreign));
        QVERIFY(!drop(cards.at(1), &foreign));
        QVERIFY(!enter(formatting, data));
        QVERIFY(!formatting->dragIn());
        // A valid move is made first, so that the cancel below has a changed order to undo.
        QVERIFY(enter(cards.at(1), data));
        QCOMPARE(page.model().orderIds(), (QStringList{"second", "first", "formatting"}));

        // Qt reports IgnoreAction when no target took the drop. The page must then return to the
        // order from before the drag, not to the last one previewed.
        page.dragEnded(Qt::IgnoreAction);
        QCOMPARE(page.model().orderIds(), (QStringList{"first", "second", "formatting"}));
        QVERIFY(!page.model().isDragging());
        QVERIFY(!page.holdsCursor());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(seen(formatting));

        // Hover shows the small button on a card, never on the formatting card.
        QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(formatting, &in);
        QVERIFY(!formatting->isHover());
        QCoreApplication::sendEvent(cards.at(0), &in);
        QVERIFY(cards.at(0)->isHover());
        // Entering marks the card as hovered at once, but the cursor changes only after the delay.
        // Leaving removes it straight away, with no further advance.
        scheduler.advance(KSQuickActionView::hoverDelayMs);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
        QEvent out(QEvent::Leave);
        QCoreApplication::sendEvent(cards.at(0), &out);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The small button opens the info sheet read-only exactly for presets; the tile opens a new one.
    void smallButtonOpensInfo()
    {
        PromptSyncFixture f;
        QuickCommandModel model(f.store.controller.get());
        f.prompt("1", "explain", 1, QStringLiteral("Explain"));
        f.prompt("2", "custom_2", 2, QStringLiteral("Mine"));
        f.store.view()->saveData();
        ManualScheduler scheduler;
        KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
        page.show();
        const QList<KSPromptCard *> cards = page.cards();
        QCOMPARE(cards.at(0)->smallButtonImage(), QStringLiteral("setting_prompt_info"));
        QCOMPARE(cards.at(1)->smallButtonImage(), QStringLiteral("setting_prompt_edit"));
        // One pass per mode: a preset opens for viewing, the user's own prompt for editing, and
        // the tile with no prompt.
        const QList<std::pair<QAbstractButton *, SideBarPromptInfoViewModel::Mode>> cases{
            {cards.at(0)->smallButton(), SideBarPromptInfoViewModel::Mode::View},
            {cards.at(1)->smallButton(), SideBarPromptInfoViewModel::Mode::Edit},
            {page.newPromptTile(), SideBarPromptInfoViewModel::Mode::New}};
        for (const auto &[button, mode] : cases) {
            // Sets a cursor first, so that the check after the click proves that opening the sheet
            // removed it.
            page.showCursor(Qt::PointingHandCursor);
            button->click();
            QVERIFY(page.infoSheet());
            QVERIFY(!QGuiApplication::overrideCursor()); // the hand stays with the page
            auto *sheet = page.infoSheet()->findChild<SideBarPromptInfoView *>();
            QCOMPARE(sheet->model()->mode(), mode);
            sheet->cancelButton()->click();
            // The bottom bar is disabled in View mode, as infoModes checks, so the sheet is closed
            // through its model here instead of relying on a button.
            if (mode == SideBarPromptInfoViewModel::Mode::View)
                sheet->model()->close();
            // Waits until the page has let go of the sheet; otherwise the next pass could find the
            // old one and check its mode.
            QTRY_VERIFY(!page.infoSheet());
        }
    }

    void screenshots()
    {
        // A failed check inside the lambda returns from the lambda only, not from the test
        // function.
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            PromptSyncFixture f;
            QuickCommandModel model(f.store.controller.get());
            AIPrompt *translate = f.prompt("1", "translate", 1, QStringLiteral("Translate into %@"));
            translate->setName(QStringLiteral("Translate"));
            f.prompt("2", "summarize", 2, QStringLiteral("Summarize the text below in a few sentences."))
                ->setName(QStringLiteral("Summarize"));
            f.prompt("3", "explain", 3, QStringLiteral("Explain the text below simply."))
                ->setName(QStringLiteral("Explain"));
            AIPrompt *mine = f.prompt("4", "custom_4", 4, QStringLiteral("Reply politely and briefly."));
            mine->setName(QStringLiteral("Polite reply"));
            f.store.view()->saveData();

            ManualScheduler scheduler;
            KSQuickActionView page(*f.store.controller, f.user, model, scheduler);
            page.resize(765, 420);
            page.show();
            // Grabbing waits until the window is exposed, so the picture shows the page after it
            // has come on screen.
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            // Hovers the second card so that its small button is in the picture. The leave event
            // afterwards takes the hover state and its cursor away again before the sheets are
            // shown.
            QCoreApplication::sendEvent(page.cards().at(1), &in);
            // save() returns false when the file cannot be written, which fails the check. The
            // look is part of the file name, so one look does not overwrite another.
            QVERIFY(page.grab().save(dir.filePath(QStringLiteral("prompts-page-%1.png").arg(look))));
            QEvent out(QEvent::Leave);
            QCoreApplication::sendEvent(page.cards().at(1), &out);

            SideBarPromptInfoView view(translate, true, model);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(view.grab().save(dir.filePath(QStringLiteral("prompt-info-view-%1.png").arg(look))));
            SideBarPromptInfoView edit(mine, false, model);
            edit.show();
            QVERIFY(QTest::qWaitForWindowExposed(&edit));
            QVERIFY(edit.grab().save(dir.filePath(QStringLiteral("prompt-info-edit-%1.png").arg(look))));
            SideBarPromptInfoView failed(nullptr, false, model);
            // The same name as in createAndClose makes the fake refuse the create, which brings up
            // the alert to be pictured.
            failed.model()->setName(QStringLiteral("fake:error"));
            failed.model()->setPrompt(QStringLiteral("x"));
            failed.show();
            failed.commitButton()->click();
            QTRY_VERIFY(failed.alert());
            QVERIFY(failed.grab().save(dir.filePath(QStringLiteral("prompt-info-error-%1.png").arg(look))));
        });
    }
};

// Widgets need a QApplication, which this macro creates when Qt Widgets is in use. The moc file is
// included below because a class with Q_OBJECT defined in a .cpp file needs its generated code in
// the same translation unit, after the class.
QTEST_MAIN(tst_PromptSettings)
#include "tst_PromptSettings.moc"
