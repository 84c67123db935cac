// The quick-ask box on the panel's root (offscreen widgets, real store, answers from the fake service): the
// quick-action list's selection, running the highlighted action, the tip, the focus and the key hints.
#include "QuickAskFixture.h"
#include "QuickAskService.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Models/QuickAsk/FastSmartAskModel.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "Store/Entities/AIPrompt.h"
#include "Views/QuickAsk/BottomKeyboardShortcutView.h"
#include "Views/QuickAsk/FastSmartAskView.h"
#include "Views/QuickAsk/FastSmartSearchView.h"
#include "Views/QuickAsk/KeyHintButton.h"
#include "Views/QuickAsk/QuickActionListView.h"
#include "Views/QuickAsk/TopPromptView.h"
#include "WebPage/Transcript/ResultModel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <algorithm>

using AskStatusType = FastSmartSearchManage::AskStatusType;
using PageType = FastSmartSearchManage::PageType;

// Drives the box from both ends: text, Return and clicks go to the real widgets, while arrows and
// Esc go straight to the manager's key subject. The outcome is read from the list model's selected
// rows, the manager's published prompt, question and status, and the events logged by the store.
// Each test and each data row starts with a new fixture holding four prompts and a new root view,
// while the fake service lasts for the whole class. The box exists only while the manager is on
// its search page, so it is looked up afresh after a page change.
class tst_FastSmartAskView : public QObject
{
    Q_OBJECT

    QuickAskService m_service;
    std::unique_ptr<QuickAskFixture> f;
    // Built on the manager inside f, so it has to go before f; being declared after it gives the
    // same order if the test object is destroyed early.
    std::unique_ptr<FastSmartSearchView> root;

    FastSmartSearchManage &manager() { return *f->manager; }
    // Null while the result page shows, so list() and the typing helper may be used only on the
    // search page.
    FastSmartAskView *box() { return root->searchPage(); }
    QuickActionListModel &list() { return box()->model().list(); }

    // The prompt is attached to the user and saved at once. The bar number sets its place among
    // the quick actions, and the inUse mark decides whether it is listed there at all.
    AIPrompt *prompt(const QString &name, const QString &uniqueId, qint64 bar,
                     const QString &inUse = QStringLiteral("<<chat>>"))
    {
        auto *made = f->store.view()->insert<AIPrompt>();
        made->setName(name);
        made->setUniqueId(uniqueId);
        made->setInUse(inUse);
        made->setBarSortIndex(bar);
        f->store.user->addPromptsObject(made);
        f->store.save();
        return made;
    }
    // Typed into the field; the field reports its text on the next turn of the event loop.
    void type(const QString &text)
    {
        QTest::keyClicks(box()->field()->field(), text);
        // Compared with the whole field and not with the argument, because typing adds to what is
        // there: "t" followed by "zz" gives "tzz". With an empty argument nothing is typed and the
        // comparison holds at once.
        QTRY_COMPARE(list().realTimeInput(), box()->field()->text());
    }
    // Bypasses the widgets' key events. A Return sent this way leaves the selection as it is; the
    // tests that run an action press Return in the field instead.
    void key(quint32 code) { manager().keyDownSubject.send(code); }
    // Gathers every lit row, so comparing with a one-element list also proves that no second row
    // is lit. A prompt has its plain id as a match and the id with "_useCommandId" in the list of
    // actions to run, which tells its two rows apart.
    QStringList selectedRows()
    {
        QStringList ids;
        for (int row = 0; row < list().rowCount(); ++row) {
            if (list().index(row).data(QuickActionListModel::SelectedRole).toBool())
                ids.append(list().index(row).data(QuickActionListModel::IdRole).toString());
        }
        return ids;
    }
    QStringList eventsNamed(const QString &prefix)
    {
        QStringList found;
        for (const QString &event : f->store.events) {
            if (event.startsWith(prefix))
                found.append(event);
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        // Calls from the page side are swallowed, as no test here looks at them.
        ResultModel::setBridgeWriter([](const ChatBridgeCall &) {});
    }
    void cleanupTestCase() { ResultModel::releasePage(); }
    void init()
    {
        m_service.fake.reset();
        f = std::make_unique<QuickAskFixture>(m_service.transport());
        prompt(QStringLiteral("Translate"), QStringLiteral("t1"), 1);
        prompt(QStringLiteral("Rewrite"), QStringLiteral("r1"), 2, QStringLiteral("<<ask>>"));
        prompt(QStringLiteral("Explain Codes"), QStringLiteral("e1"), 3);
        // Its mark is neither chat nor ask, so this prompt must never turn up in the rows that the
        // tests compare.
        prompt(QStringLiteral("Elsewhere"), QStringLiteral("x1"), 4, QStringLiteral("<<other>>"));
        // Made after the prompts are saved, so the first list already holds them.
        root = std::make_unique<FastSmartSearchView>(manager(), f->store.view(),
                                                     f->context().defaults().localStorage());
        root->show();
    }
    void cleanup()
    {
        // The view goes first because it works on the manager that the fixture owns. The service
        // outlives both, so its queue is drained last, before the next test begins.
        root.reset();
        f.reset();
        m_service.queue.drain();
    }

    // The rows by state: idle, matches, no match; the Ask row only with text.
    void sections()
    {
        QVERIFY(box());
        // Headings and the blank divider are rows too, so row numbers count them: when idle, row 0
        // is the heading and row 1 the first prompt.
        auto titles = [this] {
            QStringList shown;
            for (int row = 0; row < list().rowCount(); ++row)
                shown.append(list().index(row).data().toString());
            return shown;
        };
        QCOMPARE(titles(), (QStringList{"Quick Actions", "Translate", "Rewrite", "Explain Codes"}));
        QVERIFY(selectedRows().isEmpty());
        type(QStringLiteral("t"));
        // The match may lie anywhere in the name and ignores case: "t" finds Translate and Rewrite
        // but not Explain Codes. The matches come on top, and the full list follows under its own
        // heading.
        QCOMPARE(titles(),
                 (QStringList{"Quick Actions", "Translate", "Rewrite", "", "Run action on input text",
                              "Ask Orbel", "Translate", "Rewrite", "Explain Codes"}));
        // The first match is highlighted without any arrow key, and its prompt is published to the
        // manager.
        QCOMPARE(selectedRows(), QStringList{"t1"});
        QCOMPARE(manager().aiPrompt()->uniqueId(), QStringLiteral("t1"));
        QCOMPARE(manager().search(), QStringLiteral("t"));
        type(QStringLiteral("zz"));
        QCOMPARE(titles(), (QStringList{"Run action on input text", "Ask Orbel", "Translate", "Rewrite",
                                        "Explain Codes"}));
        // The field now holds "tzz", which matches nothing, so the highlight falls to the Ask row.
        // That row has an id of its own but stands for no prompt, hence the empty aiPrompt below.
        QCOMPARE(selectedRows(), QStringList{"ask_orbel"});
        QCOMPARE(list().hitPromptId(), std::optional<QString>(QStringLiteral("ask_orbel")));
        QVERIFY(!manager().aiPrompt());
    }

    // Arrows: the first row from nothing, no wrap at either end, one lit row for a prompt shown twice.
    void arrows()
    {
        key(QuickAskDesktop::keyUpArrow);
        QCOMPARE(selectedRows(), QStringList{"t1_useCommandId"});
        QCOMPARE(list().hitPromptId(), std::optional<QString>(QStringLiteral("t1")));
        key(QuickAskDesktop::keyUpArrow);
        QCOMPARE(selectedRows(), QStringList{"t1_useCommandId"});
        // From t1 the three presses go to r1, to e1 and then nowhere, as e1 is the last row.
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        QCOMPARE(selectedRows(), QStringList{"e1_useCommandId"});
        key(QuickAskDesktop::keyReturn);
        QCOMPARE(selectedRows(), QStringList{"e1_useCommandId"});

        type(QStringLiteral("rew"));
        QCOMPARE(selectedRows(), QStringList{"r1"});
        // The divider and the heading between the match and the Ask row are stepped over, so one
        // press is enough.
        key(QuickAskDesktop::keyDownArrow);
        QCOMPARE(selectedRows(), QStringList{"ask_orbel"});
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        // Rewrite is now listed both as a match and as an action; only the lower row is lit, yet
        // both ids lead to the same prompt r1.
        QCOMPARE(selectedRows(), QStringList{"r1_useCommandId"});
        QCOMPARE(list().hitPromptId(), std::optional<QString>(QStringLiteral("r1")));
        QCOMPARE(manager().aiPrompt()->uniqueId(), QStringLiteral("r1"));
    }

    // The selected prompt deleted: either arrow takes the first row.
    void selectedPromptDeleted()
    {
        type(QStringLiteral("expl"));
        // The four presses go from the match e1 to Ask, then t1, r1 and e1 in the full list.
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        key(QuickAskDesktop::keyDownArrow);
        QCOMPARE(selectedRows(), QStringList{"e1_useCommandId"});
        // The only match for "expl" is the same object as the selected row, so deleting it removes
        // both of its rows and the selection with them.
        f->store.view()->deleteObject(list().hitItems().constFirst());
        f->store.save();
        QVERIFY(selectedRows().isEmpty());
        key(QuickAskDesktop::keyDownArrow);
        // The text still stands but matches nothing, so the first row that can be selected is now
        // Ask.
        QCOMPARE(selectedRows(), QStringList{"ask_orbel"});
    }

    // Emptying the field clears the matches and the selection and publishes no prompt; text arriving while
    // the manager shows its result page only changes the typed text.
    void emptyingAndOtherPages()
    {
        type(QStringLiteral("tr"));
        QVERIFY(manager().aiPrompt());
        // Text set by code is reported at once, unlike typed text, so the checks below need no
        // waiting.
        box()->field()->setText(QString());
        QVERIFY(list().hitItems().isEmpty());
        QVERIFY(!list().hitPromptId());
        QVERIFY(list().selectId().isEmpty());
        QVERIFY(!manager().aiPrompt());

        // A model of its own on the same manager, because the box and its list are gone once the
        // manager shows the result page.
        QuickActionListModel other(manager(), f->store.view(), f->store.user);
        other.setRealTimeInput(QStringLiteral("tr"));
        QCOMPARE(other.selectId(), QStringLiteral("t1"));
        manager().setPageType(PageType::result);
        other.setRealTimeInput(QStringLiteral("rewrite"));
        QCOMPARE(other.realTimeInput(), QStringLiteral("rewrite"));
        // "rewrite" would have selected r1, so t1 still being there shows that no new matching
        // took place.
        QCOMPARE(other.selectId(), QStringLiteral("t1"));
        QCOMPARE(other.hitItems().size(), 1);
    }

    // runHitAction: what beginAsk gets and what is logged.
    void runHitAction_data()
    {
        // An empty prompt column stands for no prompt, and an empty question for no question at
        // all.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("event");

        QTest::newRow("Ask with text") << "hello" << 0 << ""
                                       << "hello"
                                       << "fastSmartAsk_use_shortcut_prompt {firstInput: 1, promptName: }";
        // Text that served to find the prompt is not passed on as the question, so firstInput is 0
        // and nothing is asked.
        QTest::newRow("match row: the prompt without text")
            << "transl" << 0 << "t1"
            << ""
            << "fastSmartAsk_use_shortcut_prompt {firstInput: 0, promptName: Translate}";
        // The three presses go from the match t1 to Ask, then t1 and r1 in the full list. A row
        // from that list takes the typed text as its question.
        QTest::newRow("prompt row: prompt and text")
            << "transl" << 3 << "r1"
            << "transl"
            << "fastSmartAsk_use_shortcut_prompt {firstInput: 1, promptName: Rewrite}";
        QTest::newRow("nothing typed: the prompt alone")
            << "" << 1 << "t1"
            << ""
            << "fastSmartAsk_use_shortcut_prompt {firstInput: 0, promptName: Translate}";
    }
    void runHitAction()
    {
        QFETCH(QString, typed);
        QFETCH(int, downs);
        QFETCH(QString, prompt);
        QFETCH(QString, question);
        QFETCH(QString, event);
        m_service.answer(QuickAskService::piece("answer", true));
        type(typed);
        for (int i = 0; i < downs; ++i)
            key(QuickAskDesktop::keyDownArrow);
        // Sent to the field as a real key event, since that is the way an action is run.
        QTest::keyClick(box()->field()->field(), Qt::Key_Return);
        QCOMPARE(manager().pageType(), PageType::result);
        QCOMPARE(manager().aiPrompt() ? manager().aiPrompt()->uniqueId() : QString(), prompt);
        // The marker keeps a missing question apart from an empty one: publishing an empty string
        // would fail here.
        QCOMPARE(manager().resultSearch().value_or(QStringLiteral("<none>")),
                 question.isEmpty() ? QStringLiteral("<none>") : question);
        QCOMPARE(eventsNamed(QStringLiteral("fastSmartAsk_use")), QStringList{event});
        // With a question the ask is still under way right after the key; without one the result
        // page opens but no ask starts.
        QCOMPARE(manager().askStatusType.value(),
                 question.isEmpty() ? AskStatusType::none : AskStatusType::ask);
        QVERIFY(!box());
    }

    // Nothing runs without a highlighted action, while asking, or for the action chosen in an earlier box.
    void runHitActionRefuses()
    {
        QTest::keyClick(box()->field()->field(), Qt::Key_Return);
        QCOMPARE(manager().pageType(), PageType::search);
        QVERIFY(!box()->hints()->runActionHint()->isEnabled());

        // "hi" matches no prompt, so Ask is highlighted and only the running ask can hold Return
        // back.
        type(QStringLiteral("hi"));
        manager().askStatusType.send(AskStatusType::ask);
        QTest::keyClick(box()->field()->field(), Qt::Key_Return);
        QCOMPARE(manager().pageType(), PageType::search);
        manager().askStatusType.send(AskStatusType::none);

        // Chosen, run, then back: the new box has nothing highlighted and Return does nothing.
        m_service.answer(QuickAskService::piece("answer", true));
        key(QuickAskDesktop::keyDownArrow);
        QCOMPARE(selectedRows(), QStringList{"t1_useCommandId"});
        QTest::keyClick(box()->field()->field(), Qt::Key_Return);
        QCOMPARE(manager().pageType(), PageType::result);
        manager().backToSearch();
        QVERIFY(box());
        QVERIFY(!box()->hints()->runActionHint()->isEnabled());
        QTest::keyClick(box()->field()->field(), Qt::Key_Return);
        QCOMPARE(manager().pageType(), PageType::search);
        // Return was pressed four times and ran an action once; the three refused presses must not
        // be logged.
        QCOMPARE(eventsNamed(QStringLiteral("fastSmartAsk_use")).size(), 1);
    }

    // A click on a row is Return with that row (a prompt row with nothing typed: the prompt alone); Run
    // Action is Return with the highlighted row.
    void clickAndRunActionHint()
    {
        QuickActionListView *view = box()->list();
        // Row 3 is Explain Codes, after the heading, Translate and Rewrite.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list().index(3)).center());
        QCOMPARE(manager().pageType(), PageType::result);
        QCOMPARE(manager().aiPrompt()->uniqueId(), QStringLiteral("e1"));
        QVERIFY(!manager().resultSearch());

        manager().backToSearch();
        m_service.answer(QuickAskService::piece("answer", true));
        // "hello" matches nothing, so the highlighted row behind the hint is Ask. The prompt left
        // from the click above must not be carried into this ask.
        type(QStringLiteral("hello"));
        QTest::mouseClick(box()->hints()->runActionHint(), Qt::LeftButton);
        QCOMPARE(manager().pageType(), PageType::result);
        QVERIFY(!manager().aiPrompt());
        QCOMPARE(manager().resultSearch(), std::optional<QString>(QStringLiteral("hello")));
    }

    // The tip: only in the first box opened from the guide; 520 points make it two lines high.
    void tip()
    {
        SettingsStore &defaults = f->context().defaults().localStorage();
        QVERIFY(!box()->tip());
        // Hiding the panel records the box as shown even though it had no tip.
        root->hide();
        QVERIFY(defaults.boolValue(FastSmartAskModel::shownKey));

        // Puts back the state before a first showing. The trip to the result page and back is
        // needed because the tip is decided when a box is made, and the old box was made without
        // the guide flag.
        defaults.remove(FastSmartAskModel::shownKey);
        manager().status().fromGuide = true;
        manager().setPageType(PageType::result);
        manager().backToSearch();
        root->show();
        QVERIFY(box()->tip());
        QVERIFY(box()->tip()->isVisible());
        // It names the keys that close the panel: those of the default hot key, Ctrl+Alt+Space.
        QList<QLabel *> caps;
        // Only the key caps carry an accessible name; the tip's other labels are passed over.
        for (QLabel *label : box()->tip()->findChildren<QLabel *>()) {
            if (!label->accessibleName().isEmpty())
                caps.append(label);
        }
        // The order in which children are found need not be their order on screen, so the caps are
        // sorted from left to right before the names are compared.
        std::sort(caps.begin(), caps.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        QStringList keys;
        for (QLabel *cap : caps) {
            QVERIFY(!cap->pixmap().isNull());
            keys.append(cap->accessibleName());
        }
        QCOMPARE(keys, (QStringList{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Space")}));
        root->hide();
        QVERIFY(!manager().status().fromGuide);

        // The guide flag is set again, but the hide above has also recorded the box as shown, and
        // that alone keeps the tip away.
        manager().status().fromGuide = true;
        manager().setPageType(PageType::result);
        manager().backToSearch();
        root->show();
        QVERIFY(!box()->tip());

        // Grows the text until it just breaks into two lines, so the test depends on no font's
        // width. One letter fewer is then the longest text that still fits on one line, which
        // checks both sides of the limit.
        QString wide;
        while (!TopPromptView::measuresMultiLine(wide))
            wide += QLatin1Char('m');
        QCOMPARE(TopPromptView(wide).height(), 60);
        wide.chop(1);
        QCOMPARE(TopPromptView(wide).height(), 30);
    }

    // The field takes the focus 0.5 s after the box comes, once for the same page type; in no window, none.
    void focus()
    {
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));
        // Takes away any focus the field already has, so that the final check can only be met by
        // the request.
        box()->field()->field()->clearFocus();
        int requests = 0;
        connect(&box()->model(), &FastSmartAskModel::focusRequested, this, [&requests] { ++requests; });
        // The page type is already search. Setting it again must still bring one focus request,
        // and not a second one for the box made in init.
        manager().setPageType(PageType::search);
        // The fixture's scheduler is moved on by hand, so the delay passes without real waiting.
        f->scheduler.advance(FastSmartAskModel::focusDelayMs);
        QCOMPARE(requests, 1);
        QTRY_VERIFY(box()->field()->field()->hasFocus());

        root->hide();
        // This box has no parent and is never shown. Its delay runs out just the same, but the
        // field must not take the focus.
        FastSmartAskView loose(manager(), f->store.view(), f->store.user,
                               f->context().defaults().localStorage());
        f->scheduler.advance(FastSmartAskModel::focusDelayMs);
        QVERIFY(!loose.field()->field()->hasFocus());
    }

    // Esc: clears the text, then closes the panel, each logged; on the result page nothing here; the hint's
    // click is the key.
    void escape()
    {
        // The other tests work without starting the manager; here it has to run so that the hot
        // key can open the panel.
        manager().start();
        f->hotKey();
        QVERIFY(f->showing());
        type(QStringLiteral("abc"));
        KeyHintButton *esc = box()->hints()->escapeHint();
        QCOMPARE(esc->title(), QStringLiteral("Clear Content"));
        // With text in the field, Esc only empties it: the panel stays open and the hint changes
        // its title to what the next Esc will do.
        key(QuickAskDesktop::keyEscape);
        QCOMPARE(box()->field()->text(), QString());
        QCOMPARE(manager().search(), QString());
        QCOMPARE(esc->title(), QStringLiteral("Close Window"));
        QVERIFY(f->showing());
        QTest::mouseClick(esc, Qt::LeftButton);
        QVERIFY(!f->showing());
        QCOMPARE(eventsNamed(QStringLiteral("fastSmartAsk_esc")),
                 (QStringList{"fastSmartAsk_esc_clear_content", "fastSmartAsk_esc_close"}));

        f->hotKey();
        QVERIFY(f->showing());
        FastSmartAskModel &model = box()->model();
        manager().setPageType(PageType::result);
        // Handed straight to the box's model, which must leave the key alone once the manager is
        // on another page.
        model.handleEscape(QuickAskDesktop::keyEscape);
        QVERIFY(f->showing());
    }
};

// Creates the QApplication before any test function runs, so initTestCase can already set the
// palette on it.
QTEST_MAIN(tst_FastSmartAskView)
#include "tst_FastSmartAskView.moc"
