// A live switch of the desktop's colour scheme, as the desktop portal announces it, repaints every window
// of the program: the main window, the side bar and a popover look as they do when made afresh in the new
// look, both ways.
#include "../../Views/Sidebar/SideBarRootFixture.h"

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Shell/AppearanceFollower.h"
#include "Views/Home/KSAppHomeWindow.h"
#include "Views/Home/MainWindowManager.h"
#include "Views/Sidebar/History/SideBarHistoryView.h"
#include "Views/Sidebar/OrbelBaseView.h"
#include "WebPage/Transcript/ChatWebModel.h"
#include "Widgets/Popover/KSPopViewModeifer.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/AppStyle.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

namespace {
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// Q_CLASSINFO below needs a literal and so repeats this name. The two must agree, or the signal
// would come from another interface than the one Read is exported on.
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");
} // namespace

// The desktop portal's settings on this test's own session bus: the colour scheme only.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // 1 is dark and 2 is light, the values the rows of the test use as well.
    uint scheme = 1; // dark

    // The object is registered before the name, so whoever sees the service appear can already
    // call it. Gives false if either step fails, for instance when the name has another owner on
    // this bus.
    bool publish()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(portalPath, this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    void switchTo(uint value)
    {
        // Set before the signal goes out, so that a Read made in response already gets the new
        // value.
        scheme = value;
        QDBusMessage changed =
            QDBusMessage::createSignal(portalPath, portalInterface, QStringLiteral("SettingChanged"));
        // The QDBusVariant makes the third argument a D-Bus variant, as the signal's signature
        // demands; a bare uint would be sent as a plain number.
        changed << appearance << colorScheme << QVariant::fromValue(QDBusVariant(QVariant(value)));
        QDBusConnection::sessionBus().send(changed);
    }

public Q_SLOTS:
    // The slot's name is the D-Bus method's name, hence the capital letter.
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        return QDBusVariant(nameSpace == appearance && key == colorScheme ? QVariant(scheme) : QVariant());
    }
};

// The fresh windows serve as the reference, so no pictures have to be stored: whatever a live
// window failed to repaint differs from its newly made twin.
class tst_LiveColourScheme : public QObject
{
    Q_OBJECT

    SideBarRootFixture f;
    FakePortal portal;
    std::unique_ptr<SettingsStore> settings;
    // Works on f.bar.context, so it stands after f and is destroyed before it.
    std::unique_ptr<AppearanceFollower> follower;
    AIUser *user = nullptr;
    AIDataChatGroup *group = nullptr;

    // The three kinds of window, made in the look of the moment.
    struct Windows
    {
        std::unique_ptr<MainWindowManager> main;
        std::unique_ptr<OrbelBaseView> sideBar;
        // Last, and so destroyed first: it was made on the main window and must not outlive it.
        std::unique_ptr<KSPopViewModeifer> popover;
    };

    // Called once before the switch and once after it. Both calls have to build the same content
    // in the same sizes, or the comparison would report differences that have nothing to do with
    // colour.
    std::unique_ptr<Windows> open()
    {
        auto made = std::make_unique<Windows>();
        MainWindowManager::Environment environment;
        environment.settings = settings.get();
        environment.store = f.store.get();
        environment.chatActions = f.actions.get();
        environment.dispatch = &f.dispatch;
        made->main = std::make_unique<MainWindowManager>(std::move(environment));
        bool fromDock = false;
        made->main->showMainWindow(fromDock);
        KSAppHomeWindow *window = made->main->mainWindow();
        window->resize(1086, 700);
        made->sideBar = std::make_unique<OrbelBaseView>(f.environment());
        made->sideBar->setGeometry(1000, 40, 400, 700);
        made->sideBar->show();
        KSParameter parameters;
        parameters.alignment = KSParameter::Alignment::bottom;
        // The content is built through a callback that reads user and group from the test object,
        // so both must be set before open() is called.
        made->popover = std::make_unique<KSPopViewModeifer>(
            window, parameters, [this] { return new SideBarHistoryView(user, group); });
        made->popover->setIsPresented(true);
        return made;
    }

    // The order matters: the shots of the live windows and the fresh windows are paired by their
    // index in this list. The panel is asked for anew each time and may be null.
    QList<QWidget *> shown(const Windows &windows) const
    {
        return {windows.main->mainWindow(), windows.sideBar.get(), windows.popover->panel()};
    }

    // What the comparison leaves out of a window: the web pages and their stand-in until a page shows (they
    // follow the look on their own, checked elsewhere, and load at their own pace) and the scroll bars (they
    // show for a moment after a list appears, then fade).
    static QList<QRect> leftOut(QWidget *window)
    {
        QList<QRect> areas;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // Matched by class name, so the web engine's headers are not needed here.
            if (child->isVisible() && (child->inherits("QWebEngineView") || child->inherits("QScrollBar") ||
                                       child->objectName() == QLatin1String("chatViewStandIn")))
                areas << QRect(child->mapTo(window, QPoint()), child->size());
        }
        return areas;
    }

    // Carries its left-out areas along, because the live window is already destroyed when its
    // picture is compared.
    struct Shot
    {
        QImage image;
        QList<QRect> leftOut;
    };

    static Shot shot(QWidget *window)
    {
        QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Leaves the pixels as they are. The left-out areas are in widget coordinates, which match
        // the picture's pixels on a screen with scale 1.
        image.setDevicePixelRatio(1);
        return {image, leftOut(window)};
    }

    // The sampled points (every 6 pixels) that differ clearly, with the widget under the first ones.
    static QStringList differences(QWidget *window, const Shot &live, const Shot &fresh)
    {
        QStringList found;
        int count = 0;
        // A point is skipped if either shot leaves it out: a scroll bar may have been visible in
        // only one of them.
        const auto skipped = [&](const QPoint &p) {
            for (const QList<QRect> *areas : {&live.leftOut, &fresh.leftOut}) {
                for (const QRect &area : *areas) {
                    if (area.contains(p))
                        return true;
                }
            }
            return false;
        };
        // For the 1086 x 700 main window this makes 181 x 117 = 21177 points. The loops follow the
        // live picture, so the caller has to check first that both have the same size.
        for (int y = 0; y < live.image.height(); y += 6) {
            for (int x = 0; x < live.image.width(); x += 6) {
                if (skipped(QPoint(x, y)))
                    continue;
                const QColor a = live.image.pixelColor(x, y), b = fresh.image.pixelColor(x, y);
                // The three channel differences are added up: #202020 against #303030 gives 48 and
                // passes, against #343434 it gives 60 and counts.
                if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 60)
                    continue;
                // All differing points are counted, but only the first eight are described, to
                // keep the message readable.
                if (++count <= 8) {
                    // The live widgets no longer exist, so the name comes from the fresh window at
                    // the same point. Null means that no child lies there.
                    QWidget *at = window->childAt(x, y);
                    found << QStringLiteral("(%1,%2) %3 vs %4 in %5")
                                 .arg(x)
                                 .arg(y)
                                 .arg(a.name(), b.name(),
                                      at ? QString::fromLatin1(at->metaObject()->className()) +
                                               QLatin1Char('#') + at->objectName()
                                         : QStringLiteral("window"));
                }
            }
        }
        // Added only when something differs, so an empty list means that the two looks agree.
        if (count)
            found.prepend(QStringLiteral("%1 points differ").arg(count));
        return found;
    }

    // Waits until the windows look the same in two grabs in a row: the popover's and the side bar's
    // animations have run out and the windows have repainted.
    static void settle(const QList<QWidget *> &windows)
    {
        // Starts empty, so the first grab never matches and at least two rounds are made. After
        // 100 rounds, five seconds of waiting plus the grabs, it returns without failing and
        // leaves the verdict to the comparison.
        QList<QImage> last;
        for (int round = 0; round < 100; ++round) {
            QTest::qWait(50);
            QList<QImage> now;
            for (QWidget *window : windows)
                now << (window ? window->grab().toImage() : QImage());
            if (now == last)
                return;
            last = now;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QApplication::setStyle(new AppStyle);
        // The portal has to be on the bus before the follower is made, so that there is a scheme
        // to be found.
        QVERIFY(portal.publish());
        QVERIFY(f.start());
        user = f.user();
        group = f.groupOf(user);
        f.conversation(group, 1, QStringLiteral("Plans"), true);
        f.dispatch.select(group, TabIndex::chat);
        settings = std::make_unique<SettingsStore>(f.dir.filePath(QStringLiteral("settings.conf")));
        settings->setValue(SettingsKeys::guideViewKey, true);
        settings->setValue(SettingsKeys::whatsNewViewKey, true);
        follower = std::make_unique<AppearanceFollower>(*qApp, f.bar.context);
        f.bar.context.applyStoredAppearance(); // nothing stored: the desktop's scheme
        QTRY_VERIFY(AppPalette::isDark());     // once the portal has answered
    }

    void cleanupTestCase() { ChatWebModel::releasePages(); }

    void switchRepaintsEveryWindow_data()
    {
        QTest::addColumn<uint>("from");
        QTest::addColumn<uint>("to");
        QTest::newRow("dark to light") << 1u << 2u;
        QTest::newRow("light to dark") << 2u << 1u;
    }

    void switchRepaintsEveryWindow()
    {
        QFETCH(uint, from);
        QFETCH(uint, to);
        // Each row sets its own starting look, so it does not depend on where the row before it
        // ended.
        portal.switchTo(from);
        QTRY_COMPARE(AppPalette::isDark(), from == 1);
        std::unique_ptr<Windows> live = open();
        for (QWidget *window : shown(*live)) {
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        // The opening animations have to be over before the switch, so that the next wait deals
        // with the repainting alone.
        settle(shown(*live));

        portal.switchTo(to);
        QTRY_COMPARE(AppPalette::isDark(), to == 1);
        // The palette changes first and the windows repaint after it, so a grab right away could
        // still show the old look.
        settle(shown(*live));
        QList<Shot> switched;
        for (QWidget *window : shown(*live))
            switched << shot(window);

        const QList<QWidget *> liveWindows = shown(*live);
        QStringList liveNames;
        // Taken while the live windows exist; the failure message needs the names after they are
        // gone.
        for (QWidget *window : liveWindows)
            liveNames << QString::fromLatin1(window->metaObject()->className());
        const QList<Shot> switchedShots = switched;
        live.reset(); // one main window at a time
        // Objects released with deleteLater() would otherwise linger until the event loop gets to
        // them, next to the new main window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Made with the new palette already in force, so nothing in these windows has been through
        // a switch.
        std::unique_ptr<Windows> fresh = open();
        for (QWidget *window : shown(*fresh))
            QVERIFY(QTest::qWaitForWindowExposed(window));
        settle(shown(*fresh));
        const QList<QWidget *> freshWindows = shown(*fresh);
        for (qsizetype i = 0; i < freshWindows.size(); ++i) {
            const Shot made = shot(freshWindows.at(i));
            // Comes before differences(), which reads both pictures at the same coordinates.
            QCOMPARE(switchedShots.at(i).image.size(), made.image.size());
            const QStringList differ = differences(freshWindows.at(i), switchedShots.at(i), made);
            QVERIFY2(differ.isEmpty(),
                     qPrintable(liveNames.at(i) + QStringLiteral(": ") + differ.join(QStringLiteral("; "))));
        }
    }
};

QTEST_MAIN(tst_LiveColourScheme)
#include "tst_LiveColourScheme.moc"
