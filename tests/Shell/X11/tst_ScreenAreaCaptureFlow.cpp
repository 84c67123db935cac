#include "../CaptureManagers.h"
#include "../../Views/Chat/FocusedInputWindow.h"
#include "Xdotool.h"

#include "Core/Chat/ContactAttachments.h"
#include "Views/Bots/KSRobotListView.h"
#include "Views/Capture/SOShading.h"
#include "Views/Capture/SelectAreaView.h"
#include "Views/Chat/Header/ChatHeaderIconButton.h"
#include "Views/Chat/Header/HeaderGPTSwitchView.h"
#include "Views/Chat/Header/HeaderModelSelectView.h"
#include "Views/Chat/Header/KSChatInputHeaderView.h"
#include "Views/Chat/Input/InputUploadImage.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Widgets/TextInput/AICustomTextEditorController.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

namespace {
constexpr int kWaitMs = 10000;
const QString kUpload = QStringLiteral("/v1/imagechat/upload");

void clickCentreOf(const QWidget *widget)
{
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
}
} // namespace

// The main window's chat input, a drag on the real screen under Xvfb with openbox, the picture attached on a
// real store and uploaded to the fake service.
class tst_ScreenAreaCaptureFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_fixture.start());
        m_managers = std::make_unique<CaptureManagers>(*m_fixture.context);
        m_fixture.context->setManagers(m_managers.get());
        AppContext::shared().setChatActions(m_fixture.chat.actions.get());
        m_fixture.addApiConfig();
    }
    void cleanupTestCase()
    {
        AppContext::shared().setChatActions(nullptr);
        m_fixture.context->setManagers(nullptr);
    }

    void init() { m_bot = m_fixture.bot(QStringLiteral("GPT-4")); }
    void cleanup()
    {
        if (SelectAreaView *view = SelectAreaView::findWindow())
            view->close();
        QTRY_VERIFY(everythingClosed());
        m_window.window.reset();
    }

    void aDragPutsThePictureIntoTheInput_data()
    {
        QTest::addColumn<bool>("sideBar");
        QTest::newRow("main window") << false;
        QTest::newRow("side bar") << true;
    }
    void aDragPutsThePictureIntoTheInput()
    {
        QFETCH(bool, sideBar);
        showInput(sideBar);
        QVERIFY(openSelection());
        QVERIFY(!SOShading::findWindows().isEmpty());
        // The main window was hidden for the capture and is shown again.
        QTRY_VERIFY(m_window.window->isVisible());

        xdotool({"mousemove", "40", "60", "mousedown", "1"});
        xdotool({"mousemove_relative", "--", "60", "20"});
        xdotool({"mousemove_relative", "--", "60", "20"});
        xdotool({"mouseup", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);

        // The picture has the dragged size in the screen's pixels, is shown in the input and uploaded.
        QTRY_VERIFY_WITH_TIMEOUT(ContactAttachments::recentChatImageFileUrl(m_bot).has_value(), kWaitMs);
        const QImage attached(*ContactAttachments::recentChatImageFileUrl(m_bot));
        QCOMPARE(attached.size(), QSize(120, 40));
        QTRY_VERIFY_WITH_TIMEOUT(m_window.input->imageView()->isVisible(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_bot->recentChatImageId().isEmpty(), kWaitMs);
        QVERIFY(!m_fixture.chat.fake.requestsTo(kUpload).isEmpty());
        // The side bar's input kept the side bar from closing until the capture ended.
        QCOMPARE(m_managers->prohibitionClose, (sideBar ? QList<bool>{true, false} : QList<bool>{false}));
    }

    void aClickWithoutADragDoesNothingAndEscCancels()
    {
        showInput(false);
        QVERIFY(openSelection());
        xdotool({"mousemove", "300", "300", "click", "1"});
        xdotool({"mousemove_relative", "--", "1", "0"});
        QTest::qWait(200); // whatever the click would do has been done
        QVERIFY(SelectAreaView::findWindow());
        QCOMPARE(SelectAreaView::findWindow()->model().state(), AreaState::none);

        xdotool({"key", "Escape"});
        QTRY_VERIFY_WITH_TIMEOUT(everythingClosed(), kWaitMs);
        QVERIFY(!ContactAttachments::recentChatImageFileUrl(m_bot));
        QCOMPARE(m_managers->prohibitionClose, QList<bool>{false});

        // The keyboard is free again: typing reaches another window.
        QLineEdit other;
        other.setWindowTitle(QStringLiteral("After the capture"));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.setFocus();
        xdotool({"type", "typed"});
        QTRY_COMPARE(other.text(), QStringLiteral("typed"));
    }

private:
    // The chat input in the main window, or in a window standing for the side-bar panel.
    void showInput(bool sideBar)
    {
        m_window.show(m_fixture, m_fixture.session(m_bot),
                      sideBar ? ContentInViewType::orbel : ContentInViewType::main,
                      sideBar ? QStringLiteral("orbelBar") : KSAppHomeWindow::windowIdentifier);
        m_window.window->move(600, 300);
        QVERIFY(m_window.input->header());
        m_managers->prohibitionClose.clear();
    }

    // Presses the input header's screenshot button and waits for the selection to hold the input.
    bool openSelection()
    {
        KSChatInputHeaderView *header = m_window.input->header();
        if (!header || !header->screenshotButton()->isVisible())
            return false;
        clickCentreOf(header->screenshotButton());
        return QTest::qWaitFor(
            [] { return SelectAreaView::findWindow() && SelectAreaView::findWindow()->holdsInput(); },
            kWaitMs);
    }

    InputEngineFixture m_fixture;
    std::unique_ptr<CaptureManagers> m_managers;
    FocusedInputWindow m_window;
    AIDataChatPeople *m_bot = nullptr;
};

QTEST_MAIN(tst_ScreenAreaCaptureFlow)
#include "tst_ScreenAreaCaptureFlow.moc"
