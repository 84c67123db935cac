#include "App/AppManager.h"
#include "App/Links/ShellManagers.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "GuideFixture.h"
#include "RecordingScreenSpaces.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/NewUserGuide.h"
#include "Views/Guides/NewUserGuidePage.h"
#include "Views/Guides/NewUserGuideView.h"
#include "Views/Guides/QLImage.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/FocusRing.h"
#include "Widgets/Windows/CloseButtonProxy.h"

#include <QMovie>
#include <QScrollArea>
#include <QScrollBar>

namespace {
const QString next = QStringLiteral("app_guid_next_page_");
const QString previous = QStringLiteral("app_guid_previous_page_");

NewUserGuideView *viewOf(QWidget *window)
{
    return window ? window->findChild<NewUserGuideView *>() : nullptr;
}

// The main window's opener as the app manager reaches it (its own test covers its gate): the new-user
// guide while "guideViewKey" is false, else a main window, with the what's-new guide while that is unseen.
class OpenerManagers : public ShellManagers
{
public:
    OpenerManagers(SettingsStore &settings, NewUserGuide &guide)
        : m_settings(settings)
        , m_guide(guide)
    {}
    void showMainWindow() override
    {
        if (!m_settings.boolValue(SettingsKeys::guideViewKey)) {
            m_guide.showNewUserGuideWindow();
            return;
        }
        whatsNew += m_settings.boolValue(SettingsKeys::whatsNewViewKey) ? 0 : 1;
        ++mainWindows;
    }
    int whatsNew = 0;
    int mainWindows = 0;

private:
    SettingsStore &m_settings;
    NewUserGuide &m_guide;
};
} // namespace

class tst_NewUserGuide : public QObject
{
    Q_OBJECT
    GuideFixture f;
    std::unique_ptr<NewUserGuide> m_guide;
    QList<bool> m_askValues;
    QObject m_askReceiver;

    // The guide shown and active; the quick-ask subject's values recorded from now on.
    QWidget *showGuide()
    {
        m_guide->showNewUserGuideWindow();
        QWidget *window = NewUserGuide::findNewUserGuideWindow();
        if (window && !QTest::qWaitForWindowActive(window))
            return nullptr;
        f.context->showStatueAskWindow.subscribe(&m_askReceiver,
                                                 [this](const bool &v) { m_askValues.append(v); });
        m_askValues.clear();
        return window;
    }

    static void press(QWidget *window, QKeyCombination key)
    {
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
    }

private Q_SLOTS:
    void init()
    {
        f.reset();
        m_guide = std::make_unique<NewUserGuide>(*f.context, *f.status);
        m_askValues.clear();
    }
    void cleanup()
    {
        GuideFixture::closeWindows();
        m_guide.reset();
    }

    // The whole way through with the keys: which buttons show, which keys act, the events and the widths.
    void walkThroughWithTheKeys()
    {
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        QVERIFY(view);
        QCOMPARE(window->windowTitle(), QStringLiteral("Welcome to Orbel"));
        // Centred on the screen under the pointer.
        // On the pointer's screen, centred before it shows: the frame the window manager adds later may shift
        // it by its width.
        QVERIFY((window->frameGeometry().center() - GuideFixture::pointerScreenCentre()).manhattanLength() <=
                4);
        QCOMPARE(view->width(), 644);
        const QPoint centre = window->geometry().center();
        const QSize size = window->size();
        QVERIFY(view->skipButton()->isVisible());
        QVERIFY(!view->goBackButton()->isVisible());

        press(window, Qt::Key_Escape); // no "Go back" on the first page
        QCOMPARE(view->model().selected(), NUGuideTabType::welcome);
        press(window, Qt::Key_Return);
        press(window, Qt::Key_Escape);
        press(window, Qt::Key_Return);
        press(window, Qt::Key_Return);
        QCOMPARE(view->model().selected(), NUGuideTabType::quickAsk);
        QVERIFY(view->goBackButton()->isVisible());
        QVERIFY(view->quickAskButton()->isVisible());
        QVERIFY(!view->continueButton()->isVisible());
        QCOMPARE(view->quickAskButton()->title(), QStringLiteral("Quick Ask (Ctrl+Alt+Space)"));

        press(window, Qt::Key_Return); // nothing before the quick-ask panel showed
        QCOMPARE(view->model().selected(), NUGuideTabType::quickAsk);
        QVERIFY(!f.status->fromGuide);
        press(window, Qt::AltModifier | Qt::Key_Space);
        QCOMPARE(m_askValues, QList<bool>{true});
        QVERIFY(f.status->fromGuide);
        QCOMPARE(view->model().selected(), NUGuideTabType::quickAsk);
        // The subject's echo of true turns the button into "Continue" for good.
        QVERIFY(view->model().isAskShowing());
        QVERIFY(view->continueButton()->isVisible());
        QVERIFY(!view->quickAskButton()->isVisible());
        press(window, Qt::Key_Escape);
        press(window, Qt::Key_Return);
        QVERIFY(view->continueButton()->isVisible());
        press(window, Qt::Key_Return);
        QCOMPARE(view->model().selected(), NUGuideTabType::more);
        QCOMPARE(view->width(), 740);
        // The guide is wider on the last page; its window keeps its size and place, the guide in its middle.
        QTest::qWait(50);
        QCOMPARE(window->size(), size);
        QTRY_VERIFY2(qAbs(window->geometry().center().x() - centre.x()) <= 1,
                     qPrintable(QString::number(window->geometry().center().x())));
        QVERIFY(qAbs(view->mapTo(window, view->rect().center()).x() - window->width() / 2) <= 1);
        QCOMPARE(view->continueButton()->title(), QStringLiteral("Open Orbel"));

        QCOMPARE(f.events,
                 (QStringList{next + "quickText", previous + "welcome", next + "quickText", next + "quickAsk",
                              next + "quickAsk", previous + "quickText", next + "quickAsk", next + "more"}));
    }

    // The focus starts on the way on and stays in its place when another button takes that place, ringed
    // only when the keyboard had put it there.
    void focusStaysInItsPlace()
    {
        FocusRing::install(qApp);
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        QCOMPARE(window->focusWidget(), view->continueButton());
        press(window, Qt::Key_Return);
        press(window, Qt::Key_Return);
        QCOMPARE(view->model().selected(), NUGuideTabType::quickAsk);
        QCOMPARE(window->focusWidget(), view->quickAskButton());
        QVERIFY(!FocusRing::shownRing());
        press(window, Qt::Key_Escape);
        QCOMPARE(window->focusWidget(), view->continueButton());
        QVERIFY(!FocusRing::shownRing());

        press(window, Qt::Key_Backtab);
        QCOMPARE(window->focusWidget(), view->goBackButton());
        QVERIFY(FocusRing::shownRing());
        press(window, Qt::Key_Escape);
        QCOMPARE(view->model().selected(), NUGuideTabType::welcome);
        QCOMPARE(window->focusWidget(), view->skipButton());
        QVERIFY(FocusRing::shownRing());
    }

    // Return presses the button the keyboard put the focus on: "Go back" goes back, not on.
    void returnPressesTheFocusedGoBack()
    {
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        press(window, Qt::Key_Return);
        QCOMPARE(view->model().selected(), NUGuideTabType::quickText);
        press(window, Qt::Key_Backtab);
        QCOMPARE(window->focusWidget(), view->goBackButton());
        press(window, Qt::Key_Return);
        QCOMPARE(view->model().selected(), NUGuideTabType::welcome);
        QCOMPARE(f.events, (QStringList{next + "quickText", previous + "welcome"}));
    }

    // The pager eases to the selected page in 0.3 s; the user cannot scroll it.
    void pagerFollowsTheButtons()
    {
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        QScrollBar *bar = view->pager()->horizontalScrollBar();
        QCOMPARE(bar->value(), 0);
        view->continueButton()->click();
        QTRY_COMPARE(bar->value(), 500);
        QWheelEvent wheel(QPointF(10, 10), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->pager()->viewport(), &wheel);
        QCOMPARE(bar->value(), 500);
    }

    // A false from the quick-ask panel (it closed) brings the guide back to the front.
    void closingTheQuickAskPanelRaisesTheGuide()
    {
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        view->continueButton()->click();
        view->continueButton()->click();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.context->showStatueAskWindow.send(false);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        // The panel opened by its own hot key also counts.
        f.context->showStatueAskWindow.send(true);
        QVERIFY(view->continueButton()->isVisible());
    }

    void finishing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("lastEvents");
        QTest::newRow("close button") << "close" << QStringList{};
        QTest::newRow("Skip") << "skip" << QStringList{};
        QTest::newRow("Return on a focused Skip") << "return on skip" << QStringList{};
        QTest::newRow("Open Orbel") << "open" << QStringList{next + "more"};
    }

    // Each way of finishing stores both keys, closes the window and sends the login state again; it also
    // ends the guide's following of the quick-ask panel.
    void finishing()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, lastEvents);
        f.context->loginState.send(AppLoginState::deviceLogin);
        f.loginSends.clear();
        QWidget *window = showGuide();
        QVERIFY(window);
        NewUserGuideView *view = viewOf(window);
        if (how == QLatin1String("close")) {
            GuideFixture::pressCloseButton(window);
            QVERIFY(m_guide->guideCloseProxy()->closeAction());
        } else if (how == QLatin1String("skip")) {
            view->skipButton()->click();
        } else if (how == QLatin1String("return on skip")) {
            press(window, Qt::Key_Backtab);
            QCOMPARE(window->focusWidget(), view->skipButton());
            press(window, Qt::Key_Return);
        } else {
            view->continueButton()->click();
            view->continueButton()->click();
            view->quickAskButton()->click();
            view->continueButton()->click();
            f.events.clear();
            view->continueButton()->click();
        }
        QCOMPARE(f.events, lastEvents);
        QVERIFY(f.settings().boolValue(SettingsKeys::guideViewKey));
        QVERIFY(f.settings().boolValue(SettingsKeys::whatsNewViewKey));
        QCOMPARE(f.loginSends, QList<AppLoginState>{AppLoginState::deviceLogin});
        QTRY_VERIFY(!NewUserGuide::findNewUserGuideWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.context->showStatueAskWindow.send(false); // nobody follows it any more
        QVERIFY(!NewUserGuide::findNewUserGuideWindow());
    }

    // A second show brings the same window forward with its page kept; finishing without a window still
    // stores and sends.
    void oneWindow()
    {
        QWidget *window = showGuide();
        viewOf(window)->continueButton()->click();
        m_guide->showNewUserGuideWindow();
        int guides = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            guides += top->objectName() == QLatin1String(NewUserGuide::windowIdentifier) ? 1 : 0;
        QCOMPARE(guides, 1);
        QCOMPARE(viewOf(NewUserGuide::findNewUserGuideWindow())->model().selected(),
                 NUGuideTabType::quickText);

        GuideFixture::closeWindows();
        m_guide->finishNewUserGuide();
        QVERIFY(f.settings().boolValue(SettingsKeys::guideViewKey));
        QCOMPARE(f.loginSends.size(), 1);
    }

    void emptyQuickAskKeys()
    {
        f.status->saveAskShortcut(KeyCombo());
        QWidget *window = showGuide();
        NewUserGuideView *view = viewOf(window);
        view->continueButton()->click();
        view->continueButton()->click();
        QCOMPARE(view->quickAskButton()->title(), QStringLiteral("Quick Ask ()"));
    }

    // The main window's opener shows only the guide until it is finished; the login state sent by finishing
    // brings the main window, without the what's-new window.
    void guideStandsBeforeTheMainWindow()
    {
        OpenerManagers managers(f.settings(), *m_guide);
        f.context->setManagers(&managers);
        f.context->appstate.send(AppState::unbing);
        RecordingScreenSpaces spaces;
        AppManager manager(*f.context, managers, spaces);
        f.context->loginState.send(AppLoginState::deviceLogin);
        QTRY_VERIFY(NewUserGuide::findNewUserGuideWindow());
        QCOMPARE(managers.mainWindows, 0);
        viewOf(NewUserGuide::findNewUserGuideWindow())->skipButton()->click();
        QTRY_COMPARE(managers.mainWindows, 1);
        QCOMPARE(managers.whatsNew, 0);
        QVERIFY(!NewUserGuide::findNewUserGuideWindow());
        f.context->setManagers(nullptr);
    }

    // The page: no room for a missing subtitle, the own view where no animation is named, an empty frame of
    // the animation's size for a missing file, a heading cut to two lines.
    void page()
    {
        int made = 0;
        const auto operate = [&made]() -> QWidget * {
            ++made;
            auto *view = new QWidget;
            view->setFixedSize(200, 100);
            return view;
        };
        const QString longTitle = QStringLiteral("A heading far too long to fit ").repeated(6);
        NewUserGuidePage more({QUuid::createUuid(), NUGuideTabType::more, longTitle, QString(), QString()},
                              operate);
        NewUserGuidePage missing({QUuid::createUuid(), NUGuideTabType::quickAsk, QStringLiteral("Title"),
                                  QStringLiteral("Subtitle"), QStringLiteral("nosuchgif")},
                                 operate);
        const QString longSubtitle =
            QStringLiteral("Ask Orbel AI anything, anytime, anywhere by pressing Ctrl+Alt+Shift+Space");
        NewUserGuidePage playing({QUuid::createUuid(), NUGuideTabType::quickText, QStringLiteral("Title"),
                                  longSubtitle, QStringLiteral("welcome2")},
                                 operate);
        for (NewUserGuidePage *page : {&more, &missing, &playing}) {
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
        }
        QCOMPARE(made, 1);
        QCOMPARE(more.width(), 596);
        QCOMPARE(missing.width(), 500);

        auto *heading = more.findChild<LineLimitedLabel *>(QStringLiteral("heading"));
        QVERIFY(!more.findChild<LineLimitedLabel *>(QStringLiteral("subheading")));
        QVERIFY(!more.gif());
        QCOMPARE(more.operateView()->y(), heading->y() + heading->height() + 12);
        QCOMPARE(heading->shownLines().size(), 2);
        QVERIFY(heading->shownLines().last().endsWith(QChar(0x2026)));

        // A subtitle longer than a line wraps onto a second one, whole.
        auto *subheading = playing.findChild<LineLimitedLabel *>(QStringLiteral("subheading"));
        QCOMPARE(subheading->shownLines().size(), 2);
        QCOMPARE(subheading->shownLines().join(QLatin1Char(' ')), longSubtitle);

        QVERIFY(missing.gif() && !missing.gif()->isPlayable());
        QCOMPARE(missing.gif()->size(), QSize(500, 270));
        QVERIFY(playing.gif()->isPlayable());
        QVERIFY(playing.gif()->movie()->frameCount() > 1);
        QCOMPARE(playing.gif()->movie()->state(), QMovie::Running);
    }

    // Each page of the guide in both looks, for a reviewer (set ORBEL_SCREENSHOT_DIR).
    void screenshots()
    {
        GuideFixture::inEachLook([this](const QString &look) {
            QWidget *window = showGuide();
            NewUserGuideView *view = viewOf(window);
            for (const char *page : {"welcome", "quickText", "quickAsk", "more"}) {
                QTRY_COMPARE(view->pager()->horizontalScrollBar()->value(),
                             view->pages().at(int(view->model().selected()))->x());
                QVERIFY(GuideFixture::saveShot(window,
                                               QStringLiteral("guide-%1-%2").arg(QLatin1String(page), look)));
                if (view->model().selected() == NUGuideTabType::quickAsk)
                    f.context->showStatueAskWindow.send(true);
                view->continueButton()->click();
            }
        });
    }
};

QTEST_MAIN(tst_NewUserGuide)
#include "tst_NewUserGuide.moc"
