/*
 * Drives the guide window that asks for the accessibility grant, from its steps page to its
 * success page. Time comes from a scheduler moved by hand and the grant from a callback, so each
 * check falls on an exact tick and can be counted. init() sets up the context, the clock and the
 * callbacks before it makes the guide, and cleanup() closes the windows before the guide is
 * destroyed.
 */
#include "GuideFixture.h"
#include "ManualScheduler.h"
#include "Models/Guides/AccessibilityGuideModel.h"
#include "Views/Guides/AccessibilityGuide.h"
#include "Views/Guides/AppIconDragSource.h"
#include "Views/Guides/GuideButton.h"
#include "Views/Guides/KSGuideViewAccessibility.h"

#include <QLabel>

class tst_AccessibilityGuide : public QObject
{
    Q_OBJECT
    GuideFixture f;
    ManualScheduler m_clock;
    // Declared after the fixture and the clock it is built on, so it is destroyed before them.
    std::unique_ptr<AccessibilityGuide> m_guide;
    // What the trust callback answers; a case sets it to true to play the user's grant.
    bool m_trusted = false;
    int m_checks = 0;
    QList<QUrl> m_opened;

    // Looks the window up on each call, so it also finds one that was closed and opened again. It
    // returns null when no window is open, and the cases use the result unchecked, so they must
    // show the guide first.
    static KSGuideViewAccessibility *view()
    {
        QWidget *window = AccessibilityGuide::findAccessibilityGuideWindow();
        return window ? window->findChild<KSGuideViewAccessibility *>() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Makes a new context, so it comes first: callbacks set earlier would belong to the
        // context that is dropped here.
        f.reset();
        m_clock = ManualScheduler();
        m_trusted = false;
        m_checks = 0;
        m_opened.clear();
        f.context->setTrustCheck([this] {
            ++m_checks;
            return m_trusted;
        });
        // Records the address and reports success, so no real browser is started.
        f.context->setUrlOpener([this](const QUrl &url) {
            m_opened.append(url);
            return true;
        });
        m_guide = std::make_unique<AccessibilityGuide>(*f.context, m_clock);
    }
    void cleanup()
    {
        // Also carries out pending deletions, so the windows are gone before the guide that opened
        // them.
        GuideFixture::closeWindows();
        m_guide.reset();
    }

    void successAtTheFirstTickAfterTheGrant()
    {
        m_guide->showAccessibilityGuideWindow();
        QWidget *window = AccessibilityGuide::findAccessibilityGuideWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(f.settings().boolValue(QLatin1String(AccessibilityGuide::shownKey)));
        // With the 3000 ms interval the clock stands at 2999 here and no check has run; one more
        // millisecond brings the first.
        m_clock.advance(AccessibilityGuideModel::pollIntervalMs - 1);
        QCOMPARE(m_checks, 0); // the first check comes after 3 s
        m_clock.advance(1);
        QCOMPARE(m_checks, 1);
        QVERIFY(!view()->showsSuccess());
        m_trusted = true;
        // The second check, at 6000 ms, is the first to see the grant. The ten intervals after it
        // must leave the count at 2.
        m_clock.advance(AccessibilityGuideModel::pollIntervalMs);
        QVERIFY(view()->showsSuccess());
        m_clock.advance(10 * AccessibilityGuideModel::pollIntervalMs);
        QCOMPARE(m_checks, 2); // the poll ended with the success

        view()->gotItButton()->click();
        QTRY_VERIFY(!AccessibilityGuide::findAccessibilityGuideWindow());
    }

    void secondRequestRaisesTheSameWindowWithOnePoll()
    {
        m_guide->showAccessibilityGuideWindow();
        QWidget *window = AccessibilityGuide::findAccessibilityGuideWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A second poll started here would make the count 2 after one interval.
        m_guide->showAccessibilityGuideWindow();
        QCOMPARE(AccessibilityGuide::findAccessibilityGuideWindow(), window);
        // The lookup returns a single window, so duplicates are found by counting the top-level
        // widgets with that name.
        int windows = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            windows += top->objectName() == QLatin1String(AccessibilityGuide::windowIdentifier);
        QCOMPARE(windows, 1);
        m_clock.advance(AccessibilityGuideModel::pollIntervalMs);
        QCOMPARE(m_checks, 1);
    }

    // The poll belongs to the window: closing it ends the checks.
    void closingStopsThePoll()
    {
        m_guide->showAccessibilityGuideWindow();
        QWidget *window = AccessibilityGuide::findAccessibilityGuideWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        m_clock.advance(AccessibilityGuideModel::pollIntervalMs);
        QCOMPARE(m_checks, 1);
        GuideFixture::pressCloseButton(window);
        QTRY_VERIFY(!AccessibilityGuide::findAccessibilityGuideWindow());
        // Carries out deletions still waiting in the queue, so that whatever goes with the window
        // is gone before the clock moves on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_clock.advance(5 * AccessibilityGuideModel::pollIntervalMs);
        QCOMPARE(m_checks, 1);

        // Opened again: the steps page and a new poll.
        m_guide->showAccessibilityGuideWindow();
        QVERIFY(QTest::qWaitForWindowExposed(AccessibilityGuide::findAccessibilityGuideWindow()));
        QVERIFY(!view()->showsSuccess());
        m_clock.advance(AccessibilityGuideModel::pollIntervalMs);
        // The count goes from 1 to 2: one interval after reopening brings exactly one check, so
        // the old poll has not come back beside the new one.
        QCOMPARE(m_checks, 2);
    }

    // The button opens the help page (http only, through the context) and logs.
    void openSettingsOpensTheHelpPage()
    {
        m_guide->showAccessibilityGuideWindow();
        QVERIFY(QTest::qWaitForWindowExposed(AccessibilityGuide::findAccessibilityGuideWindow()));
        view()->openSettingsButton()->click();
        QCOMPARE(m_opened, QList<QUrl>{QUrl(m_guide->helpPageURL())});
        QVERIFY(m_opened.constFirst().scheme().startsWith(QLatin1String("http")));
        QVERIFY(f.events.contains(QStringLiteral("guide_open_setting")));
    }

    // The languages fall into two groups: both Chinese forms and Korean get 45, Japanese and
    // English 68.
    void messageHeight_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("height");
        QTest::newRow("zh-Hans") << QStringLiteral("zh-Hans") << 45;
        QTest::newRow("zh-Hant") << QStringLiteral("zh-Hant") << 45;
        QTest::newRow("ko") << QStringLiteral("ko") << 45;
        QTest::newRow("ja") << QStringLiteral("ja") << 68;
        QTest::newRow("en") << QStringLiteral("en") << 68;
    }
    void messageHeight()
    {
        QFETCH(QString, language);
        QFETCH(int, height);
        QCOMPARE(AccessibilityGuideModel::messageHeight(language), height);
    }

    void dragMessageBoldsThePhraseOnlyWhereThePlaceholderIs()
    {
        // The phrase is escaped before it goes into the markup: quotes and angle brackets become
        // entities and each newline becomes a break, all inside the bold tags.
        QCOMPARE(AccessibilityGuideModel::dragMessageHtml(QStringLiteral("Drag into the %@ list."),
                                                          QStringLiteral("\n\"<Allow>\"\n")),
                 QStringLiteral("Drag into the <b><br>&quot;&lt;Allow&gt;&quot;<br></b> list."));
        // With no placeholder there is nowhere to put the phrase, so it is dropped and the text
        // stays plain.
        QCOMPARE(AccessibilityGuideModel::dragMessageHtml(QStringLiteral("Drag into the list."),
                                                          QStringLiteral("phrase")),
                 QStringLiteral("Drag into the list."));
    }

    void iconShowsItsHoverImage()
    {
        m_guide->showAccessibilityGuideWindow();
        QVERIFY(QTest::qWaitForWindowExposed(AccessibilityGuide::findAccessibilityGuideWindow()));
        auto *icon = view()->findChild<AppIconDragSource *>();
        QVERIFY(icon);
        QCOMPARE(icon->cursor().shape(), Qt::OpenHandCursor);
        // The events are sent straight to the widget, so the result doesn't depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(icon, &enter);
        QVERIFY(icon->isHover());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(icon, &leave);
        QVERIFY(!icon->isHover());
    }

    void screenshots()
    {
        // A failed check in here returns from the closure only, not from the test function.
        GuideFixture::inEachLook([this](const QString &look) {
            // The pass before left this at true, which would bring the success page without a new
            // grant.
            m_trusted = false;
            // The windows are closed after each look, so each pass opens a new one with its own
            // poll.
            m_guide->showAccessibilityGuideWindow();
            QWidget *window = AccessibilityGuide::findAccessibilityGuideWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(GuideFixture::saveShot(window, QStringLiteral("guide-accessibility-%1").arg(look)));
            m_trusted = true;
            m_clock.advance(AccessibilityGuideModel::pollIntervalMs);
            QVERIFY(view()->showsSuccess());
            QCoreApplication::processEvents(); // the window takes the success page's size
            QVERIFY(GuideFixture::saveShot(window, QStringLiteral("guide-accessibility-success-%1").arg(look)));
        });
    }
};

QTEST_MAIN(tst_AccessibilityGuide)
#include "tst_AccessibilityGuide.moc"
