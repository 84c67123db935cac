#include "HomeFixture.h"
#include "SteppedAnimationDriver.h"

#include "Views/Home/KSAppHomeViewChatRight.h"
#include "Models/Home/KSAppHomeViewChatRightModel.h"
#include "Widgets/Modifiers/ModalViewContainer.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

// The pane's layers over a real store: what the seams receive, what a mask click clears, and the order of
// the layers.
class tst_KSAppHomeViewChatRight : public QObject
{
    Q_OBJECT

    HomeFixture home;
    // Both are set again by init before each test, so nothing may be carried over from an earlier
    // test's conversation.
    AIDataContact *contact = nullptr;
    AIDataChatSession *session = nullptr;
    // What the seams were given, and the answers they hand back.
    HomeViewSeams::ChatViewRequest chatRequest;
    HomeViewSeams::HistoryRequest historyRequest;
    HomeViewSeams::HistoryEditRequest editRequest;
    // Empty until the delete layer has asked for its view; calling it before that throws
    // std::bad_function_call.
    std::function<void(bool)> deleteAnswer;

    // The object name is how the tests recognise the view, and the fixed size lets layersAndMasks
    // see whether a layer stretched it.
    static QWidget *card(const QString &name, QWidget *parent)
    {
        auto *label = new QLabel(name, parent);
        label->setObjectName(name);
        label->setFixedSize(344, 182);
        return label;
    }

    // Clicks the window, not a widget, so Qt finds the receiver under the point. The pane must
    // have been shown, or windowHandle() is null. In a 600 by 500 pane a centred card covers x 128
    // to 472 and y 159 to 341, so the point (300, 10) lies above it, on the mask.
    void clickMask(KSAppHomeViewChatRight &pane)
    {
        QTest::mouseClick(pane.windowHandle(), Qt::LeftButton, {}, {300, 10});
    }

    // Qt paints siblings in the order of their parent's child list, so a later index means higher
    // up. Both widgets must have the same parent, because indexOf gives -1 for one that is not in
    // the list.
    static bool above(QWidget *upper, QWidget *lower)
    {
        const QObjectList order = upper->parent()->children();
        return order.indexOf(upper) > order.indexOf(lower);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.start());
        HomeViewSeams &seams = HomeViewSeams::shared();
        seams.chatView = [this](const HomeViewSeams::ChatViewRequest &request, QWidget *parent) {
            // Overwritten each time the pane asks for a view, so the tests see the latest request.
            chatRequest = request;
            return card(QStringLiteral("chatView"), parent);
        };
        seams.historyView = [this](const HomeViewSeams::HistoryRequest &request, QWidget *parent) {
            historyRequest = request;
            auto *history = new QLabel(QStringLiteral("history"), parent);
            history->setObjectName(QStringLiteral("history"));
            return history;
        };
        seams.historyDeleteView = [this](std::function<void(bool)> answer, QWidget *parent) {
            deleteAnswer = std::move(answer);
            return card(QStringLiteral("delete"), parent);
        };
        seams.historyEditView = [this](const HomeViewSeams::HistoryEditRequest &request, QWidget *parent) {
            editRequest = request;
            return card(QStringLiteral("rename"), parent);
        };
    }

    void init()
    {
        session = home.chosenConversation(QStringLiteral("Before"));
        contact = session->chatRecipient();
    }

    void contentComesFromTheSeam()
    {
        KSAppHomeViewChatRight pane(home.dispatch, home.view(), home.actions.get());
        pane.setUser(contact->user());
        QCOMPARE(pane.contentView()->objectName(), QStringLiteral("chatView"));
        QCOMPARE(chatRequest.session, session);
        QCOMPARE(chatRequest.contact, contact);
        QCOMPARE(chatRequest.apiConfig, contact->user()->apiConfig());
        QCOMPARE(chatRequest.chatActions, home.actions.get());
        // Compared by address: the chat view has to work on the model's own ChatRightData, not on
        // a copy.
        QCOMPARE(chatRequest.chatRightData, &pane.model().chatRightData());

        home.dispatch.resetCommands();
        QVERIFY(pane.showsPlaceholder());
        QVERIFY(pane.contentView()->findChild<QLabel *>(QStringLiteral("text"))->text() ==
                QStringLiteral("No Message"));

        // Without a registered chat screen, a plain stand-in names the conversation.
        auto registered = std::exchange(HomeViewSeams::shared().chatView, {});
        home.dispatch.select(contact, TabIndex::chat);
        // Put back before the comparisons, since a failing QCOMPARE leaves the function at once
        // and later tests would find no maker.
        HomeViewSeams::shared().chatView = registered;
        QCOMPARE(pane.contentView()->objectName(), QStringLiteral("chatViewStandIn"));
        QCOMPARE(qobject_cast<QLabel *>(pane.contentView())->text(), QStringLiteral("Before"));
    }

    // Each layer shows its seam's view while its state is set; a click on its mask clears that state and
    // touches nothing in the store. Later layers lie above earlier ones, also after the content changes.
    void layersAndMasks()
    {
        KSAppHomeViewChatRight pane(home.dispatch, home.view(), home.actions.get());
        pane.setUser(contact->user());
        pane.resize(600, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        SteppedAnimationDriver clock;
        ChatRightData &data = pane.model().chatRightData();

        data.setShowHistory(true);
        // Steps by the whole animation length, so the checks and the click on the mask meet a
        // layer that has finished appearing.
        clock.step(ModalViewContainer::animationMs);
        QVERIFY(pane.historyLayer()->isPresented());
        QCOMPARE(historyRequest.contact, contact);
        QCOMPARE(historyRequest.user, contact->user());
        QCOMPARE(historyRequest.chatRightData, &data);
        QVERIFY(pane.historyLayer()->findChild<QWidget *>(QStringLiteral("history")));
        historyRequest.close();
        // No clock step comes between: the state and isPresented() change as soon as close is
        // called, without waiting for an animation.
        QVERIFY(!data.showHistory());
        QVERIFY(!pane.historyLayer()->isPresented());
        data.setShowHistory(true);
        clock.step(ModalViewContainer::animationMs);
        clickMask(pane);
        QVERIFY(!data.showHistory());

        data.setDeleteSession(session);
        clock.step(ModalViewContainer::animationMs);
        QVERIFY(pane.deleteLayer()->isPresented());
        // The card keeps its size, centred.
        QCOMPARE(pane.deleteLayer()->content()->size(), QSize(344, 182));
        clickMask(pane);
        QCOMPARE(data.deleteSession(), nullptr);
        // A confirmed deletion runs on a later turn of the event loop. Without this turn the row
        // would still be counted even if the mask click had started one.
        QCoreApplication::processEvents();
        QCOMPARE(home.rows(QStringLiteral("SELECT count(*) FROM AIDataChatSession WHERE pk = %1")
                               .arg(session->primaryKey())),
                 1);

        data.setEditSession(session);
        clock.step(ModalViewContainer::animationMs);
        QVERIFY(pane.renameLayer()->isPresented());
        QCOMPARE(editRequest.title, QStringLiteral("Before"));
        // Typed text is pending when the mask is clicked, so the unchanged name below shows that
        // it was dropped.
        editRequest.titleChanged(QStringLiteral("Typed"));
        clickMask(pane);
        QCOMPARE(data.editSession(), nullptr);
        QCOMPARE(session->name(), QStringLiteral("Before"));

        home.dispatch.resetCommands(); // the content changes under the layers
        QVERIFY(above(pane.renameLayer(), pane.deleteLayer()));
        QVERIFY(above(pane.deleteLayer(), pane.historyLayer()));
        // The content view sits inside a host widget, and it is that host which is the layers'
        // sibling.
        QVERIFY(above(pane.historyLayer(), pane.contentView()->parentWidget()));
    }

    // The dialogs' answers reach the store through the pane.
    void dialogsAnswer()
    {
        KSAppHomeViewChatRight pane(home.dispatch, home.view(), home.actions.get());
        ChatRightData &data = pane.model().chatRightData();
        // The pane is not shown in this test; setting the state is enough to have the view made
        // and editRequest filled.
        data.setEditSession(session);
        editRequest.titleChanged(QStringLiteral("After"));
        editRequest.answer(true);
        QCOMPARE(session->name(), QStringLiteral("After"));
        QVERIFY(session->nameEdited());
        QVERIFY(!pane.renameLayer()->isPresented());

        AIDataChatSession *other = home.conversation(contact, 2);
        // Read beforehand, because the object must not be used once its row is deleted.
        const qint64 key = other->primaryKey();
        data.setDeleteSession(other);
        deleteAnswer(true);
        QVERIFY(!pane.deleteLayer()->isPresented());
        // The layer closes with the answer, but the row goes later, so this check has to wait.
        QTRY_COMPARE(
            home.rows(QStringLiteral("SELECT count(*) FROM AIDataChatSession WHERE pk = %1").arg(key)), 0);
        QCOMPARE(pane.contentView()->objectName(), QStringLiteral("chatView"));
        QCOMPARE(chatRequest.session, session);
    }
};

// The pane is a widget and needs the application object this macro makes. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_KSAppHomeViewChatRight)
#include "tst_KSAppHomeViewChatRight.moc"
