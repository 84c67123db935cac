/*
 * Runs the prompt picker's model, alone or inside its view, against a store and a settings file
 * made afresh for each test. add() fills the store, data() makes the object a host shares with the
 * picker, and picker() builds the view on both; choices and settings clicks come back as signals
 * of the shared object. Tests without a shown view call shown() on the model themselves. Timed
 * steps happen only when m_scheduler is advanced, and many tests stop one millisecond short of a
 * delay to pin its exact length. Popovers and store updates are awaited through the event loop
 * instead.
 */
#include "../../Store/StoreFixture.h"
#include "../../common/ManualScheduler.h"
#include "../../common/ScreenshotLooks.h"

#include "Core/Prompts/PromptQueries.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Store/Engine/LiveFetch.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Views/Prompts/OrbelBarPromptView.h"
#include "Views/QuickAsk/LanguageCodesView.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
using Key = OrbelBarPromptViewModel::Key;

// An active window with a message editor holding "hello" whose host takes Return and the four arrows.
struct EditorWindow
{
    EditorWindow()
        : controller(new AICustomTextEditorController(&window))
    {
        AICustomTextEditorView::StateData state;
        QList<KeyCombo> combos;
        // The host has to claim these keys, or the editor would treat them as ordinary text input
        // and the picker would have nothing to react to.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            combos.append(KeyCombo::fromQt(QKeyCombination(key)));
        state.returnKeyboardShortcuts = combos;
        auto *view = new AICustomTextEditorView(controller, state, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        view->setText(QStringLiteral("hello"));
        window.show();
        window.activateWindow();
        // A failing QVERIFY would only return from this constructor and let the test go on with an
        // inactive window, so the run is ended here instead.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the editor's window did not become active");
        controller->textView()->setFocus();
    }
    void setCaret(int at)
    {
        QTextCursor cursor = controller->textView()->textCursor();
        cursor.setPosition(at);
        controller->textView()->setTextCursor(cursor);
    }
    int caret() const { return controller->textView()->textCursor().position(); }

    // Declared before `controller` because members are initialised in this order, and the
    // constructor passes &window to the new controller.
    QWidget window;
    AICustomTextEditorController *controller;
};

// The pointer over a row, leaving the list, or pressing and releasing at a point of the list.
void send(QListView *list, QEvent::Type type, const QPoint &at, Qt::MouseButton button = Qt::NoButton)
{
    // A list view handles the mouse on its viewport, and visualRect() answers in the viewport's
    // coordinates, so both the target and the points refer to it.
    QWidget *viewport = list->viewport();
    if (type == QEvent::Leave) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport, &leave);
        return;
    }
    // The fifth argument is the set of buttons held during the event: the pressed one for a press,
    // none for a release or a move. Qt delivers a move with no button held only to a widget that
    // tracks the mouse.
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

QPoint rowCenter(QListView *list, int row)
{
    // The row must be laid out and visible, because visualRect() is empty for a hidden row and its
    // centre would miss.
    return list->visualRect(list->model()->index(row, 0)).center();
}

void click(QListView *list, const QPoint &at)
{
    // The move comes first, as with a real pointer, so the row is already hovered when the press
    // arrives.
    send(list, QEvent::MouseMove, at);
    send(list, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(list, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}
} // namespace

// The prompt picker over a real store: search, heights, keys, the translate prompt's language list, the
// settings button, the rows' hover, colours and pins. Delays are stepped with a manual scheduler.
class tst_OrbelBarPromptView : public QObject
{
    Q_OBJECT
private:
    // Made anew in init(), so no prompt or setting passes from one test to the next. `m_user`
    // points into this store and is valid only until cleanup().
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<SettingsStore> m_settings;
    AIUser *m_user = nullptr;
    // One clock serves all tests. advance() steps it by an amount from where it stands, so tests
    // count in delays and not in absolute times.
    ManualScheduler m_scheduler;
    // Grows with each add(), so prompts sort in the order they were added. It is not reset between
    // tests, as only the order matters.
    double m_sort = 0;

    AIPrompt *add(const QString &name, const QString &key = {},
                  const QString &inUse = QStringLiteral("<<chat>>"))
    {
        auto *prompt = m_store->view()->insert<AIPrompt>();
        prompt->setName(name);
        // The id is made from the name, so two prompts of one test need different names.
        prompt->setUniqueId(QStringLiteral("id-") + name);
        // Without a key the attribute stays unset, as for an ordinary prompt; the key "translate"
        // is what gives a prompt its language list.
        if (!key.isEmpty())
            prompt->setKey(key);
        prompt->setInUse(inUse);
        prompt->setSortNumber(++m_sort);
        m_user->addPromptsObject(prompt);
        // Saved on every call, so the picker's queries and any later store see the prompt and its
        // link to the user.
        m_store->view()->saveData();
        return prompt;
    }
    QList<AIPrompt *> addNumbered(int count)
    {
        QList<AIPrompt *> prompts;
        // Names count from 0, so "Prompt 2" is row 2 as long as nothing was added before.
        for (int i = 0; i < count; ++i)
            prompts.append(add(QStringLiteral("Prompt %1").arg(i)));
        return prompts;
    }

    std::unique_ptr<OrbelBarPromptData> data(bool isSetPin = false, bool autoSelected = true)
    {
        // Every picker here stores its language under the toolbar's key. `isSetPin` turns the pins
        // on, and `autoSelected` lets the first row be highlighted after a delay.
        return std::make_unique<OrbelBarPromptData>(m_settings.get(), OrbelBarPromptData::toolbarStorageKey,
                                                    isSetPin, autoSelected);
    }
    std::unique_ptr<OrbelBarPromptView> picker(OrbelBarPromptData &shared,
                                               AICustomTextEditorController *controller = nullptr,
                                               const QString &search = {})
    {
        return std::make_unique<OrbelBarPromptView>(m_user, shared, controller, search, m_scheduler);
    }
    static QStringList names(const QList<AIPrompt *> &prompts)
    {
        QStringList result;
        for (const AIPrompt *prompt : prompts)
            result.append(prompt->name());
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QSignalSpy keeps signal arguments as QVariant, and the tests take the chosen prompt back
        // out with value<AIPrompt *>(), which needs the pointer type known to the meta-type
        // system.
        qRegisterMetaType<AIPrompt *>();
        // QApplication takes ownership of the style, so it is set once and never deleted here.
        QApplication::setStyle(new AppStyle);
    }
    void init()
    {
        AppPalette::apply(*qApp, AppPalette::Look::Light);
        m_store = std::make_unique<StoreFixture>();
        m_settings = std::make_unique<SettingsStore>(m_store->dir.filePath(QStringLiteral("local.conf")));
        m_user = m_store->view()->insert<AIUser>();
        m_user->setId(QStringLiteral("user-1"));
        m_store->view()->saveData();
        // This hook is shared by all models. A test that stops early leaves its own function in
        // it, which refers to a local variable of that test, so it is emptied before each one.
        OrbelBarPromptViewModel::settingsWindow() = {};
    }
    void cleanup()
    {
        // The settings file lies in the store fixture's directory, so the settings are closed
        // before the fixture goes.
        m_settings.reset();
        m_store.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"Translate", "Explain", "Summarize", "翻译"};
        // All four names belong to the chat or ask scene. "Read aloud", added in the test under
        // the read scene, must not turn up in any row.
        QTest::newRow("empty lists all") << "" << all;
        QTest::newRow("contained, any case") << "trans" << QStringList{"Translate"};
        // No name contains "Tq", so only its first letter can match, and that comparison respects
        // case: "T" finds Translate, while "t" in the next row finds nothing.
        QTest::newRow("first letter in its case") << "Tq" << QStringList{"Translate"};
        QTest::newRow("first letter in another case") << "tq" << QStringList{};
        // None of the names contains an "f"; the match comes from the transcription of the Chinese
        // name, fanyi.
        QTest::newRow("pinyin initial") << "f" << QStringList{"翻译"};
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        add(QStringLiteral("Translate"), QStringLiteral("translate"));
        add(QStringLiteral("Explain"));
        add(QStringLiteral("Summarize"), {}, QStringLiteral("<<ask>>"));
        add(QString::fromUtf8("翻译"));
        add(QStringLiteral("Read aloud"), {}, QStringLiteral("<<read>>"));
        auto shared = data();
        OrbelBarPromptViewModel model(m_user, *shared, search, m_scheduler);
        QCOMPARE(names(model.visiblePrompts()), found);
        // The same search a second time, transcriptions remembered.
        QCOMPARE(names(model.visiblePrompts()), found);
    }

    void listHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        // Three rows take 102, which is 34 each. Ten would take 340, but the list stops at 204,
        // the height of six rows, and scrolls.
        QTest::newRow("10 scroll") << 10 << 204;
        QTest::newRow("3") << 3 << 102;
    }
    void listHeight()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        addNumbered(count);
        auto shared = data();
        auto view = picker(*shared);
        view->show();
        QCOMPARE(view->listView()->height(), height);
        QCOMPARE(view->model()->listHeight(), height);
        QVERIFY(view->model()->showView());
    }

    void aUserWithoutPromptsSeesThePickerClose()
    {
        // The user does have a prompt, but one of the read scene, which the picker does not list,
        // so the list is empty.
        add(QStringLiteral("Read aloud"), {}, QStringLiteral("<<read>>"));
        auto shared = data();
        auto view = picker(*shared);
        // The spy is attached before show(), because showing the picker is what makes it close.
        QSignalSpy closed(view->model(), &OrbelBarPromptViewModel::showViewChanged);
        view->show();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!view->model()->showView());
    }

    void aSearchWithoutMatchCloses()
    {
        addNumbered(3);
        auto shared = data();
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        model.shown();
        // A new search moves the highlight to its first match, here the only one, without any step
        // of the scheduler.
        model.setSearchKey(QStringLiteral("2"));
        QCOMPARE(model.selectPrompt()->name(), QStringLiteral("Prompt 2"));
        QVERIFY(model.showView());
        model.setSearchKey(QStringLiteral("zzz"));
        // The scheduler is not advanced here; QTRY_VERIFY runs the event loop until the picker has
        // closed.
        QTRY_VERIFY(!model.showView());
    }

    void firstHighlightFollowsTheHost()
    {
        const QList<AIPrompt *> prompts = addNumbered(3);
        for (const bool autoSelected : {true, false}) {
            auto shared = data(false, autoSelected);
            OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
            model.shown();
            // Row 2 is highlighted while the delay is still running, so the outcome shows whether
            // the delayed step happened: it puts row 0 in its place with `autoSelected` and leaves
            // row 2 alone without it.
            model.setSelectPrompt(prompts[2]);
            m_scheduler.advance(OrbelBarPromptViewModel::firstHighlightDelayMs - 1);
            QCOMPARE(model.selectPrompt(), prompts[2]);
            m_scheduler.advance(1);
            // The delayed first highlight replaces what was highlighted meanwhile.
            QCOMPARE(model.selectPrompt(), autoSelected ? prompts[0] : prompts[2]);
        }
    }

    void upAndDown_data()
    {
        QTest::addColumn<int>("from"); // -1: no highlight
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("to");
        QTest::newRow("up on the first wraps") << 0 << true << 2;
        QTest::newRow("down on the last wraps") << 2 << false << 0;
        QTest::newRow("up") << 2 << true << 1;
        QTest::newRow("down") << 0 << false << 1;
        // Without a highlight both directions start at row 0; up does not wrap to the last row in
        // this case.
        QTest::newRow("up without highlight") << -1 << true << 0;
        QTest::newRow("down without highlight") << -1 << false << 0;
    }
    void upAndDown()
    {
        QFETCH(int, from);
        QFETCH(bool, up);
        QFETCH(int, to);
        const QList<AIPrompt *> prompts = addNumbered(3);
        // Automatic highlighting is off, so only the key can move the highlight.
        auto shared = data(false, false);
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        model.shown();
        model.setSelectPrompt(from < 0 ? nullptr : prompts[from]);
        QSignalSpy scrolled(&model, &OrbelBarPromptViewModel::scrollRequested);
        model.handleKey(up ? Key::up : Key::down);
        QCOMPARE(model.selectPrompt(), prompts[to]);
        // Each key press asks for one scroll, so that a row reached by wrapping is brought into
        // view.
        QCOMPARE(scrolled.count(), 1);
    }

    void returnSendsOnceAndClosesOnTheNextTurn()
    {
        const QList<AIPrompt *> prompts = addNumbered(3);
        auto shared = data();
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        model.shown();
        QSignalSpy chosen(shared.get(), &OrbelBarPromptData::selectComplete);
        model.setSelectPrompt(prompts[1]);
        model.handleKey(Key::returnKey);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<AIPrompt *>(), prompts[1]);
        // Return sends the prompt and drops the highlight at once, but the picker itself stays up
        // until the scheduler's next turn.
        QVERIFY(!model.selectPrompt());
        QVERIFY(model.showView());
        // advance(0) runs what is due now without moving the clock, so the delayed first highlight
        // does not come in between.
        m_scheduler.advance(0);
        QVERIFY(!model.showView());
        // With the highlight gone there is nothing to send, and the count stays at 1.
        model.handleKey(Key::returnKey);
        QCOMPARE(chosen.count(), 1);
    }

    void returnWithAnEmptyListDoesNothing()
    {
        // shown() is not called, so the picker does not close over its empty list, and the last
        // check looks at the keys alone.
        auto shared = data();
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        QSignalSpy chosen(shared.get(), &OrbelBarPromptData::selectComplete);
        model.handleKey(Key::returnKey);
        model.handleKey(Key::down);
        // Gives any work the keys might have scheduled a full second to show itself.
        m_scheduler.advance(1000);
        QCOMPARE(chosen.count(), 0);
        QVERIFY(!model.selectPrompt());
        QVERIFY(model.showView());
    }

    void editorKeysOnlyWithoutModifiersAndWhileShown()
    {
        const QList<AIPrompt *> prompts = addNumbered(3);
        auto shared = data(false, false);
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        model.shown();
        // Shift with Down belongs to the editor's own text selection, so the picker must leave it
        // alone.
        model.handleEditorKey(KeyCombo::fromQt(QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)));
        QVERIFY(!model.selectPrompt());
        model.handleEditorKey(KeyCombo::fromQt(QKeyCombination(Qt::Key_Down)));
        QCOMPARE(model.selectPrompt(), prompts[0]);
        // Closing drops the highlight, and a key arriving afterwards must not set a new one.
        model.setShowView(false);
        model.handleEditorKey(KeyCombo::fromQt(QKeyCombination(Qt::Key_Down)));
        QVERIFY(!model.selectPrompt());
    }

    void leftAndRightMoveTheCaretAndClose_data()
    {
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("after");
        // The text is "hello", so position 5 is its end and 0 its start. At either edge the caret
        // stays put, yet the picker still closes.
        QTest::newRow("right") << 2 << true << 3;
        QTest::newRow("right at the end") << 5 << true << 5;
        QTest::newRow("left") << 2 << false << 1;
        QTest::newRow("left at the start") << 0 << false << 0;
    }
    void leftAndRightMoveTheCaretAndClose()
    {
        QFETCH(int, caret);
        QFETCH(bool, right);
        QFETCH(int, after);
        addNumbered(3);
        EditorWindow editor;
        auto shared = data();
        auto view = picker(*shared, editor.controller);
        // The view is never shown in this test, so the model is told by hand that it is on screen.
        view->model()->shown();
        editor.setCaret(caret);
        // The key goes to the editor and not to the picker. It has to reach the model through the
        // controller and still move the caret, because the host has claimed the arrows.
        QTest::keyClick(editor.controller->textView(), right ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(editor.caret(), after);
        QVERIFY(!view->model()->showView());
    }

    // Highlighting translate opens its language list; Right hands it the keys; a chosen language is stored
    // under the host's key and runs translate once; entering the picker takes the keys back after 0.1 s.
    void translateAndItsLanguageList()
    {
        addNumbered(2);
        AIPrompt *translate = add(QStringLiteral("Translate"), QStringLiteral("translate"));
        QWidget host;
        host.resize(400, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto shared = data(false, false);
        // Ownership passes from the unique_ptr to `host`. setParent() also hides a widget, which
        // is why show() follows it.
        OrbelBarPromptView *view = picker(*shared).release();
        view->setParent(&host);
        view->show();
        OrbelBarPromptViewModel *model = view->model();
        LanguageListState &state = model->languageListState();
        QSignalSpy chosen(shared.get(), &OrbelBarPromptData::selectComplete);

        // Rows are Prompt 0, Prompt 1 and Translate. The first Up lands on row 0 because nothing
        // is highlighted yet, and the second wraps to row 2.
        model->handleKey(Key::up); // the first row
        QVERIFY(!view->languagePopover()->isPresented());
        model->handleKey(Key::up); // wraps to translate
        QCOMPARE(model->selectPrompt(), translate);
        QVERIFY(view->languagePopover()->isPresented());
        QTRY_VERIFY(view->languageList());
        QCOMPARE(model->rowBackground(translate), QStringLiteral("mac-bg-popup-4"));

        // Right does not close the picker here as it does on other prompts. The language list
        // becomes active and the translate row changes to the other colour.
        model->handleKey(Key::right);
        QVERIFY(state.isActivationLanguages());
        QVERIFY(model->showView());
        QCOMPARE(model->rowBackground(translate), QStringLiteral("mac-bg-popup-3"));
        // Keys now reach the list, not the prompts.
        model->handleKey(Key::down);
        QCOMPARE(model->selectPrompt(), translate);

        // The event is sent directly, so the result does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), view->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(view, &enter);
        m_scheduler.advance(OrbelBarPromptViewModel::keysBackDelayMs - 1);
        QVERIFY(state.isActivationLanguages());
        m_scheduler.advance(1);
        QVERIFY(!state.isActivationLanguages());

        // Tapping a language does two things in turn: it writes "fr" to the settings and then
        // sends the translate prompt, once. Picker and popover close together on the scheduler's
        // next turn, as after Return.
        view->languageList()->model()->rowTapped(LanguageCode::Code::fr);
        QCOMPARE(m_settings->value(OrbelBarPromptData::toolbarStorageKey).toString(), QStringLiteral("fr"));
        QCOMPARE(model->storageLanguageCode(), LanguageCode(LanguageCode::Code::fr));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<AIPrompt *>(), translate);
        m_scheduler.advance(0);
        QVERIFY(!model->showView());
        QVERIFY(!view->languagePopover()->isPresented());
    }

    void dismissingTheLanguageListClosesThePicker()
    {
        AIPrompt *translate = add(QStringLiteral("Translate"), QStringLiteral("translate"));
        add(QStringLiteral("Explain"));
        auto shared = data(false, false);
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        model.shown();
        // Highlighting translate opens the list straight away. From here the list closes in two
        // ways: when the highlight moves on, which keeps the picker, and when it is switched off
        // from outside, which ends the picker too.
        model.setSelectPrompt(translate);
        QVERIFY(model.isShowLanguageList());
        // Another highlight closes the list and leaves the picker.
        model.handleKey(Key::down);
        QVERIFY(!model.isShowLanguageList());
        QVERIFY(model.showView());
        model.handleKey(Key::up);
        QVERIFY(model.isShowLanguageList());
        // A click outside both.
        model.setIsShowLanguageList(false);
        QVERIFY(!model.showView());
        QVERIFY(!model.selectPrompt());
    }

    void unknownStoredLanguageReadsAsAuto()
    {
        auto shared = data();
        OrbelBarPromptViewModel model(m_user, *shared, {}, m_scheduler);
        // Nothing is stored yet, which also reads as Auto. The second check uses the same model,
        // so the code must be read from the settings on each call and not kept from the first.
        QCOMPARE(model.storageLanguageCode(), LanguageCode(LanguageCode::Code::Auto));
        m_settings->setValue(OrbelBarPromptData::toolbarStorageKey, QStringLiteral("klingon"));
        QCOMPARE(model.storageLanguageCode(), LanguageCode(LanguageCode::Code::Auto));
    }

    void settingsButton()
    {
        addNumbered(2);
        auto shared = data();
        {
            // No settings window is registered at this point, so the button has nothing to open
            // and stays hidden. The block ends this picker before the hook is set.
            auto hidden = picker(*shared);
            hidden->show();
            QVERIFY(!hidden->settingsButton()->isVisible());
        }
        QList<GlobalStatus::SettingsPage> opened;
        OrbelBarPromptViewModel::settingsWindow() = [&opened](GlobalStatus::SettingsPage page) {
            opened.append(page);
        };
        auto view = picker(*shared);
        view->show();
        QVERIFY(view->settingsButton()->isVisible());
        QSignalSpy pressed(shared.get(), &OrbelBarPromptData::clickSetting);
        view->settingsButton()->click();
        // The picker closes and the signal goes out at once, while the window itself opens only
        // after the delay.
        QVERIFY(!view->model()->showView());
        QCOMPARE(pressed.count(), 1);
        m_scheduler.advance(OrbelBarPromptViewModel::settingsDelayMs - 1);
        QVERIFY(opened.isEmpty());
        m_scheduler.advance(1);
        QCOMPARE(opened, QList{GlobalStatus::SettingsPage::quickAction});
        // The function holds a reference to `opened`, so it is removed before that list goes out
        // of scope.
        OrbelBarPromptViewModel::settingsWindow() = {};
    }

    void rowBackground_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("translate");
        QTest::addColumn<bool>("languagesHaveKeys");
        QTest::addColumn<QString>("colour");
        QTest::newRow("translate, list has the keys") << true << true << true << "mac-bg-popup-3";
        QTest::newRow("translate selected") << true << true << false << "mac-bg-popup-4";
        // Only the translate row gives up its stronger colour while the language list has the
        // keys; another highlighted row keeps it.
        QTest::newRow("other selected, list has keys") << true << false << true << "mac-bg-popup-4";
        QTest::newRow("not selected") << false << true << true << "";
    }
    void rowBackground()
    {
        QFETCH(bool, selected);
        QFETCH(bool, translate);
        QFETCH(bool, languagesHaveKeys);
        QFETCH(QString, colour);
        QCOMPARE(OrbelBarPromptViewModel::rowBackground(selected, translate, languagesHaveKeys), colour);
    }

    void hoverSelectsAndLeavingClears()
    {
        addNumbered(3);
        AIPrompt *translate = add(QStringLiteral("Translate"), QStringLiteral("translate"));
        auto shared = data(false, false);
        auto view = picker(*shared);
        view->show();
        QListView *list = view->listView();
        OrbelBarPromptViewModel *model = view->model();
        // Passing from row 0 to row 1 also counts as leaving row 0. The clearing that follows
        // after the delay must not touch the highlight that has moved to row 1.
        send(list, QEvent::MouseMove, rowCenter(list, 0));
        send(list, QEvent::MouseMove, rowCenter(list, 1));
        QCOMPARE(model->selectPrompt()->name(), QStringLiteral("Prompt 1"));
        m_scheduler.advance(OrbelBarPromptViewModel::hoverOutDelayMs);
        QCOMPARE(model->selectPrompt()->name(), QStringLiteral("Prompt 1"));

        send(list, QEvent::Leave, {});
        // Checked one millisecond early and then on time, so the highlight neither vanishes too
        // soon nor lingers.
        m_scheduler.advance(OrbelBarPromptViewModel::hoverOutDelayMs - 1);
        QVERIFY(model->selectPrompt());
        m_scheduler.advance(1);
        QVERIFY(!model->selectPrompt());

        // Translate stays while its list has the keys.
        send(list, QEvent::MouseMove, rowCenter(list, 3));
        QCOMPARE(model->selectPrompt(), translate);
        // Sets the state that Right would bring about. Were the row cleared now, the language list
        // would lose the prompt it belongs to.
        model->languageListState().setIsActivationLanguages(true);
        send(list, QEvent::Leave, {});
        m_scheduler.advance(OrbelBarPromptViewModel::hoverOutDelayMs);
        QCOMPARE(model->selectPrompt(), translate);
    }

    void aClickOnlyChooses()
    {
        addNumbered(3);
        auto shared = data(false, false);
        auto view = picker(*shared);
        view->show();
        QSignalSpy chosen(shared.get(), &OrbelBarPromptData::selectComplete);
        click(view->listView(), rowCenter(view->listView(), 2));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().value<AIPrompt *>()->name(), QStringLiteral("Prompt 2"));
        // Unlike Return, a click leaves the picker open, even after a second has passed.
        m_scheduler.advance(1000);
        QVERIFY(view->model()->showView());
    }

    // The toolbar's picker: a pinned prompt always shows the highlighted pin, another only while
    // highlighted; a press pins, saves and changes the toolbar's list, without choosing the prompt.
    void pinsPersistAndFeedTheToolbar()
    {
        const QList<AIPrompt *> prompts = addNumbered(3);
        prompts[0]->setBarPin(true);
        m_store->view()->saveData();
        // Stands for the toolbar's list: a live query over the user's pinned prompts in the chat
        // and ask scenes, which must notice the new pin without being asked again.
        LiveFetch pinned(m_store->view(),
                         PromptQueries::pinnedSceneFetchRequest(m_user, PromptQueries::chatAndAsk()));
        QCOMPARE(pinned.rowCount(), 1);

        auto shared = data(true, false);
        auto view = picker(*shared);
        view->show();
        OrbelBarPromptViewModel *model = view->model();
        QCOMPARE(model->pinImage(prompts[0]), QStringLiteral("prompt_icon_pin_hig"));
        QCOMPARE(model->pinImage(prompts[1]), std::nullopt);
        // An empty rectangle means that no pin is drawn on the row and that there is nothing to
        // press.
        QVERIFY(view->pinButtonRect(prompts[1]).isEmpty());

        QListView *list = view->listView();
        send(list, QEvent::MouseMove, rowCenter(list, 1));
        QCOMPARE(model->pinImage(prompts[1]), QStringLiteral("prompt_icon_pin"));
        QSignalSpy chosen(shared.get(), &OrbelBarPromptData::selectComplete);
        // The pin's rectangle has an area only because the row was hovered above. The press has to
        // be taken by the pin, since the row beneath it would choose the prompt.
        click(list, view->pinButtonRect(prompts[1]).center());
        QCOMPARE(chosen.count(), 0);
        QVERIFY(prompts[1]->barPin());
        QCOMPARE(model->pinImage(prompts[1]), QStringLiteral("prompt_icon_pin_hig"));
        // The live query catches up through the event loop, hence the waiting comparison.
        QTRY_COMPARE(pinned.rowCount(), 2);

        // Stored: a fresh store sees it.
        m_store->open();
        // The user is fetched again because `m_user` came from the store before it was reopened.
        // value(0) gives a null pointer when nothing was found, which the next line catches.
        AIUser *user = m_store->view()->fetch<AIUser>({}).value(0);
        QVERIFY(user);
        QCOMPARE(m_store->view()
                     ->fetch<AIPrompt>(PromptQueries::pinnedScenePredicate(user, PromptQueries::chatAndAsk()))
                     .size(),
                 2);
    }

    void noPinsWithoutSetPin()
    {
        const QList<AIPrompt *> prompts = addNumbered(2);
        // The prompt is pinned and its row hovered, so either reason to show a pin is present;
        // only the host's setting withholds it.
        prompts[0]->setBarPin(true);
        m_store->view()->saveData();
        auto shared = data(false, false);
        auto view = picker(*shared);
        view->show();
        send(view->listView(), QEvent::MouseMove, rowCenter(view->listView(), 0));
        QCOMPARE(view->model()->pinImage(prompts[0]), std::nullopt);
        QVERIFY(view->pinButtonRect(prompts[0]).isEmpty());
    }

    void upOnTheFirstOfTenShowsTheLast()
    {
        addNumbered(10);
        auto shared = data();
        auto view = picker(*shared);
        view->show();
        // The scroll check needs real geometry, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        m_scheduler.advance(OrbelBarPromptViewModel::firstHighlightDelayMs);
        QCOMPARE(view->model()->selectPrompt()->name(), QStringLiteral("Prompt 0"));
        // The list is six rows high, so row 9 lies outside it until the picker scrolls. The last
        // line asks for the whole row inside the viewport, not just a part.
        view->model()->handleKey(Key::up);
        QListView *list = view->listView();
        QCOMPARE(view->model()->selectPrompt()->name(), QStringLiteral("Prompt 9"));
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->model()->index(9, 0))));
    }

    // The chat input's picker and the toolbar's (pins, translate's list open) in both looks.
    void screenshots()
    {
        AIPrompt *translate = add(QStringLiteral("Translate"), QStringLiteral("translate"));
        AIPrompt *explain = add(QStringLiteral("Explain"));
        explain->setBarPin(true);
        add(QStringLiteral("Summarize"));
        add(QStringLiteral("Improve writing"));
        add(QStringLiteral("Fix spelling and grammar"));
        add(QString::fromUtf8("翻译成中文"));
        add(QStringLiteral("Make it shorter"));
        m_store->view()->saveData();
        ScreenshotLooks::inEachLook([&](const QDir &dir, const QString &look) {
            auto chat = data(false, true);
            auto view = picker(*chat);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            // Lets the automatic highlight appear, so the picture shows it on the first row.
            m_scheduler.advance(OrbelBarPromptViewModel::firstHighlightDelayMs);
            QVERIFY(view->grab().save(dir.filePath(QStringLiteral("prompt-picker-%1.png").arg(look))));

            QWidget host;
            host.resize(520, 360);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            auto toolbar = data(true, false);
            OrbelBarPromptView *pins = picker(*toolbar).release();
            pins->setParent(&host);
            pins->move(16, 16);
            pins->show();
            pins->model()->setSelectPrompt(translate);
            // Highlighting translate opens the popover, but its panel appears only after the event
            // loop has run.
            QTRY_VERIFY(pins->languagePopover()->panel() && pins->languagePopover()->panel()->isVisible());
            QWidget *panel = pins->languagePopover()->panel();
            // From here on `picker` names this rectangle and hides the method of the same name, so
            // no further picker can be built below in this scope.
            const QRect picker(pins->mapToGlobal(QPoint(0, 0)), pins->size());
            // Both rectangles are taken in screen coordinates; for the panel's geometry() this
            // holds as long as it is a window of its own. A grab of `host` would not include such
            // a window, so the two are painted into one image.
            const QRect both = picker.united(panel->geometry());
            const int margin = 16;
            QImage image(both.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined contents, so it is filled before anything is painted on
            // it.
            image.fill(qApp->palette().color(QPalette::Window));
            QPainter painter(&image);
            // Each part is placed by its offset within the united rectangle plus the margin. If
            // the picker is at the top left of it, it is drawn at (16, 16).
            pins->render(&painter, picker.topLeft() - both.topLeft() + QPoint(margin, margin));
            panel->render(&painter, panel->geometry().topLeft() - both.topLeft() + QPoint(margin, margin));
            // Painting has to be finished before the image is saved.
            painter.end();
            QVERIFY(image.save(dir.filePath(QStringLiteral("prompt-picker-pins-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_OrbelBarPromptView)
#include "tst_OrbelBarPromptView.moc"
