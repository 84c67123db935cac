/*
 * Drives the conversation history against a store filled by ChatStoreFixture and checks what comes
 * out: row order and texts, signals, store writes, analytics events and keys. The list itself
 * writes nothing when a row button is pressed; it names the conversation in a signal, and
 * HistoryHost turns that signal into a dialog whose answer changes the store. Tests of the list
 * save the fixture before building the first view, then click or type and compare. The two dialogs
 * are also tested alone, with a callback that collects their answers. Checks that depend on focus,
 * hover or animation poll or wait, while the others expect the result as soon as the call returns.
 */
#include "ChatStoreFixture.h"
#include "FocusLook.h"
#include "ScreenshotLooks.h"

#include "Foundation/RelativeDateFormatter.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Models/Sidebar/SideBarHistoryModel.h"
#include "Store/Engine/LiveFetch.h"
#include "Views/Sidebar/History/HistoryDeleteView.h"
#include "Views/Sidebar/History/HistoryEditView.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"
#include "Views/Sidebar/History/SideBarHistoryViewClosePanel.h"
#include "Views/Sidebar/History/SideBarHistoryViewHistoryCellView.h"
#include "Widgets/LazyVStack.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/TextInput/AICustomTextField.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using Cell = SideBarHistoryView::HistoryCellView;

namespace {
// A host of the history as the chat hosts are: the panel, and over it the rename or delete dialog of the
// conversation a row names, which writes the store when confirmed.
struct HistoryHost
{
    // Builds the list and connects both of its signals before the window is shown. The store must
    // outlive the host, since the view works on its user and contact; the tests get this by
    // declaring the store first.
    HistoryHost(ChatStoreFixture &store, AIDataContact *contact)
    {
        window.resize(360, 520);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        history = new SideBarHistoryView(store.user, contact);
        layout->addWidget(history);
        // The window is the connection's context object, so the connection ends with it and the
        // captured host is not called after that.
        QObject::connect(
            history, &SideBarHistoryView::editSessionChosen, &window, [this](AIDataChatSession *s) {
                // The conversation is held by a QPointer because it can be deleted while the
                // dialog is open. It then reads as null, the write is skipped and the dialog still
                // closes.
                present([this, session = QPointer<AIDataChatSession>(s)] {
                    edit = new HistoryEditView(
                        session->name(),
                        [this, session](bool save) {
                            if (save && session) {
                                // An emptied title is stored as "new session", the text a row also
                                // shows for a conversation that was not named. The name counts as
                                // edited in that case too.
                                session->setName(edit->title().isEmpty() ? QStringLiteral("new session")
                                                                         : edit->title());
                                session->setNameEdited(true);
                                // Without this save the new name would stay an unsaved change in
                                // the context; the open list is expected to show it right after
                                // the answer.
                                session->managedObjectContext()->saveData();
                            }
                            // Runs for save and for cancel, because the edit view reports an
                            // answer but does not close its container. The member is read when the
                            // answer comes, so it names the container presented last.
                            dialog->setIsPresented(false);
                        },
                        false, 0);
                    return edit.data();
                });
            });
        QObject::connect(history, &SideBarHistoryView::deleteSessionChosen, &window,
                         [this](AIDataChatSession *s) {
                             present([this, session = QPointer<AIDataChatSession>(s)] {
                                 // Unlike the rename, the builder keeps no pointer to this view:
                                 // the answer arrives as an argument and nothing has to be read
                                 // back from it.
                                 return new HistoryDeleteView([this, session](bool confirmed) {
                                     if (confirmed && session)
                                         session->remove();
                                     dialog->setIsPresented(false);
                                 });
                             });
                         });
        window.show();
        // QVERIFY would merely return from the constructor and let the test go on with a hidden
        // window, so a failure here ends the whole run.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the history's window was not shown");
    }

    // Makes a new container for each dialog as a child of the window and hands it the builder,
    // which creates the content. The content exists by the time setIsPresented(true) returns, as
    // hostRenamesAndDeletes relies on.
    void present(ModalViewContainer::ContentBuilder builder)
    {
        dialog = new ModalViewContainer(&window, false, Qt::AlignCenter,
                                        AppPalette::color(QStringLiteral("modal-mask")), std::move(builder),
                                        false);
        dialog->setIsPresented(true);
    }

    // Declared first and so destroyed last; it deletes the list and any container still left as
    // its children.
    QWidget window;
    SideBarHistoryView *history;
    // Both dialog pointers are QPointers because the dialogs can be deleted while the host lives
    // on; a test can then see null instead of a dangling address.
    QPointer<ModalViewContainer> dialog;
    QPointer<HistoryEditView> edit;
};
} // namespace

// The conversation history on a real store: order, rows, previews, opening, the row buttons, and the two
// dialogs with their keys.
class tst_SideBarHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application takes ownership of the style, which stays set for all tests of the run.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    // Runs before each test function and each data row, so a palette applied by an earlier one
    // does not carry over.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // Position follows creation while the time shown follows the last change, so the data makes
    // the two disagree: the conversation created 20 days ago was changed 60 seconds ago, yet
    // belongs at the bottom.
    void rowsByCreationShowingTheLastChange()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        const double now = Store::now();
        AIDataChatSession *old =
            store.session(bot, now - 86400 * 20, now - 60); // an old one, written to lately
        AIDataChatSession *latest = store.session(bot, now - 3600);
        latest->setName(QStringLiteral("<b>Plan</b>"));
        AIDataChatSession *middle = store.session(bot, now - 86400 * 14);
        // Inserted as 1, 3, 2 so that neither the first nor the last insertion is the right
        // preview; the message with the highest number is.
        store.message(old, QStringLiteral("first"), 1);
        store.message(old, QStringLiteral("newest"), 3);
        store.message(old, QStringLiteral("middle"), 2);
        // Created at the present moment, it would head the list if conversations were not filtered
        // by partner.
        store.session(store.bot(QStringLiteral("Other")), now); // another partner's
        store.save();

        SideBarHistoryView history(store.user, bot);
        history.resize(360, 500);
        history.show();
        QCOMPARE(history.model()->sessionList(), (QList<AIDataChatSession *>{latest, middle, old}));
        Cell *first = history.cellFor(latest);
        // Markup in a name has to come back literally, as typed, and not be interpreted.
        QCOMPARE(first->nameText(), QStringLiteral("<b>Plan</b>"));
        // The top row goes without a divider and the rows below it have one; the check is repeated
        // after a new row pushes this one down.
        QVERIFY(!first->hasDivider());
        Cell *last = history.cellFor(old);
        QVERIFY(last->hasDivider());
        QCOMPARE(last->nameText(), QStringLiteral("new session"));
        QCOMPARE(last->timeText(), RelativeDateFormatter::shared().string(now - 60));
        // No change time was given for this conversation, so its creation time is what the row
        // shows.
        QCOMPARE(history.cellFor(middle)->timeText(),
                 RelativeDateFormatter::shared().string(now - 86400 * 14));
        QCOMPARE(last->latestMsg(), QStringLiteral("newest"));
        // A conversation without messages is still listed, with an empty preview.
        QCOMPARE(first->latestMsg(), QString());

        // The list follows the store.
        store.session(bot, now);
        // The new conversation is younger by an hour and takes the top, so this row becomes the
        // second of four and gains a divider. The checks after the save do not poll: model and
        // rows must be up to date when save() returns.
        latest->setName(QStringLiteral("Renamed"));
        store.save();
        QCOMPARE(history.model()->sessionList().size(), 4);
        QCOMPARE(history.cellFor(latest)->nameText(), QStringLiteral("Renamed"));
        QVERIFY(history.cellFor(latest)->hasDivider());

        // Not the user's partner: nothing listed.
        auto *stranger = store.view()->insert<AIUser>();
        // The partner still has four conversations in the store, so the empty list comes from the
        // user not matching.
        SideBarHistoryView foreign(stranger, bot);
        QVERIFY(foreign.model()->sessionList().isEmpty());
    }

    // Format 1 is read as a JSON object whose "greeting" member supplies the preview; the other
    // formats tested, 0 and 2, pass the message through unchanged even when it looks like JSON.
    void preview_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("preview");
        QTest::newRow("text") << "Hello" << 0 << "Hello";
        QTest::newRow("JSON text, another format") << "{\"greeting\":\"hi\"}" << 2 << "{\"greeting\":\"hi\"}";
        QTest::newRow("format 1, a string") << "{\"greeting\":\"Hi <b>there</b>\"}" << 1 << "Hi <b>there</b>";
        // Numbers and Booleans are turned into text: 42.5 keeps its fraction, and 7 gets no
        // decimal point.
        QTest::newRow("format 1, a number") << "{\"greeting\":42.5}" << 1 << "42.5";
        QTest::newRow("format 1, a whole number") << "{\"greeting\":7}" << 1 << "7";
        QTest::newRow("format 1, a Boolean") << "{\"greeting\":false}" << 1 << "false";
        // A greeting that is itself an object has no plain text form, so the preview is empty
        // instead of showing raw JSON.
        QTest::newRow("format 1, an object") << "{\"greeting\":{\"a\":1}}" << 1 << "";
        QTest::newRow("format 1, no member") << "{\"other\":\"x\"}" << 1 << "";
        QTest::newRow("format 1, an array") << "[\"greeting\"]" << 1 << "";
        QTest::newRow("format 1, no JSON") << "greeting: hi" << 1 << "";
        // Text that fails to parse gives an empty preview as well; the half message is not shown.
        QTest::newRow("format 1, cut JSON") << "{\"greeting\":\"h" << 1 << "";
    }
    void preview()
    {
        QFETCH(QString, message);
        QFETCH(int, format);
        QFETCH(QString, preview);
        QCOMPARE(SideBarHistoryModel::previewText(message, format), preview);
    }

    // The expected text is a QVariant and not a QString so that a cleared attribute, an invalid
    // variant, can be told from one holding an empty string.
    void opening_data()
    {
        QTest::addColumn<int>("sessions");
        QTest::addColumn<bool>("withMessages");
        QTest::addColumn<QString>("newest");
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("recentText");
        // With a single conversation the partner's text stays "Earlier", although the conversation
        // ends with "newest".
        QTest::newRow("the only conversation keeps the text")
            << 1 << true << "newest" << 0 << QVariant("Earlier");
        QTest::newRow("one of two takes its newest message")
            << 2 << true << "newest" << 0 << QVariant("newest");
        // The partner's text gets the same treatment as a row's preview: the greeting is taken out
        // of the JSON first.
        QTest::newRow("one of two ending with a greeting takes its text")
            << 2 << true << "{\"greeting\":\"Hello, team\"}" << 1 << QVariant("Hello, team");
        QTest::newRow("an empty one of two clears the text") << 2 << false << "" << 0 << QVariant();
    }
    // Opens a conversation by clicking its row and checks all effects together: the partner's open
    // conversation, its recent text, the save, the request to close and the event.
    void opening()
    {
        QFETCH(int, sessions);
        QFETCH(bool, withMessages);
        QFETCH(QString, newest);
        QFETCH(int, format);
        QFETCH(QVariant, recentText);
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        bot->setRecentChatText(QStringLiteral("Earlier"));
        AIDataChatSession *chosen = store.session(bot, 1);
        if (withMessages) {
            store.message(chosen, QStringLiteral("older"), 1);
            store.message(chosen, newest, 2, format);
        }
        // With two conversations the loop runs once and makes the other one, created at 11, the
        // open one, so the click has to switch. With one it does not run and no conversation is
        // marked open beforehand.
        for (int i = 1; i < sessions; ++i)
            bot->setChatSessionId(store.session(bot, 10 + i)->id());
        store.save();

        HistoryHost host(store, bot);
        QSignalSpy closed(host.history, &SideBarHistoryView::showViewChanged);
        Cell *cell = host.history->cellFor(chosen);
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(20, cell->height() / 2));
        QCOMPARE(bot->chatSessionId(), chosen->id());
        // Read through the generic value() because a cleared attribute must appear as an invalid
        // variant, which a typed string could not express.
        QCOMPARE(bot->value(QStringLiteral("recentChatText")), recentText);
        // The click has to save what it changed; nothing may be left pending in the view context.
        QVERIFY(!store.view()->hasChanges());
        QCOMPARE(closed.size(), 1);
        // The signal's argument is the wanted visibility, so false asks the host to put the
        // history away.
        QCOMPARE(closed.first().first().toBool(), false);
        QCOMPARE(store.events, QStringList{QStringLiteral("Chat_history_chose")});
    }

    // A press on a row's button must not also count as a click on the row, which would open the
    // conversation and close the history.
    void rowButtonsOnlyNameTheConversation()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        AIDataChatSession *open = store.session(bot, 2);
        AIDataChatSession *other = store.session(bot, 1);
        // The buttons are pressed on the row that is not open, so a click leaking through to the
        // row would show as a changed chatSessionId.
        bot->setChatSessionId(open->id());
        store.save();
        SideBarHistoryView history(store.user, bot);
        history.resize(360, 500);
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        QSignalSpy closed(&history, &SideBarHistoryView::showViewChanged);
        QList<AIDataChatSession *> edits, deletions;
        connect(&history, &SideBarHistoryView::editSessionChosen, this,
                [&edits](auto *s) { edits.append(s); });
        connect(&history, &SideBarHistoryView::deleteSessionChosen, this,
                [&deletions](auto *s) { deletions.append(s); });
        Cell *cell = history.cellFor(other);
        QVERIFY(!cell->closePanel()->isShown());
        // The row's buttons appear on hover, and the move is handled by the event loop, hence the
        // polling on the next line.
        QTest::mouseMove(cell, QPoint(20, 30));
        QTRY_VERIFY(cell->closePanel()->isShown());
        QTest::mouseClick(cell->closePanel()->editButton(), Qt::LeftButton);
        QTest::mouseClick(cell->closePanel()->deleteButton(), Qt::LeftButton);
        QCOMPARE(edits, QList<AIDataChatSession *>{other});
        QCOMPARE(deletions, QList<AIDataChatSession *>{other});
        QCOMPARE(closed.size(), 0);
        QCOMPARE(bot->chatSessionId(), open->id());
        QVERIFY(store.events.isEmpty());

        // The history's own close button does send the signal, which shows that the count of zero
        // above was not due to a deaf spy.
        history.findChild<QPushButton *>(QStringLiteral("historyClose"))->click();
        QCOMPARE(closed.size(), 1);
    }

    // Covers the dialog's delayed focus, its 200 character limit and its keys. The callback only
    // records, so the dialog stays usable after each answer and can be answered four times.
    void renameDialog()
    {
        // Declared before the window so that it outlives the dialog whose callback writes to it.
        QList<bool> answers;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Holds the focus first, which makes it visible when the dialog takes it over.
        auto *elsewhere = new QLineEdit;
        layout->addWidget(elsewhere);
        auto *dialog = new HistoryEditView(
            QStringLiteral("Old name"), [&answers](bool save) { answers.append(save); }, false, 0);
        // Hidden explicitly, the dialog stays hidden when its window is shown, so the focus delay
        // starts at the later show() and not with the window.
        dialog->hide();
        layout->addWidget(dialog);
        // "Old name" is eight characters with its space; the counter shows the length against the
        // limit.
        QCOMPARE(dialog->counterText(), QStringLiteral("8/200"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QTRY_VERIFY(elsewhere->hasFocus());
        dialog->show();
        AITextField *field = dialog->field()->field();
        // Checks 200 ms before the delay runs out, which is 300 ms after showing for a delay of
        // half a second; the margin absorbs a slow timer.
        QTest::qWait(HistoryEditView::focusDelayMs - 200);
        QVERIFY(elsewhere->hasFocus());
        QTRY_VERIFY(field->hasFocus()); // half a second after showing

        // 250 pasted characters, emoji among them: the first 200 stay whole.
        QString pasted;
        // Each round adds two perceived characters but five UTF-16 units: one for the letter and
        // two each for the thumb and its skin tone. The whole is 250 characters in 625 units, and
        // the 200 kept fill 500 units. A limit counted in units would stop after 40 rounds, at 80
        // characters.
        for (int i = 0; i < 125; ++i)
            pasted += QStringLiteral("a") +
                      QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // thumbs up, skin tone
        QCOMPARE(PerceivedCharacters::count(pasted), 250);
        // With the old title selected the paste replaces it; otherwise its eight characters would
        // use up part of the limit.
        field->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(dialog->title(), PerceivedCharacters::left(pasted, 200));
        QCOMPARE(dialog->counterText(), QStringLiteral("200/200"));

        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier); // not plain Return
        // Escape answers false and Return true. The third key adds nothing, so Return with Shift
        // does not save.
        QCOMPARE(answers, (QList<bool>{false, true}));
        // The buttons go through the same callback as the keys, giving the same pair of answers
        // again.
        window.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        window.findChild<QPushButton *>(QStringLiteral("save"))->click();
        QCOMPARE(answers, (QList<bool>{false, true, false, true}));
    }

    // A title longer than the box opens at its beginning: the first letter shows.
    void renameOpensAtTheTitlesStart()
    {
        const QString title = QStringLiteral("What the weather will be like over the mountains next week");
        HistoryEditView dialog(
            title, [](bool) {}, false, 0);
        dialog.resize(320, dialog.sizeHint().height());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        AITextField *field = dialog.field()->field();
        // A precondition of the test: if the title fitted the box, the caret would be at the left
        // wherever the text began.
        QVERIFY(field->fontMetrics().horizontalAdvance(title) > field->width());
        QCOMPARE(field->cursorPosition(), 0);
        // Cursor position 0 does not tell where the text is scrolled to, so the caret's drawn
        // place is measured too; it must lie within six pixels of the left edge.
        const int caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY2(caret < 6, qPrintable(QString::number(caret)));
    }

    // Deleting must take a deliberate press of a button, so neither Return nor Escape may give an
    // answer, whether sent to the window or to the focused button.
    void deleteDialogHasNoKeys()
    {
        QList<bool> answers;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new HistoryDeleteView([&answers](bool confirmed) { answers.append(confirmed); }));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *cancel = window.findChild<QPushButton *>(QStringLiteral("cancel"));
        // Given the focus as the dialog opens (not by the keyboard), it is drawn as without it: no frame.
        cancel->setFocus(Qt::OtherFocusReason);
        drawnAlikeWithoutTheFocus(cancel, window.findChild<QPushButton *>(QStringLiteral("delete")));
        // Focused again so that the keys below meet a focused button whatever the comparison left
        // behind.
        cancel->setFocus(Qt::OtherFocusReason);
        for (QWidget *target : {static_cast<QWidget *>(&window), static_cast<QWidget *>(cancel)}) {
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Return);
        }
        QVERIFY(answers.isEmpty());
        // Both buttons do answer, so the empty list above means that the keys were ignored and not
        // that the callback was unconnected.
        cancel->click();
        window.findChild<QPushButton *>(QStringLiteral("delete"))->click();
        QCOMPARE(answers, (QList<bool>{false, true}));
        // The size depends on the label's script: the Chinese label gets 13 and the Latin one 14.
        QCOMPARE(HistoryDialogCard::buttonFontSize(QStringLiteral("删除")), 13);
        QCOMPARE(HistoryDialogCard::buttonFontSize(QStringLiteral("Delete")), 14);
    }

    // Runs both dialogs from the row button to the store and back to the list, the one test here
    // in which HistoryHost's callbacks write.
    void hostRenamesAndDeletes()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
        AIDataChatSession *older = store.session(bot, 1);
        AIDataChatSession *open = store.session(bot, 2);
        bot->setChatSessionId(open->id());
        store.save();
        HistoryHost host(store, bot);

        Cell *cell = host.history->cellFor(open);
        QTest::mouseClick(cell->closePanel()->editButton(), Qt::LeftButton);
        // The edit view is there as soon as the click returns, but its field gets the focus after
        // the delay, so typing waits for that.
        QVERIFY(host.edit);
        QTRY_VERIFY(host.edit->field()->field()->hasFocus());
        // Selected so that the typed name replaces the old one instead of being added to it.
        host.edit->field()->field()->selectAll();
        QTest::keyClicks(host.edit->field()->field(), QStringLiteral("Trip plans"));
        QTest::keyClick(host.edit->field()->field(), Qt::Key_Return);
        QCOMPARE(open->name(), QStringLiteral("Trip plans"));
        QVERIFY(open->nameEdited());
        QCOMPARE(host.history->cellFor(open)->nameText(), QStringLiteral("Trip plans"));
        QTRY_VERIFY(host.window.findChildren<ModalViewContainer *>().size() <= 1);

        QTest::mouseClick(host.history->cellFor(open)->closePanel()->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(host.window.findChild<QPushButton *>(QStringLiteral("delete")));
        host.window.findChild<QPushButton *>(QStringLiteral("delete"))->click();
        // Polled because the removal may reach the list later than the click; only the other
        // conversation may remain.
        QTRY_COMPARE(host.history->model()->sessionList(), QList<AIDataChatSession *>{older});
        // The deleted conversation was the open one, so the partner has to move on to the
        // remaining one and not keep the id of a removed one.
        QCOMPARE(bot->chatSessionId(), older->id());
        // The drawn list must agree with the model: one row left.
        QCOMPARE(host.history->list()->count(), 1);
    }

    // The history with a hovered row, and its two dialogs, in both looks (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        // Each look gets its own store and host. A failing QVERIFY in here returns from the
        // lambda, not from the test function.
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            ChatStoreFixture store;
            AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"));
            const double now = Store::now();
            // A null name leaves the conversation unnamed, so the picture also shows a row with
            // the default title.
            const QList<std::pair<const char *, const char *>> rows{
                {"Trip to Lisbon", "Day two: the tram to Belém in the morning, then the river walk."},
                {"Cover letter", "Dear hiring team, I am writing to apply for the position of..."},
                {nullptr, "Hello! How can I help you today?"},
                {"Weekly report", "Summary: three releases, two incidents, one new hire."}};
            // Creation goes back three days per row and the last change one day. Row 2 was created
            // six days and ten minutes ago and changed two days and ten minutes ago, so the rows
            // appear in the order written here with different times.
            for (int i = 0; i < rows.size(); ++i) {
                AIDataChatSession *session =
                    store.session(bot, now - 86400 * (i * 3) - 600, now - 86400 * i - 600);
                if (rows[i].first)
                    session->setName(QString::fromUtf8(rows[i].first));
                store.message(session, QString::fromUtf8(rows[i].second), 1);
            }
            store.save();
            HistoryHost host(store, bot);
            Cell *hovered = host.history->cellFor(host.history->model()->sessionList().at(1));
            QTest::mouseMove(hovered, QPoint(30, 40));
            QTRY_VERIFY(hovered->closePanel()->isShown());
            QVERIFY(host.window.grab().save(dir.filePath(QStringLiteral("history-%1.png").arg(look))));

            QTest::mouseClick(hovered->closePanel()->editButton(), Qt::LeftButton);
            // The pointer is tested first because it is null until the dialog's content has been
            // built.
            QTRY_VERIFY(host.edit && host.edit->field()->field()->hasFocus());
            // Lets the opening animation run out, so the picture does not catch the dialog
            // halfway.
            QTest::qWait(ModalViewContainer::animationMs);
            QVERIFY(host.window.grab().save(dir.filePath(QStringLiteral("history-rename-%1.png").arg(look))));
            // Put away without an answer, so the callback does not run, nothing is written and the
            // row keeps its name for the next picture.
            host.dialog->setIsPresented(false);
            QTest::qWait(ModalViewContainer::animationMs + 50);

            QTest::mouseClick(hovered->closePanel()->deleteButton(), Qt::LeftButton);
            QTest::qWait(ModalViewContainer::animationMs + 50);
            QVERIFY(host.window.grab().save(dir.filePath(QStringLiteral("history-delete-%1.png").arg(look))));
        });
    }
};

// The macro's main() creates the QApplication that widgets need; the moc output is included
// because the test class is declared in this source file.
QTEST_MAIN(tst_SideBarHistory)
#include "tst_SideBarHistory.moc"
