/*
 * Sends key and mouse events to the bot list and checks the highlight, the chosen bot, the height
 * and the signature tips. The list is tested alone in its window, connected to a message editor
 * through setController(), and inside a popover. The model's showListView is the state that ties
 * these together: the editor's keys act only while it is true, and a host closes its popover when
 * it turns false. Choices end up in the fixture's status, where the tests read them. Windows have
 * to be active or exposed before keys are sent or positions are read.
 */
#include "RobotListFixture.h"

#include "Foundation/KSParameter.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Bots/KSRobotListViewPeopleSignature.h"
#include "Widgets/Popover/KSPopContentView.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
using Type = KSRobotListView::RobotListType;
using Kind = PeopleObj::ChatbotType;
// Handed to handleEditorKey() as the Left key in the case where there is no text view to press it
// in.
constexpr quint32 leftCode = 123;

// An active window with a message editor whose host takes Return and the four arrows, holding "hello".
struct EditorWindow
{
    // Builds the editor with the keys its host takes, then waits until the window is active. The
    // state must be filled before the view is created from it.
    EditorWindow()
        : controller(new AICustomTextEditorController(&window))
    {
        AICustomTextEditorView::StateData state;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            combos.append(KeyCombo::fromQt(QKeyCombination(key)));
        state.returnKeyboardShortcuts = combos;
        view = new AICustomTextEditorView(controller, state, &window);
        (new QVBoxLayout(&window))->addWidget(view);
        view->setText(QStringLiteral("hello"));
        window.show();
        window.activateWindow();
        // A failed QVERIFY would only leave this constructor, and the test would go on with a
        // window that gets no keys. qFatal ends the run instead.
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the editor's window did not become active");
        textView()->setFocus();
    }
    QTextEdit *textView() const { return controller->textView(); }

    // Declared before the controller because the constructor's initializer already uses its
    // address. The layout makes the view a child of this window, so the view is not deleted by
    // hand.
    QWidget window;
    AICustomTextEditorController *controller;
    AICustomTextEditorView *view = nullptr;
    QList<KeyCombo> combos;
};

// The anchor stays and the caret ends at position. Equal values give a bare caret; 4 and 1 select
// "ell" in "hello" backwards, with the caret at 1.
void select(QTextEdit *textView, int anchor, int position)
{
    QTextCursor cursor = textView->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    textView->setTextCursor(cursor);
}

// In the viewport's coordinates, which is what the mouse functions expect when they are aimed at
// the viewport.
QPoint rowCenter(KSRobotListView &list, int row)
{
    QListView *view = list.listView();
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The pointer moving onto a row. QTest::mouseMove only warps the cursor, which the offscreen platform hands
// to whichever window it finds there first.
void hover(KSRobotListView &list, int row)
{
    QWidget *viewport = list.listView()->viewport();
    const QPoint at = rowCenter(list, row);
    // Carries the local and the global position of the same point, since the list may use either.
    // No button is held, so this is a hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Delivered before the call returns, so the event can live on the stack.
    QApplication::sendEvent(viewport, &move);
}

// A window whose chat input would show the mention list: an anchor with a popover above it that holds the
// list, closed when the list closes itself, as the hosts do.
struct MentionPopover
{
    // The bots are copied into the builder but the status is taken by reference, so the status has
    // to outlive the popover.
    MentionPopover(const QList<AIDataChatPeople *> &bots, GlobalStatus &status)
        : anchor(new QWidget(&window))
    {
        window.resize(420, 320);
        // Near the lower edge of the 320-point window, as a chat input would be, with the popover
        // opening above it.
        anchor->setGeometry(16, 280, 200, 24);
        KSParameter parameters;
        parameters.alignment = KSParameter::Alignment::top;
        parameters.popType = KSParameter::PopType::pop;
        // Builds the content when the popover needs it. The function reads host, which is set only
        // after the modifier's constructor has returned, so the list must not be built before
        // setIsPresented() is called below.
        host = new KSPopViewModeifer(anchor, parameters, [this, bots, &status] {
            list = new KSRobotListView(Type::atRobot, bots, status);
            QObject::connect(list->model(), &KSRobotListViewModel::showListViewChanged, host,
                             [this](bool show) { host->setIsPresented(show); });
            return list.data();
        });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the host window was not shown");
        host->setIsPresented(true);
    }

    QWidget window;
    QWidget *anchor;
    KSPopViewModeifer *host = nullptr;
    // Null until the builder has run, so callers wait for it. The list lives in the popover's
    // panel, and the QPointer turns null if it is deleted there.
    QPointer<KSRobotListView> list;
};
} // namespace

// Each test takes its bots and its status from a RobotListFixture of its own, so a choice made in
// one is not seen in another.
class tst_KSRobotListView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The program's style: scroll bars lie over the rows.
    void initTestCase() { QApplication::setStyle(new AppStyle); }
    // The screenshots end in the dark look, so the light one is set again before each test.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void editorLeftAndRight_data()
    {
        // Start is the anchor and end the caret in "hello", which has positions 0 to 5. The arrow
        // moves one step from where the selection begins in the text, whichever way it was made,
        // and stops at either end.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("caret");
        QTest::newRow("left at the start") << 0 << 0 << int(Qt::Key_Left) << 0;
        QTest::newRow("right at the end") << 5 << 5 << int(Qt::Key_Right) << 5;
        QTest::newRow("left inside") << 3 << 3 << int(Qt::Key_Left) << 2;
        QTest::newRow("right inside") << 3 << 3 << int(Qt::Key_Right) << 4;
        // The caret is at 4 but the selection begins at 1, so Left gives 1 - 1 = 0 and not 3.
        QTest::newRow("left with a selection") << 1 << 4 << int(Qt::Key_Left) << 0;
        // Made backwards from 4 to 1, so it begins at 1 again and Right gives 1 + 1 = 2.
        QTest::newRow("right with a selection") << 4 << 1 << int(Qt::Key_Right) << 2;
    }
    void editorLeftAndRight()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, key);
        QFETCH(int, caret);
        RobotListFixture fixture;
        EditorWindow editor;
        select(editor.textView(), start, end);
        KSRobotListView list(Type::atRobot, fixture.bots(2), fixture.status);
        // From here on the list hears the keys that the editor's host takes; the list itself is
        // never shown as a widget in this test.
        list.setController(editor.controller);

        QTest::keyClick(editor.textView(), Qt::Key(key));
        QCOMPARE(editor.textView()->textCursor().position(), caret);
        QVERIFY(!editor.textView()->textCursor().hasSelection());
        // Left and Right move the caret and also close the list, even at the ends of the text
        // where the caret cannot move.
        QVERIFY(!list.model()->showListView());
    }

    void editorKeysNeedAShownListAndATextView()
    {
        RobotListFixture fixture;
        EditorWindow editor;
        select(editor.textView(), 3, 3);
        KSRobotListView list(Type::atRobot, fixture.bots(3), fixture.status);
        // Highlights the first row, so that one Down below leads to index 1.
        list.model()->selectInitialRobot();

        // A controller without its text view: Left and Right leave the list open.
        AICustomTextEditorController bare;
        // No editor view was ever built for this controller, so it has no text view whose caret
        // could move.
        list.setController(&bare);
        list.handleEditorKey(KeyCombo::fromCodes({leftCode}));
        QVERIFY(list.model()->showListView());

        // The editor's keys move the highlight while the list is shown, and do nothing while it is hidden.
        list.setController(editor.controller);
        QTest::keyClick(editor.textView(), Qt::Key_Down);
        QCOMPARE(list.model()->selectedIndex(), 1);
        // Hides the list in the model only. The controller stays connected, so the keys still
        // arrive and have to be ignored.
        list.model()->setShowListView(false);
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
            QTest::keyClick(editor.textView(), key);
        // The caret is still at 3, where it was set at the start: while the host takes the arrows,
        // the editor does not move it either.
        QCOMPARE(editor.textView()->textCursor().position(), 3);
        QCOMPARE(list.model()->selectedIndex(), 1);
        // Return has chosen nothing, as the list was hidden when it was pressed.
        QVERIFY(fixture.status.atRobots.isEmpty());
    }

    void pointerKeysAndScrolling()
    {
        RobotListFixture fixture;
        KSRobotListView list(Type::defaultRobot, fixture.bots(7), fixture.status);
        list.show();
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        // Seven rows do not fit into this height, so the steps below have to scroll.
        QCOMPARE(list.height(), 158);
        QCOMPARE(list.model()->selectedIndex(), 0);

        // The list's own keys, pressed in its window.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.model()->selectedIndex(), 5);
        QListView *view = list.listView();
        // The row's whole rectangle has to lie in the viewport: moving the highlight by key also
        // scrolls to it.
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(5, 0))));
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Down);
        // From 5 the two presses go to 6 and then round to 0, and the rows scroll back to the top
        // with the highlight.
        QCOMPARE(list.model()->selectedIndex(), 0);
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(0, 0))));

        // Hovering a row highlights it and shows its signature to the right, top-aligned, 6 points away.
        hover(list, 2);
        QTRY_COMPARE(list.model()->selectedIndex(), 2);
        // The tip has no panel until it is presented, so its content can be read only after this
        // wait.
        QTRY_VERIFY(list.rowTip()->panel());
        auto *tip = qobject_cast<KSRobotListView::PeopleSignature *>(list.rowTip()->panel()->content());
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("Signature of Bot 3"));
        const QRect row(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(2, 0)).topLeft()),
                        view->visualRect(view->model()->index(2, 0)).size());
        // QRect::right() is left + width - 1, so the 1 gives the true edge and the 6 is the gap. A
        // row at 10 that is 100 wide has right() 109, and its tip starts at 116.
        QTRY_COMPARE(list.rowTip()->panel()->geometry().topLeft(), QPoint(row.right() + 1 + 6, row.top()));

        // Keys that scroll the rows under the resting pointer keep the highlight and close the tip.
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(list.model()->selectedIndex(), 0);
        QTest::keyClick(&list, Qt::Key_Up);
        // From 2 the keys go to 1, to 0 and round to 6. The last step scrolls other rows under the
        // resting pointer, and these must not take the highlight.
        QCOMPARE(list.model()->selectedIndex(), 6);
        QVERIFY(!list.rowTip()->isPresented());

        QTest::keyClick(&list, Qt::Key_Enter);
        // Waited for, because the choice and the closing come on later turns of the event loop.
        // Index 6 is the seventh bot, "Bot 7".
        QTRY_VERIFY(!list.model()->showListView());
        QCOMPARE(fixture.status.defaultRobot()->name(), QStringLiteral("Bot 7"));
    }

    // In a popover, as its hosts show it: a row click closes the row's tip at once, chooses on the next
    // turn and closes the list on the turn after, which the host follows.
    void rowClickInAPopover()
    {
        RobotListFixture fixture;
        const QList<AIDataChatPeople *> bots = fixture.bots(3);
        MentionPopover popover(bots, fixture.status);
        // The content is built by the popover, so the list pointer may be null at first.
        QTRY_VERIFY(popover.list && popover.list->isVisible());
        KSRobotListView *list = popover.list;
        KSPopViewModeifer *host = popover.host;

        hover(*list, 1);
        QTRY_VERIFY(list->rowTip()->isPresented());
        QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, rowCenter(*list, 1));
        // Both checks run without a turn of the event loop after the click: the tip is already
        // closed while the popover is still open. Only the next line lets the later steps happen.
        QVERIFY(!list->rowTip()->isPresented());
        QVERIFY(host->isPresented());
        QTRY_VERIFY(!host->isPresented());
        QCOMPARE(fixture.status.selectedRobot(), bots[1]);
        // The whole list is compared, so a click that chose the bot twice would fail.
        QCOMPARE(fixture.events, QStringList{"Bot 2"});
    }

    void searchResizesTheList()
    {
        RobotListFixture fixture;
        QList<AIDataChatPeople *> bots = fixture.bots(6);
        // The only name without "Bot" in it, which lets the two searches split the seven bots into
        // six and one.
        bots.append(fixture.bot(QStringLiteral("Writer"), Kind::gpt4Bot, QStringLiteral("9")));
        KSRobotListView list(Type::atRobot, bots, fixture.status);
        list.show();
        QCOMPARE(list.height(), 158);
        // Matches "Bot 1" to "Bot 6" although the key is in lower case.
        list.model()->setSearchKey(QStringLiteral("bot"));
        QCOMPARE(list.listView()->model()->rowCount(), 6);
        list.model()->setSearchKey(QStringLiteral("wri"));
        // The list shrinks to its single match, from 158 to 38.
        QCOMPARE(list.height(), 38);
        QCOMPARE(list.listView()->model()->rowCount(), 1);
        // The highlight has moved to the only row left, so Return would choose the bot that was
        // searched for.
        QCOMPARE(list.model()->selectedRobot(), bots.last());
    }

    void iconsOfListedKinds()
    {
        for (const Kind kind :
             {Kind::gpt4Bot, Kind::bardBot, Kind::claude2Bot, Kind::claudeInstant, Kind::gpt3Bot}) {
            const auto icon = KSRobotListView::modelIconName(kind);
            // Checked first, since the next line dereferences the optional.
            QVERIFY(icon);
            // A name alone is not enough: it must belong to an image that can be found, or its
            // size is empty.
            QVERIFY2(!NamedImage::size(*icon).isEmpty(), qPrintable(*icon));
        }
        // These kinds have no model icon, and the function says so with nullopt and not with an
        // empty name.
        QCOMPARE(KSRobotListView::modelIconName(Kind::rolePlayBot), std::nullopt);
        QCOMPARE(KSRobotListView::modelIconName(Kind::chatAIBot), std::nullopt);
    }

    void signatureTipFollowsTheBot()
    {
        RobotListFixture fixture;
        AIDataChatPeople *bot = fixture.bot(QStringLiteral("Writer"));
        KSRobotListView::PeopleSignature tip(bot);
        QCOMPARE(tip.text(), QString());
        QCOMPARE(tip.width(), 210);
        // The height without a signature, kept for the comparison after the text arrives.
        const int empty = tip.height();
        // Set after the tip was built, so the tip has to follow the bot's changes. Its width is
        // 210, so a long text wraps and makes the tip taller.
        bot->setSignature(
            QStringLiteral("Writes <b>long</b> texts on any subject, in any tone, for any reader "
                           "and in any length that the reader asks for."));
        QCOMPARE(tip.text(), bot->signature()); // plain text, markup shown as written
        QVERIFY(tip.height() > empty);
    }

    // Both lists in both looks, the mention list with a row's tip, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        // An ordinary run has no place to save the pictures, so the test is skipped and not
        // failed.
        if (dir.isEmpty())
            QSKIP("ORBEL_SCREENSHOT_DIR not set");
        RobotListFixture fixture;
        const auto bot = [&fixture](const char *name, Kind kind, const char *localId, const char *signature) {
            return fixture.bot(QString::fromUtf8(name), kind, QString::fromUtf8(localId),
                               QString::fromUtf8(signature));
        };
        const QList<AIDataChatPeople *> bots{
            bot("GPT-4", Kind::gpt4Bot, "1001", "The careful one: reasoning, code and long texts."),
            bot("Claude Instant", Kind::claudeInstant, "1002", "Quick answers to everyday questions."),
            bot("Claude 2", Kind::claude2Bot, "1003",
                "Reads long documents and sums them up in a few lines."),
            bot("Bard", Kind::bardBot, "1004", "Knows what happened lately."),
            bot("GPT-3.5", Kind::gpt3Bot, "1005", "Fast and friendly, for most questions."),
            bot("Story teller", Kind::rolePlayBot, "7", "Never listed.")};
        fixture.status.setDefaultRobot(bots[1]);
        for (const auto &[look, name] :
             {std::pair{AppPalette::Look::Light, "light"}, std::pair{AppPalette::Look::Dark, "dark"}}) {
            // Applied before the widgets of this look are built, so they take their colours from
            // it from the start.
            AppPalette::apply(*qApp, look);
            // The mention list in a popover above its anchor, a row hovered: both panels as placed on screen.
            MentionPopover popover(bots, fixture.status);
            QTRY_VERIFY(popover.list && popover.list->isVisible());
            KSRobotListView *mention = popover.list;
            KSPopViewModeifer *host = popover.host;
            hover(*mention, 3);
            QTRY_VERIFY(mention->rowTip()->panel() && mention->rowTip()->panel()->isVisible());
            QWidget *listPanel = host->panel();
            QWidget *tipPanel = mention->rowTip()->panel();
            // Waits until the tip is level with its row, because the positions read below are used
            // to place both panels in the picture.
            QTRY_COMPARE(
                tipPanel->geometry().top(),
                mention->listView()
                    ->viewport()
                    ->mapToGlobal(
                        mention->listView()->visualRect(mention->listView()->model()->index(3, 0)).topLeft())
                    .y());

            const int margin = 16;
            // The smallest rectangle on the screen that holds both panels, so the picture keeps
            // their real distance from each other.
            const QRect both = listPanel->geometry().united(tipPanel->geometry());
            QImage image(both.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
            image.fill(qApp->palette().color(QPalette::Window));
            QPainter painter(&image);
            // Moves each panel from its place on the screen into the image: a panel 200 points
            // right of the common corner is drawn at 200 + 16 = 216.
            for (QWidget *panel : {listPanel, tipPanel})
                panel->render(&painter,
                              panel->geometry().topLeft() - both.topLeft() + QPoint(margin, margin));
            // Ended before saving, so that all drawing has reached the image.
            painter.end();
            QVERIFY(image.save(
                QDir(dir).filePath(QStringLiteral("robot-list-mention-%1.png").arg(QLatin1String(name)))));

            // The other type of list needs no popover: it is a window of its own and is grabbed
            // directly.
            KSRobotListView choice(Type::defaultRobot, bots, fixture.status);
            choice.show();
            QVERIFY(QTest::qWaitForWindowExposed(&choice));
            QVERIFY(choice.grab().save(
                QDir(dir).filePath(QStringLiteral("robot-list-default-%1.png").arg(QLatin1String(name)))));
        }
    }
};

// Widgets and a style need the QApplication that this main() creates; the moc file below belongs
// to the class declared in this source file.
QTEST_MAIN(tst_KSRobotListView)
#include "tst_KSRobotListView.moc"
