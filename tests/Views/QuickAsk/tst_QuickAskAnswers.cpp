// Asking in the quick-ask panel against the fake service on a real store: the request as sent, one stream
// at a time (also when a stopped stream's last records come late), the result page's start of an ask, its
// header keys and "Copied" notice, and the answer panel's decisions.
#include "QuickAskFixture.h"
#include "QuickAskService.h"
#include "ScriptedLanguageIdentifier.h"

#include "Core/Prompts/PromptSyncRun.h"
#include "Core/Prompts/QuickCommandModel.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/FastSmartSearchResultModel.h"
#include "Models/QuickAsk/LanguageListState.h"
#include "Models/QuickAsk/TranslateLanguageModel.h"
#include "Models/QuickAsk/ResultViewModel.h"
#include "Service/Stream/StreamErrorText.h"
#include "Store/Entities/AIPrompt.h"

#include <QTest>

using AskStatusType = FastSmartSearchManage::AskStatusType;
using Record = AINetwork::CompletionText::ResultTextModel;
// reducer_data() has a column of this type, and QTest handles column types through Qt's meta-type
// system.
Q_DECLARE_METATYPE(std::optional<Record>)

class tst_QuickAskAnswers : public QObject
{
    Q_OBJECT

    QuickAskService m_service;
    // German, by sentence and by word.
    ScriptedLanguageIdentifier m_languages{{{"Guten Morgen, wie geht es dir?", "de"},
                                            {"Guten", "de"},
                                            {"Morgen", "de"},
                                            {"wie", "de"},
                                            {"geht", "de"},
                                            {"es", "de"},
                                            {"dir", "de"}}};
    // Made anew for each test. The page works on the fixture's manager and scheduler, so it is
    // created after the fixture and must be destroyed before it.
    std::unique_ptr<QuickAskFixture> f;
    std::unique_ptr<FastSmartSearchResultModel> page;
    // What the panel's two callbacks did: the texts handed over for copying, and how often the
    // copied notice was asked for.
    QStringList m_clipboard;
    int m_copied = 0;

    FastSmartSearchManage &manager() { return *f->manager; }
    SettingsStore &defaults() { return f->context().defaults().localStorage(); }

    // The callbacks write to this object's members and the panel refers to the fixture's manager.
    // Each test therefore keeps its panel in a local variable, which is gone before cleanup()
    // drops the fixture.
    std::unique_ptr<ResultViewModel> panel()
    {
        return std::make_unique<ResultViewModel>(
            manager(), defaults(), [this](const QString &text) { m_clipboard.append(text); },
            [this] { ++m_copied; });
    }

    // Stores a prompt whose name and id are both derived from the key. It is saved before it is
    // returned, so a test can ask with it at once. The store keeps the row; callers do not delete
    // the pointer.
    AIPrompt *prompt(const QString &key, const QString &templateText)
    {
        auto *prompt = f->store.view()->insert<AIPrompt>();
        prompt->setUniqueId(QStringLiteral("p-") + key);
        prompt->setKey(key);
        prompt->setName(key);
        prompt->setPrompt(templateText);
        f->store.save();
        return prompt;
    }

    // Waits for the stream's end, also the last records of a cancelled one.
    void settle()
    {
        // The order matters: what the drained work posted to this thread is delivered only by the
        // event pass that follows.
        m_service.queue.drain();
        QCoreApplication::processEvents();
    }

    // A whole answer in a single piece; the true marks it as the last one, so the stream ends with
    // it.
    QByteArray answer(const QString &text) { return QuickAskService::piece(text, true); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.start()); }
    void init()
    {
        // Request counts in the tests are absolute, so nothing recorded for an earlier test may
        // remain.
        m_service.fake.reset();
        // Picks the target for "auto" with the scripted identifier instead of a real one, so the
        // result depends only on the table above: German text gives English, the English sample
        // gives French.
        f = std::make_unique<QuickAskFixture>(m_service.transport(), [this](const QString &text) {
            return LanguageCode::suggestedTarget(text, LanguageCode::Code::en, m_languages);
        });
        // The page watches the ask status and sends the request itself. That is why most tests
        // only call beginAsk() and then wait for the answer.
        page = std::make_unique<FastSmartSearchResultModel>(manager(), f->scheduler);
        m_clipboard.clear();
        m_copied = 0;
    }
    void cleanup()
    {
        // Page first, because it uses the fixture. The wait comes last, so that late records of a
        // stream that was stopped here do not run into the next test.
        page.reset();
        f.reset();
        settle();
    }

    // The body for a free question, a prompt with a template, and the translate hint by stored target.
    void request_data()
    {
        // An empty "key" means asking without a prompt, and an empty "stored" leaves the translate
        // setting untouched. "sent" and "promptKey" are the values expected in the request body.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("promptKey");
        QTest::newRow("free question") << ""
                                       << ""
                                       << ""
                                       << "Why is the sky blue?"
                                       << "Why is the sky blue?"
                                       << "";
        // The question takes the place of ${input}. With a filled template the body carries "none"
        // as its prompt key, not the prompt's own key.
        QTest::newRow("template") << "summarize"
                                  << "Summarize: ${input}"
                                  << ""
                                  << "a long text"
                                  << "Summarize: a long text"
                                  << "none";
        // Without a template the question follows a colon, a space and a line break, and the
        // prompt key is sent empty, although the prompt has the key "custom_x".
        QTest::newRow("empty template") << "custom_x"
                                        << ""
                                        << ""
                                        << "plain"
                                        << ": \nplain"
                                        << "";
        // "auto" puts a language name into the text: the question is recognized as German, so the
        // target is English.
        QTest::newRow("auto, German question") << "translate"
                                               << "Into ${lang}: ${input}"
                                               << "auto"
                                               << "Guten Morgen, wie geht es dir?"
                                               << "Into English: Guten Morgen, wie geht es dir?"
                                               << "none";
        QTest::newRow("auto, English question") << "translate"
                                                << "Into ${lang}: ${input}"
                                                << "auto"
                                                << "Good morning"
                                                << "Into French: Good morning"
                                                << "none";
        // A stored code skips the recognition and goes into the text as it is: "de", not "German".
        QTest::newRow("stored code") << "translate"
                                     << "Into ${lang}: ${input}"
                                     << "de"
                                     << "Good morning"
                                     << "Into de: Good morning"
                                     << "none";
    }
    void request()
    {
        QFETCH(QString, key);
        QFETCH(QString, templateText);
        QFETCH(QString, stored);
        QFETCH(QString, question);
        QFETCH(QString, sent);
        QFETCH(QString, promptKey);
        if (!stored.isEmpty())
            defaults().setValue(SettingsKeys::quickQueryTranslateLanguageCode, stored);
        // Turned on so that the auto_search value checked below comes from the setting.
        f->context().defaults().groupStorage()->setAutoSearch(true);
        // The answer is set up before the ask, because the page sends the request as soon as the
        // ask begins.
        m_service.answer(answer(QStringLiteral("ok")));
        manager().beginAsk(key.isEmpty() ? nullptr : prompt(key, templateText), question);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        const QList<QJsonObject> bodies = m_service.bodies();
        // Also guards first() below, which must not be called on an empty list.
        QCOMPARE(bodies.size(), 1);
        const QJsonObject body = bodies.first();
        QCOMPARE(body.value("prompt").toString(), sent);
        QCOMPARE(body.value("prompt_key").toString(), promptKey);
        QCOMPARE(body.value("model").toString(), QStringLiteral("gpt-3.5"));
        QCOMPARE(body.value("from").toString(), QStringLiteral("ask"));
        QCOMPARE(body.value("stream").toBool(), true);
        QCOMPARE(body.value("auto_search").toBool(), true);
        // These keys must be missing altogether. An empty value would not do, and only contains()
        // can tell the two apart.
        for (const char *absent : {"system", "cid", "type", "eid", "chat_models"})
            QVERIFY2(!body.contains(QLatin1String(absent)), absent);
        QCOMPARE(manager().resultTextModel()->text, QStringLiteral("ok"));
    }

    // One request at a time; a failed one ends the ask and lets the next question go out.
    void oneRequestThenFailureThenNext()
    {
        // The 500 makes this request fail, with no text at all.
        m_service.answer(QByteArray(), {}, 0, 0, 500);
        manager().beginAsk(nullptr, QStringLiteral("first"));
        // The page has already sent the request for this ask. Both extra calls must be swallowed
        // while it runs, which the count of one body below confirms.
        manager().requestAnswer();
        manager().requestAnswer();
        QVERIFY(manager().isStartAsk());
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QVERIFY(!manager().isStartAsk());
        // The failure is kept in the result record, next to the text, so the panel can show it
        // after the ask has ended.
        QVERIFY(manager().resultTextModel()->error);
        QCOMPARE(m_service.bodies().size(), 1);
        m_service.answer(answer(QStringLiteral("second answer")));
        manager().beginAsk(nullptr, QStringLiteral("second"));
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(m_service.bodies().size(), 2);
        QCOMPARE(manager().resultTextModel()->text, QStringLiteral("second answer"));
    }

    // A new question from the text toolbar while an answer streams: the old stream stops and only the new
    // answer shows.
    void askWithPromptDuringStream()
    {
        const QByteArray slow = QuickAskService::piece("old ", false) + QuickAskService::piece("rest", true);
        // The answer is cut exactly after the first piece and then held back for a long pause, so
        // the second question falls between "old " and "rest".
        m_service.answer(slow, {int(QuickAskService::piece("old ", false).size())}, 2000);
        manager().beginAsk(nullptr, QStringLiteral("first"));
        // There is no record until the first piece arrives, so the optional is tested before its
        // text is read.
        QTRY_VERIFY(manager().resultTextModel() && manager().resultTextModel()->text == "old ");
        // The delay before the new answer leaves time to check the state in between, while the new
        // ask has no text yet.
        m_service.answer(answer(QStringLiteral("new")), {}, 0, 300);
        manager().askWithPrompt(nullptr, QStringLiteral("second"), QRectF(100, 100, 10, 10));
        settle(); // the stopped stream's last records
        // The old stream has delivered everything by now. Neither its text nor its end may have
        // reached the new ask, which is still waiting for its first record.
        QVERIFY(manager().isStartAsk());
        QCOMPARE(manager().askStatusType.value(), AskStatusType::ask);
        QVERIFY(!manager().resultTextModel());
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(manager().resultTextModel()->text, QStringLiteral("new"));
        QCOMPARE(m_service.bodies().size(), 2);
    }

    // Stop, then Retry at once: the stopped stream's records do not end the new ask.
    void stopThenRetry()
    {
        auto answerPanel = panel();
        // The closing piece is empty, so the stream would end without adding to "partial".
        m_service.answer(QuickAskService::piece("partial", false) + QuickAskService::piece("", true),
                         {int(QuickAskService::piece("partial", false).size())}, 2000);
        manager().beginAsk(nullptr, QStringLiteral("question"));
        QTRY_COMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::receiving);
        // Set up before Stop, because Retry follows without a pause and its request must already
        // find this answer.
        m_service.answer(answer(QStringLiteral("again")), {}, 0, 300);
        answerPanel->stopOrRetry(); // Stop
        // Compared without waiting: Stop finishes the ask at once and does not depend on the
        // stream's own end.
        QCOMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(answerPanel->stopRetryLabel().text, QStringLiteral("Retry"));
        answerPanel->stopOrRetry(); // Retry
        QCOMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::waitReceive);
        settle();
        // The stopped stream's last records are in, and the retried ask must still be open and
        // waiting.
        QVERIFY(manager().isStartAsk());
        QCOMPARE(manager().askStatusType.value(), AskStatusType::ask);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(answerPanel->resultText(), QStringLiteral("again"));
        QCOMPARE(m_service.bodies().size(), 2);
    }

    // The page's start of an ask: at once when opened on `ask`, never twice; an empty question finishes.
    void pageStartsAnAskOnce()
    {
        // Without a page nobody reacts to the ask, so beginAsk() alone sends no request.
        page.reset();
        m_service.answer(answer(QStringLiteral("a")), {}, 0, 200);
        manager().beginAsk(nullptr, QStringLiteral("question"));
        QCOMPARE(m_service.bodies().size(), 0);
        // A page created while the status is already `ask` has missed the change, so it has to
        // start the request from its constructor.
        page = std::make_unique<FastSmartSearchResultModel>(manager(), f->scheduler);
        QCOMPARE(page->status(), AskStatusType::ask);
        // The same status once more, while the request is running; the single body below shows
        // that it started nothing.
        manager().askStatusType.send(AskStatusType::ask);
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(m_service.bodies().size(), 1);

        // An empty question leaves the status at `none`. When `ask` is then sent by hand, the page
        // finishes at once, and the count stays at one body.
        manager().beginAsk(nullptr, QString());
        QCOMPARE(manager().askStatusType.value(), AskStatusType::none);
        manager().askStatusType.send(AskStatusType::ask);
        QCOMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(page->status(), AskStatusType::finish);
        QCOMPARE(m_service.bodies().size(), 1);
    }

    // A follow-up typed in the header: Return moves it into the question, empties the field and answers
    // into an emptied panel; Return with nothing typed does nothing.
    void followUp()
    {
        auto answerPanel = panel();
        m_service.answer(answer(QStringLiteral("first answer")));
        manager().beginAsk(nullptr, QStringLiteral("first"));
        QTRY_COMPARE(answerPanel->status(), AskStatusType::finish);
        // The header field is empty here, so Return must not repeat the first question.
        page->returnPressed();
        QCOMPARE(m_service.bodies().size(), 1);
        // The delay keeps the second answer away long enough to see the emptied panel and its
        // waiting state.
        m_service.answer(answer(QStringLiteral("second answer")), {}, 0, 300);
        manager().setResultPageInput(QStringLiteral("and then?"));
        page->returnPressed();
        QCOMPARE(manager().resultSearch(), std::optional<QString>(QStringLiteral("and then?")));
        QCOMPARE(manager().resultPageInput(), QString());
        QCOMPARE(answerPanel->resultText(), QString());
        QCOMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::waitReceive);
        QTRY_COMPARE(answerPanel->status(), AskStatusType::finish);
        // The follow-up goes out on its own, without the first question or its answer in the
        // prompt.
        QCOMPARE(m_service.bodies().last().value("prompt").toString(), QStringLiteral("and then?"));
        QCOMPARE(answerPanel->resultText(), QStringLiteral("second answer"));
    }

    // Backspace in the empty field: back to the question page when idle, a stop while streaming; with
    // text in the field it only edits.
    void backspace()
    {
        // The pause keeps the stream open while the header keys are tried.
        m_service.answer(QuickAskService::piece("slow", false) + QuickAskService::piece("", true),
                         {int(QuickAskService::piece("slow", false).size())}, 2000);
        manager().beginAsk(nullptr, QStringLiteral("question"));
        QTRY_VERIFY(manager().resultTextModel());
        // With text in the field, Backspace belongs to the editor and the stream goes on.
        manager().setResultPageInput(QStringLiteral("x"));
        page->editorCommand(EditorCommand::deleteBackward);
        QVERIFY(manager().isStartAsk());
        manager().setResultPageInput(QString());
        // The field is empty now, but only a backward delete stops the stream; moving the cursor
        // does not.
        page->editorCommand(EditorCommand::moveLeft);
        QVERIFY(manager().isStartAsk());
        // Two steps are needed to leave: this Backspace only stops the stream and stays on the
        // result page; the next one, with nothing running, returns to the question page and resets
        // the status.
        page->editorCommand(EditorCommand::deleteBackward);
        QVERIFY(!manager().isStartAsk());
        QCOMPARE(manager().askStatusType.value(), AskStatusType::finish);
        QCOMPARE(manager().pageType(), FastSmartSearchManage::PageType::result);
        page->editorCommand(EditorCommand::deleteBackward);
        QCOMPARE(manager().pageType(), FastSmartSearchManage::PageType::search);
        QCOMPARE(manager().askStatusType.value(), AskStatusType::none);
    }

    // The notice hides 1.5 s after the first of two copies.
    void copiedNotice()
    {
        QList<bool> shown;
        connect(page.get(), &FastSmartSearchResultModel::copiedChanged, this,
                [&shown](bool copied) { shown.append(copied); });
        // Time moves only when the test advances the scheduler. The second copy comes at 1000 and
        // must not restart the delay: the notice is still there at 1000 + 499 = 1499 and gone at
        // 1500. A restarted delay would last until 2500.
        page->setCopied();
        f->scheduler.advance(1000);
        page->setCopied();
        f->scheduler.advance(499);
        QVERIFY(page->copied());
        f->scheduler.advance(1);
        QVERIFY(!page->copied());
        // Only two changes are signalled: the second copy finds the notice already shown and emits
        // nothing.
        QCOMPARE(shown, (QList<bool>{true, false}));
    }

    // How a stream record turns into the panel's text and error flag.
    void reducer_data()
    {
        QTest::addColumn<std::optional<Record>>("record");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isError");
        const AINetwork::StreamError busy{QStringLiteral("The service is busy."), 500, false};
        // Taken from the same function that words stream errors, so the rows hold whatever the
        // wording is.
        const QString message = StreamErrorText::message(busy);
        Record plain;
        plain.text = QStringLiteral("answer");
        Record partial = plain;
        partial.error = busy;
        Record only;
        only.error = busy;
        // A record whose text already is the error message.
        Record same;
        same.text = message;
        same.error = busy;
        QTest::newRow("no record") << std::optional<Record>() << QString() << false;
        QTest::newRow("text") << std::optional(plain) << "answer" << false;
        // The text that arrived is kept, and the message follows after a carriage return, not a
        // line feed.
        QTest::newRow("text and error") << std::optional(partial) << "answer\r" + message << true;
        QTest::newRow("error alone") << std::optional(only) << message << true;
        // The message is not shown twice, and the result does not count as an error.
        QTest::newRow("error equal to the text") << std::optional(same) << message << false;
    }
    void reducer()
    {
        QFETCH(std::optional<Record>, record);
        QFETCH(QString, text);
        QFETCH(bool, isError);
        // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(ResultViewModel::shown(record), (ResultViewModel::Shown{text, isError}));
    }

    // The panel through one answer: nothing before, waiting, receiving, finished with Copy; Copy leaves
    // exactly the answer; Retry empties and asks again.
    void answerPanel()
    {
        auto answerPanel = panel();
        // Before any ask there is neither Stop nor Retry, so the label is empty.
        QCOMPARE(answerPanel->stopRetryLabel().text, QString());
        QVERIFY(!answerPanel->canCopy());
        // The delay before the first piece gives time to see the waiting state, and the pause
        // between the pieces gives time to see the receiving state. The cut falls right after the
        // line break.
        m_service.answer(QuickAskService::piece("Line one\n", false) +
                             QuickAskService::piece("<b>two</b>", true),
                         {int(QuickAskService::piece("Line one\n", false).size())}, 300, 200);
        manager().beginAsk(nullptr, QStringLiteral("question"));
        QCOMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::waitReceive);
        QCOMPARE(answerPanel->stopRetryLabel().image, QStringLiteral("small_stop"));
        QTRY_COMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::receiving);
        // A partial answer cannot be copied, even though its text is already shown.
        QVERIFY(!answerPanel->canCopy());
        QTRY_COMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::finish);
        QVERIFY(answerPanel->canCopy());
        answerPanel->copy();
        // The line break and the tags reach the clipboard unchanged: the answer is neither
        // rendered nor escaped on its way.
        QCOMPARE(m_clipboard, QStringList{QStringLiteral("Line one\n<b>two</b>")});
        QCOMPARE(m_copied, 1);

        m_service.answer(answer(QStringLiteral("again")), {}, 0, 200);
        answerPanel->stopOrRetry();
        // Checked right after the call: Retry clears the old text before the new answer arrives,
        // and Copy is off until then.
        QCOMPARE(answerPanel->resultText(), QString());
        QVERIFY(!answerPanel->canCopy());
        QVERIFY(!answerPanel->isError());
        QTRY_COMPARE(answerPanel->resultText(), QStringLiteral("again"));
        QCOMPARE(m_service.bodies().size(), 2);
        // Retry sends the same question again as a new request.
        QCOMPARE(m_service.bodies().last().value("prompt").toString(), QStringLiteral("question"));
    }

    // The service's own Translate prompt, as the prompt sync stores it, with a language chosen in the panel's
    // list: the request names that language.
    void theChosenLanguageReachesTheServicesTranslatePrompt()
    {
        QuickCommandModel commands(&f->store.controller);
        PromptSyncRun sync(f->store.controller, commands);
        // Empty means still running; once set, it tells whether the sync succeeded.
        std::optional<bool> synced;
        // Connected before the start, so the result cannot be missed.
        connect(&sync, &PromptSyncRun::finished, this, [&synced](bool ok) { synced = ok; });
        sync.start(f->store.user);
        QTRY_VERIFY_WITH_TIMEOUT(synced, 10000);
        QVERIFY(*synced);
        // Lets the store's background work end and its notifications arrive before the user's
        // prompts are read.
        f->store.controller.drainBackgroundTasks();
        QCoreApplication::processEvents();
        // The fake lists it with id 1.
        AIPrompt *translate = nullptr;
        for (AIPrompt *row : f->store.user->prompts()) {
            if (row->uniqueId() == QLatin1String("1"))
                translate = row;
        }
        QVERIFY(translate);
        QCOMPARE(translate->key(), QStringLiteral("translate"));

        // Works on the same manager and settings as the ask below. The choice is sent through the
        // list's subject, just as a tap on a row would report it.
        TranslateLanguageModel language(manager(), defaults());
        language.state().completeLanguageSelection.send(LanguageCode(LanguageCode::Code::de));
        m_service.answer(answer(QStringLiteral("Guten Morgen")));
        manager().beginAsk(translate, QStringLiteral("Good morning"));
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        const QList<QJsonObject> bodies = m_service.bodies();
        QCOMPARE(bodies.size(), 1);
        // The template is the service's own, and the chosen language goes into it as its code.
        QCOMPARE(bodies.first().value("prompt").toString(), QStringLiteral("Translate into de: Good morning"));
    }

    // A new translate target: nothing before any ask; during a stream it stops and asks once more.
    void translateTargetChange()
    {
        auto answerPanel = panel();
        // Changing the target before anything was asked must neither send a request nor move the
        // status.
        defaults().setValue(SettingsKeys::quickQueryTranslateLanguageCode, QStringLiteral("fr"));
        QCOMPARE(m_service.bodies().size(), 0);
        QCOMPARE(manager().askStatusType.value(), AskStatusType::none);

        AIPrompt *translate = prompt(QStringLiteral("translate"), QStringLiteral("Into ${lang}: ${input}"));
        // The pause keeps the French answer unfinished while the target changes.
        m_service.answer(QuickAskService::piece("Bonjour", false) + QuickAskService::piece("", true),
                         {int(QuickAskService::piece("Bonjour", false).size())}, 2000);
        manager().beginAsk(translate, QStringLiteral("Hello"));
        QTRY_COMPARE(answerPanel->chatStatus(), ResultViewModel::ChatStatus::receiving);
        // Set up before the setting changes, because that change alone triggers the second
        // request.
        m_service.answer(answer(QStringLiteral("Hallo")));
        defaults().setValue(SettingsKeys::quickQueryTranslateLanguageCode, QStringLiteral("de"));
        QTRY_COMPARE(answerPanel->resultText(), QStringLiteral("Hallo"));
        QTRY_COMPARE(manager().askStatusType.value(), AskStatusType::finish);
        // Lets the stopped stream's late records arrive before counting, so a further request
        // caused by them would show up.
        settle();
        const QList<QJsonObject> bodies = m_service.bodies();
        // One request for the ask and one for the change; the second repeats the question with the
        // new target.
        QCOMPARE(bodies.size(), 2);
        QCOMPARE(bodies.last().value("prompt").toString(), QStringLiteral("Into de: Hello"));
    }
};

QTEST_MAIN(tst_QuickAskAnswers)
#include "tst_QuickAskAnswers.moc"
