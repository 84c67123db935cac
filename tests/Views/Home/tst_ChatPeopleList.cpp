/*
 * Drives the chats list with synthetic mouse and keyboard input and checks the result in three
 * places: the entries it shows, the shared selection and the saved defaults. Each test fills a
 * fresh ChatStoreFixture, saves it and only then builds the list from the store's environment,
 * mostly inside a ListWindow. The store is declared first and so outlives the list. Conditions
 * that may take a few turns of the event loop, such as the first selection, hover and alerts, are
 * polled, while the direct effects of a click are mostly compared at once.
 */
#include "ChatStoreFixture.h"
#include "ScreenshotLooks.h"

#include "Views/Home/ChatPeopleList.h"
#include "Views/Home/PeopleListCell.h"
#include "Widgets/KSAlertView.h"
#include "Widgets/LazyVStack.h"
#include "Widgets/Modifiers/ModalViewContainer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidgetAction>

using Tab = TabIndex;

namespace {
// The list in a column 240 points wide, on the column's colour, beside an empty pane of `paneWidth`.
struct ListWindow
{
    // Builds the column and shows it at once, so the store must be filled and any last chat saved
    // before this runs. The layouts hand the column and the list to `window`, which deletes them.
    // With a `paneWidth` of 360 the window is 600 wide and the stretch takes up what the column
    // leaves.
    explicit ListWindow(ChatStoreFixture &store, int height = 520, int paneWidth = 0)
    {
        window.resize(240 + paneWidth, height);
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("column"));
        column->setAttribute(Qt::WA_StyledBackground);
        column->setFixedWidth(240);
        // The #column selector keeps this background off the widgets inside the column.
        ThemedStyleSheet::apply(column, QStringLiteral("QWidget#column { background: @mac-bg-light; }"));
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(column);
        layout->addStretch();
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        list = new ChatPeopleList(store.environment());
        columnLayout->addWidget(list);
        window.show();
        // A failed QVERIFY would only return from the constructor and let the test go on with an
        // unexposed window; qFatal ends the run.
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the list's window was not shown");
    }

    // Finds an entry by its exact visible text, or gives null. The text follows the chat's state,
    // "Pin chat" turning into "Unpin chat", so callers must ask for the wording that is current.
    QAction *menuAction(AIDataContact *contact, const QString &text)
    {
        QMenu *menu = list->cellFor(contact)->contextMenu();
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    QWidget window;
    // Owned by `window` through its parent chain, so it is valid just as long as the window.
    ChatPeopleList *list;
};

// The chats tab's partner when the list gets its first show event.
class SelectionAtShow : public QObject
{
public:
    // Has to be created before the window is shown, or the first show event is missed. An event
    // filter runs ahead of the watched widget's own handler, so what it records was chosen before
    // the list handled that event.
    SelectionAtShow(QWidget *list, const ListViewSelectDispatch &selection)
        : m_selection(selection)
    {
        list->installEventFilter(this);
    }

    // Stays false for a list that never gets a show event, which tells that case from a show with
    // nothing selected.
    bool seen = false;
    AIDataContact *selected = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Later show events must not overwrite what was selected at the first.
        if (event->type() == QEvent::Show && !seen) {
            seen = true;
            selected = m_selection.selectedContact(TabIndex::chat);
        }
        // Returning false passes the event on, so that the list still handles its own show.
        return false;
    }

private:
    const ListViewSelectDispatch &m_selection;
};

// Searches the whole window, as the alert need not be a child of the list. Hidden alerts are
// skipped and the result is null until one is visible, so callers poll for the button before they
// click it.
QPushButton *alertButton(const ChatPeopleList &list, const QString &name)
{
    for (auto *alert : list.window()->findChildren<KSAlertView *>()) {
        if (alert->isVisible())
            return alert->findChild<QPushButton *>(name);
    }
    return nullptr;
}

// Takes the first alert found, visible or not, so it is read once alertButton has found one and
// earlier alerts are gone. Without an alert the text is empty; with one, a label called `name`
// must exist.
QString alertText(const ChatPeopleList &list, const QString &name)
{
    const auto alerts = list.window()->findChildren<KSAlertView *>();
    return alerts.isEmpty() ? QString() : alerts.first()->findChild<QLabel *>(name)->text();
}
} // namespace

// The chats list offscreen on a real store: sections and rows, the first selection, clicks, hover, the
// menu with its confirmation, keyboard use and rows made only near the view.
class tst_ChatPeopleList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application takes ownership of the style, so it is not deleted here.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    // The palette belongs to the whole application, so it is set again before each test and no
    // test inherits another's look.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void showsSectionsAndSelectsOnShow()
    {
        ChatStoreFixture store;
        AIDataChatGroup *group = store.group(QStringLiteral("Group Chat"), 10, 1);
        group->setTop(true);
        AIDataChatPeople *bot = store.bot(QStringLiteral("<b>Writer</b>"), 30, 1);
        bot->setRecentChatText(QStringLiteral("<img src=x>"));
        store.bot(QStringLiteral("Coder"), 20, 1);
        store.save();
        ListWindow shown(store);
        // "Writer" precedes "Coder" because its time is later, 30 against 20. The group has the
        // earliest time, 10, yet leads because it is pinned.
        QCOMPARE(
            shown.list->shownEntries(),
            (QStringList{QStringLiteral("Pinned"), QStringLiteral("Group Chat"), QStringLiteral("Recent"),
                         QStringLiteral("<b>Writer</b>"), QStringLiteral("Coder")}));
        QTRY_COMPARE(store.selection.selectedContact(Tab::chat), group);
        QVERIFY(shown.list->cellFor(group)->isFocus());
        // Outside text stays text, and a name is isolated: its direction marks reorder nothing else.
        PeopleListCell *cell = shown.list->cellFor(bot);
        // U+2068 opens the isolate and U+2069 closes it. The name between them keeps its tags as
        // literal characters.
        QCOMPARE(cell->nameText(), QChar(0x2068) + QStringLiteral("<b>Writer</b>") + QChar(0x2069));
        QCOMPARE(cell->subtitleText(), QStringLiteral("<img src=x>"));
    }

    // The last conversation opens as the window is shown, before the list's rows are made and shown (its
    // page then gets the messages while the rest of the window is built); a list hidden in its window waits.
    void opensTheLastConversationBeforeItsRowsAreShown()
    {
        // The same steps run with the list shown and with it hidden; the expected contact is the
        // group in the first case and null in the second.
        for (const bool hidden : {false, true}) {
            ChatStoreFixture store;
            AIDataChatGroup *group = store.group(QStringLiteral("Group Chat"), 10, 1);
            store.save();
            QWidget window;
            window.resize(240, 400);
            auto *list = new ChatPeopleList(store.environment(), &window);
            // No layout manages this list, so it is given the window's size by hand.
            list->resize(window.size());
            // A child hidden explicitly stays hidden when its parent is shown, so in that pass the
            // list gets no show event.
            list->setHidden(hidden);
            SelectionAtShow atShow(list, store.selection);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(store.selection.selectedContact(Tab::chat), hidden ? nullptr : group);
            QCOMPARE(atShow.seen, !hidden);
            // The group being selected already at the show event proves the order; the check after
            // exposure alone would also pass if the list chose it later.
            QCOMPARE(atShow.selected, hidden ? nullptr : group);
        }
    }

    void clickAndHover()
    {
        ChatStoreFixture store;
        AIDataChatGroup *group = store.group(QStringLiteral("Team"), 10, 1);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 30, 1);
        store.save();
        ListWindow shown(store);
        // This test saves no last chat, so the group is opened although the bot is more recent, 30
        // against 10. The click below therefore really changes the selection.
        QTRY_COMPARE(store.selection.selectedContact(Tab::chat), group);
        PeopleListCell *cell = shown.list->cellFor(bot);
        QTest::mouseMove(cell, cell->rect().center());
        QTRY_COMPARE(cell->hoverId(), bot->id());
        QTest::mouseClick(cell, Qt::LeftButton);
        QCOMPARE(store.selection.selectedContact(Tab::chat), bot);
        QVERIFY(cell->isFocus());
        QVERIFY(!shown.list->cellFor(group)->isFocus());
        // The click also stores the bot as the last chat, the value from which a list picks its
        // conversation when it is next shown.
        QCOMPARE(store.defaults.lastChatRobotID(), bot->id());
        QCOMPARE(bot->sessions().size(), 1);
        // Moving onto another row is what makes the first one drop its hover id.
        QTest::mouseMove(shown.list->cellFor(group), QPoint(5, 5));
        QTRY_COMPARE(cell->hoverId(), QString());
    }

    void pinFromTheMenu()
    {
        ChatStoreFixture store;
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 10, 1);
        store.bot(QStringLiteral("Coder"), 20, 1);
        store.save();
        // The list opens the last chat as it shows (with none, it would make and pin the default group).
        store.defaults.saveLastChatRobotID(bot->id());
        ListWindow shown(store);
        // Triggering the action skips the menu's widgets; the unpinning below goes through real
        // mouse events instead.
        shown.menuAction(bot, QStringLiteral("Pin chat"))->trigger();
        QCOMPARE(shown.list->shownEntries(),
                 (QStringList{QStringLiteral("Pinned"), QStringLiteral("Writer"), QStringLiteral("Recent"),
                              QStringLiteral("Coder")}));
        // A click on the menu's entry.
        QMenu *menu = shown.list->cellFor(bot)->contextMenu();
        menu->popup(shown.window.mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The entries are widget actions, so the mouse events have to go to the entry's own widget
        // and not to the menu.
        auto *unpin = static_cast<QWidgetAction *>(menu->actions().first());
        QCOMPARE(unpin->text(), QStringLiteral("Unpin chat"));
        QTest::mouseMove(unpin->defaultWidget(), QPoint(10, 5));
        QTest::mouseClick(unpin->defaultWidget(), Qt::LeftButton, {}, QPoint(10, 5));
        // "Recent" in first place shows that the "Pinned" heading goes away with the last pinned
        // chat.
        QCOMPARE(shown.list->shownEntries().first(), QStringLiteral("Recent"));
        QTRY_VERIFY(!menu->isVisible());
    }

    void deleteChatAfterConfirmation()
    {
        ChatStoreFixture store;
        AIDataChatGroup *group = store.group(QStringLiteral("Team"), 10, 1);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 30, 1);
        store.save();
        ListWindow shown(store);
        // The bot is selected first so that the deletion at the end removes the open chat and the
        // selection has to move.
        QTest::mouseClick(shown.list->cellFor(bot), Qt::LeftButton);

        // Cancel, then a click on the mask: nothing is deleted.
        PeopleListCell *cell = shown.list->cellFor(bot);
        shown.menuAction(bot, QStringLiteral("Delete chat"))->trigger();
        // The menu entry only raises the cell's flag; the chat is removed when the alert is
        // confirmed.
        QVERIFY(cell->showDelete());
        QTRY_VERIFY(alertButton(*shown.list, QStringLiteral("cancel")));
        QCOMPARE(alertText(*shown.list, QStringLiteral("title")), QStringLiteral("Are you sure?"));
        QCOMPARE(alertText(*shown.list, QStringLiteral("message")),
                 QStringLiteral("You can find this bot again in your bots list."));
        alertButton(*shown.list, QStringLiteral("cancel"))->click();
        QVERIFY(!cell->showDelete());
        // The container outlives the click for a while. Waiting until it is gone keeps the next
        // step from finding the old alert.
        QTRY_VERIFY(shown.window.findChildren<ModalViewContainer *>().isEmpty());
        // Setting the flag directly opens the same confirmation without going through the menu.
        cell->setShowDelete(true);
        QTest::mouseClick(cell->deleteConfirmation()->mask(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!cell->showDelete());
        // After both ways out the bot still counts as added, so neither of them deleted it.
        QVERIFY(bot->add());
        QTRY_VERIFY(shown.window.findChildren<ModalViewContainer *>().isEmpty());

        cell->setShowDelete(true);
        QTRY_VERIFY(alertButton(*shown.list, QStringLiteral("confirm")));
        alertButton(*shown.list, QStringLiteral("confirm"))->click();
        QCOMPARE(shown.list->shownEntries(), (QStringList{QStringLiteral("Recent"), QStringLiteral("Team")}));
        // With the open chat deleted, the selection falls to the group that is left.
        QCOMPARE(store.selection.selectedContact(Tab::chat), group);
        QTRY_VERIFY(shown.window.findChildren<ModalViewContainer *>().isEmpty());
    }

    void keyboard()
    {
        ChatStoreFixture store;
        store.group(QStringLiteral("Team"), 30, 1);
        AIDataChatPeople *bot = store.bot(QStringLiteral("Writer"), 20, 1);
        store.save();
        ListWindow shown(store);
        // Key events go to the focus widget, and the application has one only while a window is
        // active.
        shown.window.activateWindow();
        // Row 0 is the "Recent" heading, so row 1 is the group (30) and row 2 the bot (20). Down
        // moves the focus from the one to the other and Return then opens it.
        shown.list->stack()->rowWidget(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), shown.list->cellFor(bot));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(store.selection.selectedContact(Tab::chat), bot);
    }

    void rowsAreMadeNearTheView()
    {
        ChatStoreFixture store;
        QList<AIDataChatPeople *> bots;
        for (int i = 0; i < 300; ++i)
            bots.append(store.bot(QStringLiteral("Bot %1").arg(i), 1000 - i, 1));
        store.save();
        store.defaults.saveLastChatRobotID(bots.first()->id()); // opened as the list shows
        ListWindow shown(store, 400);
        LazyVStack *stack = shown.list->stack();
        // There are 301 rows, the heading and 300 bots, but a view 400 high needs only a few of
        // them; the limit of 30 leaves room for rows made just outside it.
        QVERIFY2(stack->madeCount() < 30, qPrintable(QString::number(stack->madeCount())));
        QCOMPARE(stack->rowWidget(250), nullptr);
        stack->verticalScrollBar()->setValue(stack->verticalScrollBar()->maximum());
        // Index 300 is the last row, "Bot 299". Row 1 has no widget by now, so rows far from the
        // view are dropped as well as made late.
        QVERIFY(stack->rowWidget(300));
        QVERIFY(!stack->rowWidget(1));

        // A chat in the last partner moves it to the top, where its row is made again.
        bots.last()->setRecentChatTime(5000);
        // The other times run from 1000 down to 702, so 5000 puts this bot first, at index 1 below
        // the heading. The view is still at the bottom, and its new row is looked up only after
        // scrolling back.
        store.save();
        QCOMPARE(shown.list->shownEntries().at(1), QStringLiteral("Bot 299"));
        stack->verticalScrollBar()->setValue(0);
        QCOMPARE(qobject_cast<PeopleListCell *>(stack->rowWidget(1))->contact(), bots.last());
    }

    // The list in both looks, with pinned and recent partners, a hovered and a selected row, and a row's
    // menu (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            ChatStoreFixture store;
            AIDataChatGroup *group = store.group(QStringLiteral("Group Chat"), 50, 1);
            group->setTop(true);
            AIDataChatPeople *writer = store.bot(QStringLiteral("Cover letter writer"), 40, 1);
            writer->setGreeting(QStringLiteral("Tell me about the job and I will draft the letter."));
            writer->setTop(true);
            AIDataChatPeople *translator = store.bot(QStringLiteral("Translator"), 30, 1);
            store.session(translator, 1);
            store.session(translator, 2);
            translator->setRecentChatText(QStringLiteral("Bonjour, comment puis-je vous aider ?"));
            AIDataChatPeople *coder =
                store.bot(QStringLiteral("Code reviewer with a very long name indeed"), 20, 1);
            coder->setRecentChatText(QStringLiteral("The loop never ends when the list is empty."));
            store.bot(QStringLiteral("GPT-4"), 10, 1, PeopleObj::ChatbotType::gpt4Bot)
                ->setGreeting(QStringLiteral("How can I help you today?"));
            store.save();
            // Away from where the window comes: a row under a pointer left there by an earlier test would
            // show hovered, and the synthetic moves below never tell it the pointer left.
            QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
            ListWindow shown(store, 460, 360);
            // The first selection must have settled before the click, or it could replace the
            // translator as the selected row.
            QTRY_COMPARE(store.selection.selectedContact(Tab::chat), group);
            QTest::mouseClick(shown.list->cellFor(translator), Qt::LeftButton);
            QTest::mouseMove(shown.list->cellFor(coder), QPoint(30, 30));
            QTRY_VERIFY(!shown.list->cellFor(coder)->hoverId().isEmpty());
            // Only the column is grabbed; the 360 wide pane beside it gives the menu and the
            // confirmation room.
            QVERIFY(shown.window.grab(QRect(0, 0, 240, 460))
                        .save(dir.filePath(QStringLiteral("chats-list-%1.png").arg(look))));

            QMenu *menu = shown.list->cellFor(writer)->contextMenu();
            menu->popup(shown.window.mapToGlobal(QPoint(60, 120)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            menu->setActiveAction(menu->actions().first());
            // The highlight reaches the entry's widget through its "active" property, so the
            // picture waits until that is set.
            QTRY_VERIFY(static_cast<QWidgetAction *>(menu->actions().first())
                            ->defaultWidget()
                            ->property("active")
                            .toBool());
            QVERIFY(menu->grab().save(dir.filePath(QStringLiteral("chats-list-menu-%1.png").arg(look))));
            menu->close();

            shown.list->cellFor(writer)->setShowDelete(true);
            // Waits out the container's animation, with 100 ms to spare, so that the picture shows
            // the alert in its final state.
            QTest::qWait(ModalViewContainer::animationMs + 100);
            QVERIFY(
                shown.window.grab().save(dir.filePath(QStringLiteral("chats-list-delete-%1.png").arg(look))));
        });
    }
};

QTEST_MAIN(tst_ChatPeopleList)
#include "tst_ChatPeopleList.moc"
