/*
 * Tests how mouse events become a published selection and how the manager shows, places, moves and
 * closes the toolbar for it. Fake probes and a fake window stand in for the desktop: test members
 * hold the pointer, PRIMARY, the claim count and the window class, and the callbacks read them
 * when called. select() plays press, claim and release and drains the detector's queue, but the
 * result reaches the main thread through the event loop, so the tests wait before they check.
 * make() has to come before select(), and members that make() itself reads, such as m_fallback,
 * have to be set before it.
 */
#include "ChatStoreFixture.h"
#include "TemporaryAppContext.h"

#include "Core/Prompts/DefaultPrompts.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SerialQueue.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Store/Entities/AIPrompt.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets the expected text in copyFallback_data() be a column of this type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// A toolbar window that only remembers what was done to it (y-up).
struct FakeWindowState
{
    // The size enters the expected positions: 200 wide and 32 high decide where the toolbar stops
    // at the right and top edges, and where it hangs below a pointer.
    QRectF frame{0, 0, 200, 32};
    // Starts transparent, so an alpha of 1 in placement() can only have been set by the manager.
    qreal alpha = 0;
    int fronts = 0;
    bool closed = false;
};

class FakeWindow : public TextBarWindow
{
public:
    explicit FakeWindow(std::shared_ptr<FakeWindowState> state)
        : m_state(std::move(state))
    {}
    QRectF frame() const override { return m_state->frame; }
    // With y growing upwards, QRectF's top left is the corner with the smallest y, which on screen
    // is the lower left. That corner is the origin all the expected positions give.
    void setFrameOrigin(const QPointF &origin) override { m_state->frame.moveTopLeft(origin); }
    qreal alphaValue() const override { return m_state->alpha; }
    void setAlphaValue(qreal alpha) override { m_state->alpha = alpha; }
    void orderFront() override { ++m_state->fronts; }
    void close() override { m_state->closed = true; }

private:
    // Shared with the test, which can still read `closed` after the manager has dropped the
    // window.
    std::shared_ptr<FakeWindowState> m_state;
};
} // namespace

class tst_SelectScreenTextBarManage : public QObject
{
    Q_OBJECT
    TemporaryAppContext m_temp;
    // Null except in the first-run tests, which create and release it themselves.
    std::unique_ptr<ChatStoreFixture> m_store;
    std::unique_ptr<SelectScreenTextBarManage> m_manage;
    // The state of the newest window, null until one is made. Waiting for it to be set is how the
    // tests wait for the first toolbar.
    std::shared_ptr<FakeWindowState> m_window;
    int m_windowsMade = 0;
    QPointF m_pointer;
    QList<QRectF> m_popups;
    std::optional<QString> m_primary;
    // Not reset by init(), because only a rise between a press and the check after its release
    // counts.
    quint64 m_claims = 0;
    bool m_textCursor = true;
    bool m_ownedUnderPointer = false;
    QString m_class = QStringLiteral("Editor");
    // Milliseconds handed to the presses. Steps of 1000 keep clicks apart and a step of 100 makes
    // a double click. It keeps growing from test to test.
    qint64 m_time = 1000;
    // The copy fallback's desktop: pictures of the press area in turn, keys posted, clipboard restores.
    bool m_fallback = false;
    QList<QByteArray> m_pictures;
    bool m_modifierHeld = false;
    bool m_textShown = false;
    QList<QRectF> m_searchedAreas;
    int m_copiesPosted = 0;
    int m_restores = 0;
    std::optional<QString> m_clipboard;

    SelectScreenTextBarManage &make(AppContext &context, ManagedObjectContext *store = nullptr)
    {
        MouseSelectedText::Probe probe;
        probe.cursorIsText = [this] { return m_textCursor; };
        probe.primaryOwnedUnderPointer = [this] { return m_ownedUnderPointer; };
        probe.windowClass = [this] { return m_class; };
        probe.primaryClaims = [this] { return m_claims; };
        // The text is read when the probe is called, so it may be set after make() as long as that
        // happens before the release or the claim that leads to the reading.
        const std::optional<QString> *primary = &m_primary;
        probe.readPrimary = [primary] { return *primary; };
        // Without this the copy functions stay unset, and PRIMARY is the only source of text in
        // the other tests.
        if (m_fallback) {
            // Read on the detector's queue, in order, after the main thread has set them.
            auto pictures = std::make_shared<QList<QByteArray>>(m_pictures);
            // Each call uses up one picture, and an empty one comes back once the list has run
            // out.
            probe.capture = [pictures](const QPointF &, int) {
                return pictures->isEmpty() ? QByteArray() : pictures->takeFirst();
            };
            // Notes the area so that copyFallback() can check which part of the screen was
            // searched.
            probe.textInArea = [this](const QRectF &area) {
                m_searchedAreas.append(area);
                return m_textShown;
            };
            probe.modifierHeld = [this] { return m_modifierHeld; };
            probe.postCopy = [this] {
                ++m_copiesPosted;
                // The blanks and the line break are there on purpose: the published text is
                // expected to be "copied words", without them.
                m_clipboard = QStringLiteral("  copied words\n");
                // The Ctrl+C comes back through the key monitor.
                m_manage->selectedTextObj().keyDown(false);
                // The detector has to tell this echo from a copy by the user. If it took it for
                // one, the clipboard would not be restored, and the rows expecting one restore
                // would fail.
                m_manage->selectedTextObj().keyDown(true);
            };
            // Saving hands back the function that restores, so the counter rises only when the
            // detector really puts the old clipboard back.
            probe.saveClipboard = [this] { return std::function<void()>([this] { ++m_restores; }); };
            probe.clipboardText = [this] { return m_clipboard; };
        }
        SelectScreenTextBarManage::Surroundings s;
        s.makeWindow = [this] {
            ++m_windowsMade;
            // A fresh state for each window, so a new toolbar does not start with the position or
            // the closed flag of the last one.
            m_window = std::make_shared<FakeWindowState>();
            return std::make_unique<FakeWindow>(m_window);
        };
        s.pointer = [this] { return m_pointer; };
        // The limits for the edge rows of placement_data(): x from 0 to 1440 and y from 0 to 870.
        s.availableAreas = [] { return QList<QRectF>{QRectF(0, 0, 1440, 870)}; };
        s.popupFrames = [this] { return m_popups; };
        m_manage = std::make_unique<SelectScreenTextBarManage>(context, store, probe, s);
        m_manage->start();
        return *m_manage;
    }

    AppContext &signedInContext()
    {
        // The context is not started here, which is enough unless a test needs the list of
        // disabled programs; those use startedContext().
        AppContext &context = m_temp.make();
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        return context;
    }

    // A drag from `from` to `to` in another program whose owner claims PRIMARY with `text`.
    void select(const QPointF &from, const QPointF &to, const QString &text)
    {
        MouseSelectedText &detector = m_manage->selectedTextObj();
        m_pointer = from;
        // A full second after the last press, so two selections in a row are not taken for a
        // double click.
        detector.leftMouseDown(from, m_time += 1000);
        m_primary = text;
        // Raised between press and release, which is what makes the text in PRIMARY count as the
        // result of this drag.
        ++m_claims;
        m_pointer = to;
        detector.leftMouseUp(to);
        // Finishes the detector's queued work only. Callers still have to let the event loop run
        // before the selection is published.
        detector.queue().drain();
    }

private Q_SLOTS:
    void init()
    {
        // m_claims, m_time and m_pointer are left as they are: the first two only matter by their
        // differences, and select() sets the pointer.
        m_popups.clear();
        m_primary.reset();
        m_textCursor = true;
        m_ownedUnderPointer = false;
        m_class = QStringLiteral("Editor");
        m_windowsMade = 0;
        m_window.reset();
        m_fallback = false;
        m_modifierHeld = false;
        m_textShown = false;
        m_searchedAreas.clear();
        m_copiesPosted = 0;
        m_restores = 0;
        m_clipboard.reset();
    }
    // Runs after a failed check as well, so no manager is left over for the next test.
    void cleanup() { m_manage.reset(); }

    void placement_data()
    {
        // The origin's x is 68 left of the release, so a release at 500 gives 432. For the
        // downwards row the top edge is at 500 + 15 = 515, and the origin 32 lower at 483.
        QTest::addColumn<QPointF>("down");
        QTest::addColumn<QPointF>("up");
        QTest::addColumn<QPointF>("origin");
        // Dragged downwards: the release lies below the middle, the toolbar's top 15 above the pointer.
        QTest::newRow("downwards") << QPointF(400, 560) << QPointF(500, 500) << QPointF(432, 483);
        // A release level with the middle of the drag or above it puts the toolbar's lower edge 15
        // above the pointer: 560 + 15 = 575.
        QTest::newRow("upwards") << QPointF(400, 500) << QPointF(500, 560) << QPointF(432, 575);
        QTest::newRow("a line") << QPointF(400, 500) << QPointF(500, 500) << QPointF(432, 515);
        // Kept inside the usable area near its edges.
        QTest::newRow("left edge") << QPointF(2, 500) << QPointF(20, 500) << QPointF(0, 515);
        // 1430 - 68 = 1362 would let the toolbar reach 1562, so it stops at 1440 - 200 = 1240. At
        // the left edge 20 - 68 = -48 becomes 0.
        QTest::newRow("right edge") << QPointF(1400, 500) << QPointF(1430, 500) << QPointF(1240, 515);
        // 860 + 15 = 875 is beyond the area, so the origin stops at 870 - 32 = 838.
        QTest::newRow("top edge") << QPointF(400, 850) << QPointF(500, 860) << QPointF(432, 838);
        // Dragged downwards to 3, the origin would be 3 + 15 - 32 = -14, which is raised to 0.
        QTest::newRow("bottom edge") << QPointF(400, 30) << QPointF(500, 3) << QPointF(432, 0);
    }
    void placement()
    {
        QFETCH(QPointF, down);
        QFETCH(QPointF, up);
        QFETCH(QPointF, origin);
        make(signedInContext());
        select(down, up, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
        QCOMPARE(m_window->frame.topLeft(), origin);
        QCOMPARE(m_window->alpha, 1.0);
        // One selection brings the window to the front exactly once.
        QCOMPARE(m_window->fronts, 1);
    }

    void aSecondSelectionMovesTheSameWindow()
    {
        make(signedInContext());
        select({400, 500}, {500, 500}, QStringLiteral("one"));
        QTRY_VERIFY(m_window);
        // The press of the next selection hides the toolbar; its release shows a new one elsewhere.
        select({600, 300}, {700, 300}, QStringLiteral("two"));
        // m_window is still set from the first selection, so the test waits for the second text
        // instead.
        QTRY_COMPARE(m_manage->selectedTextObj().selectedText.value(),
                     std::optional<QString>(QStringLiteral("two")));
        QCOMPARE(m_window->frame.topLeft(), QPointF(632, 315));
        // Published twice without a press between: the same window moves.
        m_pointer = {800, 200};
        // Called directly, without a press, so nothing closes the toolbar first. The pointer at y
        // 200 lies below the drag at y 300, which gives the lower placement: 200 + 15 - 32 = 183,
        // and 800 - 68 = 732 for x.
        m_manage->updateBar(QStringLiteral("three"));
        QCOMPARE(m_window->frame.topLeft(), QPointF(732, 183)); // below the middle of that drag
        // One window for each of the two selections and none for the direct update.
        QCOMPARE(m_windowsMade, 2);
    }

    // The rows bracket the limits from both sides: between 25 and 35 at the left and right, 35 and
    // 45 below, 5 and 15 above. There is more room below because the pointer starts there, 15
    // under the toolbar after a flat drag.
    void zone_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("kept");
        // The toolbar stands at (432, 515) to (632, 547).
        QTest::newRow("25 left") << QPointF(432 - 25, 530) << true;
        QTest::newRow("35 left") << QPointF(432 - 35, 530) << false;
        QTest::newRow("25 right") << QPointF(632 + 25, 530) << true;
        QTest::newRow("35 right") << QPointF(632 + 35, 530) << false;
        QTest::newRow("35 below") << QPointF(500, 515 - 35) << true;
        QTest::newRow("45 below") << QPointF(500, 515 - 45) << false;
        QTest::newRow("5 above") << QPointF(500, 547 + 5) << true;
        QTest::newRow("15 above") << QPointF(500, 547 + 15) << false;
    }
    void zone()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, kept);
        make(signedInContext());
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
        m_pointer = offset;
        m_manage->pointerMoved();
        // The window has to be closed and also forgotten by the manager, and neither may happen
        // while the pointer is in the zone.
        QCOMPARE(!m_window->closed, kept);
        QCOMPARE(m_manage->window() != nullptr, kept);
    }

    void pickerOrMenuOpenKeepsIt()
    {
        make(signedInContext());
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
        // Far outside the zone, so only the open picker or menu can keep the toolbar.
        m_pointer = {1200, 100};
        m_manage->showPromptView.send(true);
        m_manage->pointerMoved();
        QVERIFY(m_manage->window());
        m_manage->showPromptView.send(false);
        m_manage->setCloseMenuShowing(true);
        m_manage->pointerMoved();
        QVERIFY(m_manage->window());
        // With both flags off the same pointer position closes it, which shows that the flags were
        // what held it.
        m_manage->setCloseMenuShowing(false);
        m_manage->pointerMoved();
        QVERIFY(!m_manage->window());
    }

    void clicksInOwnWindows()
    {
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
        m_pointer = {450, 520}; // on the toolbar
        detector.ownWindowEvent();
        m_pointer = {100, 100};
        // The pointer is far from the toolbar but inside the popup, whose frame runs from 50 to
        // 150 in both directions.
        m_popups = {QRectF(50, 50, 100, 100)}; // on the picker
        detector.ownWindowEvent();
        QVERIFY(m_manage->window());
        m_popups.clear(); // elsewhere, the main window say
        detector.ownWindowEvent();
        QVERIFY(!m_manage->window());
        QVERIFY(m_window->closed);
    }

    void switchedOffOrSignedOutHides_data()
    {
        QTest::addColumn<bool>("signOut");
        QTest::newRow("tools off") << false;
        QTest::newRow("sign-out") << true;
    }
    void switchedOffOrSignedOutHides()
    {
        QFETCH(bool, signOut);
        AppContext &context = signedInContext();
        make(context);
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
        if (signOut)
            context.loginState.send(AppLoginState::unLogin);
        else
            context.textToolEnabled.send(false);
        // Checked without waiting: the toolbar has to be gone by the time send() returns.
        QVERIFY(!m_manage->window());
        QVERIFY(!m_manage->selectedTextObj().available());
        // Detection stopped: a new selection shows nothing.
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        // Handles pending events, so a toolbar that was about to appear would be counted.
        QTest::qWait(0);
        QCOMPARE(m_windowsMade, 1);
    }

    void oneTimeDisable()
    {
        AppContext &context = signedInContext();
        make(context);
        context.disableTextToolsOneTime = true;
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        // The one-time switch stops the toolbar and not the detection: the text is still
        // published, but no window is made.
        QTRY_COMPARE(m_manage->selectedTextObj().selectedText.value(),
                     std::optional<QString>(QStringLiteral("text")));
        QCOMPARE(m_windowsMade, 0);
        // A newly made context starts with the switch off again, so it lasts for one run only.
        AppContext &next = m_temp.make();
        QVERIFY(!next.disableTextToolsOneTime);
    }

    void userCopyBetweenPressAndRelease()
    {
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        detector.leftMouseDown({400, 500}, m_time += 1000);
        // A copy by the user during the drag. The claim that follows must not be published,
        // although on its own it would be enough.
        detector.keyDown(true);
        m_primary = QStringLiteral("text");
        ++m_claims;
        detector.leftMouseUp({500, 500});
        detector.queue().drain();
        QTest::qWait(0);
        QCOMPARE(detector.selectedText.value(), std::nullopt);
        // The count was reset: the next selection goes through.
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_VERIFY(m_window);
    }

    void doubleClickAndClaimAfterRelease()
    {
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        detector.leftMouseDown({400, 500}, m_time += 1000);
        detector.leftMouseUp({400, 500});
        // A press 100 ms later and one point away makes a double click, which selects a word
        // without any drag.
        detector.leftMouseDown({401, 500}, m_time += 100);
        detector.leftMouseUp({401, 500});
        // The owner claims PRIMARY just after the release.
        m_primary = QStringLiteral("word");
        ++m_claims;
        // Tells the detector to look at the claim count again while it is still waiting after the
        // release.
        detector.primaryClaimed();
        QTRY_COMPARE(detector.selectedText.value(), std::optional<QString>(QStringLiteral("word")));
        // Two slow presses are two clicks: nothing.
        detector.leftMouseDown({400, 500}, m_time += 1000);
        detector.leftMouseUp({400, 500});
        detector.leftMouseDown({401, 500}, m_time += 1000);
        detector.leftMouseUp({401, 500});
        ++m_claims;
        detector.primaryClaimed();
        // Outlasts the detector's wait for a late claim, then drains the queue and handles events,
        // so a wrong result would have arrived before the check.
        QTest::qWait(MouseSelectedText::claimWaitMs);
        detector.queue().drain();
        QTest::qWait(0);
        QCOMPARE(detector.selectedText.value(), std::nullopt);
    }

    // A pointer whose cursor has no name (a terminal on a server with no cursor theme): PRIMARY claimed by
    // the window under the pointer is the selection, whether the claim comes before the release or just
    // after it; a claim by another window is not, and neither is a drag nobody claims for.
    void unnamedCursorTakesAClaimUnderThePointer_data()
    {
        QTest::addColumn<bool>("claimAfterRelease");
        QTest::addColumn<bool>("underPointer");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("selected");
        QTest::newRow("claimed during the drag") << false << true << true << true;
        QTest::newRow("claimed just after the release") << true << true << true << true;
        QTest::newRow("claimed by another window") << false << false << true << false;
        QTest::newRow("another window claims after the release") << true << false << true << false;
        // Ownership under the pointer is not enough: without a rise of the claim count the text in
        // PRIMARY is an old one.
        QTest::newRow("nobody claims") << true << true << false << false;
    }
    void unnamedCursorTakesAClaimUnderThePointer()
    {
        QFETCH(bool, claimAfterRelease);
        QFETCH(bool, underPointer);
        QFETCH(bool, claimed);
        QFETCH(bool, selected);
        m_textCursor = false;
        m_class = QStringLiteral("XTerm");
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        // The signal shows that the detector has decided. Without waiting for it, the rows
        // expecting no selection would pass before anything had happened.
        QSignalSpy settled(&detector, &MouseSelectedText::releaseSettled);
        detector.leftMouseDown({400, 500}, m_time += 1000);
        m_primary = QStringLiteral("ls -l");
        m_ownedUnderPointer = underPointer;
        if (claimed && !claimAfterRelease)
            ++m_claims;
        detector.leftMouseUp({500, 500});
        detector.queue().drain();
        if (claimed && claimAfterRelease) {
            // Lets the main thread take in the release first, so that the claim really comes after
            // it.
            QTest::qWait(0);
            ++m_claims;
            detector.primaryClaimed();
        }
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(detector.selectedText.value(),
                 selected ? std::optional<QString>(QStringLiteral("ls -l")) : std::nullopt);
    }

    void noClaimNoText()
    {
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        detector.leftMouseDown({400, 500}, m_time += 1000);
        // The text changes but the claim count does not, so PRIMARY holds no result of this drag
        // and must not be shown.
        m_primary = QStringLiteral("old text of another program");
        detector.leftMouseUp({500, 500});
        QTest::qWait(MouseSelectedText::claimWaitMs * 2);
        detector.queue().drain();
        QTest::qWait(0);
        QCOMPARE(detector.selectedText.value(), std::nullopt);
        QVERIFY(!m_window);
    }

    // A started context keeps the disabled programs.
    AppContext &startedContext()
    {
        AppContext &context = m_temp.make();
        context.start();
        // Handles the events that starting has posted before the sign-in and the switch are sent.
        QTest::qWait(0);
        context.loginState.send(AppLoginState::deviceLogin);
        context.textToolEnabled.send(true);
        return context;
    }

    void copyFallback_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QList<QByteArray>>("pictures");
        QTest::addColumn<bool>("textShown");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<bool>("userCopies");
        QTest::addColumn<int>("posted");
        QTest::addColumn<int>("restores");
        QTest::addColumn<std::optional<QString>>("published");
        // The detector takes one picture before the selection and one after it. A difference means
        // something was highlighted, which is enough to post a copy.
        const QList<QByteArray> changed{"before", "highlighted"};
        // Equal pictures leave the decision to the search for text in the dragged area, as the
        // next rows show with and without text.
        const QList<QByteArray> same{"same", "same"};
        const std::optional<QString> copied(QStringLiteral("copied words"));
        QTest::newRow("pixels changed") << "Editor" << changed << false << false << false << 1 << 1 << copied;
        QTest::newRow("pixels the same, no text there")
            << "Editor" << same << false << false << false << 0 << 0 << std::optional<QString>();
        QTest::newRow("pixels the same, text there")
            << "Editor" << same << true << false << false << 1 << 1 << copied;
        // Without pictures there is nothing to compare, and no copy is posted even though text is
        // there.
        QTest::newRow("nothing captured") << "Editor" << QList<QByteArray>{} << true << false << false << 0
                                          << 0 << std::optional<QString>();
        // In a terminal Ctrl+C interrupts the running program, so no copy may be posted there even
        // when the pixels changed.
        QTest::newRow("a terminal") << "XTerm" << changed << true << false << false << 0 << 0
                                    << std::optional<QString>();
        // A held modifier would turn the posted Ctrl+C into another shortcut.
        QTest::newRow("a modifier held")
            << "Editor" << changed << true << true << false << 0 << 0 << std::optional<QString>();
        // The user's own Ctrl+C while the copy waits stays on the clipboard.
        QTest::newRow("the user copied meanwhile")
            << "Editor" << changed << false << false << true << 1 << 0 << copied;
    }
    void copyFallback()
    {
        QFETCH(QString, windowClass);
        QFETCH(QList<QByteArray>, pictures);
        QFETCH(bool, textShown);
        QFETCH(bool, modifier);
        QFETCH(bool, userCopies);
        QFETCH(int, posted);
        QFETCH(int, restores);
        QFETCH(std::optional<QString>, published);
        // This and the pictures have to be set before make(), which reads the flag and copies the
        // list.
        m_fallback = true;
        m_pictures = pictures;
        m_textShown = textShown;
        m_modifierHeld = modifier;
        m_class = windowClass;
        make(signedInContext());
        MouseSelectedText &detector = m_manage->selectedTextObj();
        QSignalSpy settled(&detector, &MouseSelectedText::releaseSettled);
        detector.leftMouseDown({400, 500}, m_time += 1000);
        detector.leftMouseUp({500, 500}); // PRIMARY is never claimed
        if (userCopies) {
            // The user's key has to come after the posted copy, or it would count as a copy made
            // during the drag.
            QTRY_COMPARE(m_copiesPosted, 1);
            detector.keyDown(true);
        }
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(m_copiesPosted, posted);
        // One restore for each posted copy, except when the user copied too: restoring would then
        // throw away what they had just copied.
        QCOMPARE(m_restores, restores);
        // A flat drag: its line, 40 points to each side and 17.5 above and below.
        for (const QRectF &area : std::as_const(m_searchedAreas))
            QCOMPARE(area, QRectF(360, 482.5, 180, 35));
        QCOMPARE(detector.selectedText.value(), published);
    }

    void disabledProgramPublishesNothing()
    {
        AppContext &context = startedContext();
        make(context);
        MouseSelectedText &detector = m_manage->selectedTextObj();
        int sends = 0;
        detector.selectedText.subscribe(this, [&sends](const std::optional<QString> &) { ++sends; });
        // Subscribing may already deliver the current value, so counting starts here.
        sends = 0;
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_COMPARE(sends, 1);
        // "Disable for this app" records the program of that selection.
        NotificationCenter::shared().post(QLatin1String(MouseSelectedText::disableNotification));
        QTRY_VERIFY(context.textToolBlackListSet() &&
                    context.textToolBlackListSet()->contains(QStringLiteral("Editor")));
        // Cleared before the counter is reset, so that the next press has nothing left to clear
        // and any send would come from the new selection.
        detector.clearSelection();
        sends = 0;
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTest::qWait(0);
        QCOMPARE(sends, 0);
        // A disabled program is not remembered as the current one either.
        QVERIFY(!detector.currentClickedWinInfo());
        // Another program still works.
        m_class = QStringLiteral("Other");
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        QTRY_COMPARE(sends, 1);
    }

    void unknownProgramIsNeverDisabled()
    {
        AppContext &context = startedContext();
        make(context);
        m_class.clear();
        select({400, 500}, {500, 500}, QStringLiteral("text"));
        // The selection is recorded although its program has no class name, so the notification
        // does find something to work on.
        QTRY_VERIFY(m_manage->selectedTextObj().currentClickedWinInfo());
        NotificationCenter::shared().post(QLatin1String(MouseSelectedText::disableNotification));
        QTest::qWait(0);
        // An empty class name must not be stored, since it would match every program whose name is
        // unknown.
        QVERIFY(context.textToolBlackListSet() && context.textToolBlackListSet()->isEmpty());
        QVERIFY(context.textToolBlackList().isEmpty());
    }

    void firstRunPinSurvivesReopening()
    {
        m_store = std::make_unique<ChatStoreFixture>();
        // The built-in prompts as the service's keys reach them.
        for (AIPrompt *prompt : DefaultPrompts::insertDefaultPrompts(m_store->user, m_store->view()))
            prompt->setKey(DefaultPrompts::defaultKeysByUniqueId().value(prompt->uniqueId()));
        m_store->save();
        QList<AIPrompt *> prompts = m_store->view()->fetch<AIPrompt>();
        // Some prompts are pinned from the start but "explain_this" is not, so its pin can only
        // come from the manager's first run.
        QVERIFY(std::any_of(prompts.begin(), prompts.end(), [](AIPrompt *p) { return p->barPin(); }));
        for (AIPrompt *prompt : prompts) {
            if (prompt->key() == QLatin1String("explain_this"))
                QVERIFY(!prompt->barPin());
        }
        AppContext &context = m_temp.make();
        make(context, m_store->view());
        QVERIFY(context.defaults().localStorage().boolValue(
            QLatin1String(SelectScreenTextBarManage::initBarItemKey)));

        // A second controller on the same database file sees only what was saved, so a pin set
        // only in memory would not pass.
        PersistenceController reopened(m_store->dir.filePath(QStringLiteral("store.sqlite")),
                                       KestruneModel::model());
        QString error;
        QVERIFY2(reopened.load(&error), qPrintable(error));
        // Counted so that the test fails when the prompt is missing, rather than passing because
        // the loop checked nothing.
        int explain = 0;
        for (AIPrompt *prompt : reopened.viewContext()->fetch<AIPrompt>()) {
            if (prompt->key() == QLatin1String("explain_this")) {
                QVERIFY(prompt->barPin());
                ++explain;
            }
        }
        QCOMPARE(explain, 1);
        // The manager was given the store's context, so it has to go before the store.
        m_manage.reset();
        m_store.reset();
    }

    void firstRunWithoutPromptsTriesAgain()
    {
        m_store = std::make_unique<ChatStoreFixture>();
        AppContext &context = m_temp.make();
        make(context, m_store->view());
        // With no prompts to pin, the first run is not marked as done, which leaves a later start
        // free to do the pinning.
        QVERIFY(!context.defaults().localStorage().boolValue(
            QLatin1String(SelectScreenTextBarManage::initBarItemKey)));
        m_manage.reset();
        m_store.reset();
    }
};

QTEST_MAIN(tst_SelectScreenTextBarManage)
#include "tst_SelectScreenTextBarManage.moc"
