/*
 * Checks the side bar's "more" menu: which entries an account gets, what a click on each one sets
 * off and in which order, and how the Quick Ask tag and text follow shared state. MenuFixture
 * opens a side bar and gathers window requests, hides, notifications and usage events into a
 * single list, so one comparison covers both the steps and their order. The menu decides and acts,
 * while OrbelMoreMenuView turns its entries into rows. Both read the same AppContext, which is how
 * a choice made through one menu object reaches a view built from another.
 */
#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Keys/KeyCombo.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PopViewClose.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "ScreenshotLooks.h"
#include "SideBarFixture.h"
#include "Views/Sidebar/OrbelBarTopView.h"
#include "Views/Sidebar/OrbelMoreMenuView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Modifiers/SpeedTagAddModifier.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using Entry = OrbelMoreMenu::Entry;
using Entries = QList<Entry>;
// Lets Entry travel in a QVariant, which the data columns and QFETCH rely on. It has to stand
// outside the unnamed namespace and before the first use of Entry as a column.
Q_DECLARE_METATYPE(Entry)

namespace {
// Links whose windows all exist (unless told otherwise), writing what they are asked into `trail`.
class WindowLinks : public RecordingSideBarLinks
{
public:
    // Null until MenuFixture sets it; note() drops steps until then.
    QStringList *trail = nullptr;
    // One switch for all three has... answers, so a test can take away the invite, settings and
    // rating windows together.
    bool windows = true;

    bool hasInviteWindow() const override { return windows; }
    bool hasSettingsWindow() const override { return windows; }
    bool hasRatingPrompt() const override { return windows; }
    void showInviteWindow() override { note(QStringLiteral("invite window")); }
    void showSettingsWindow(const QString &source) override { note(QStringLiteral("settings ") + source); }
    void showRatingPrompt() override { note(QStringLiteral("rating prompt")); }
    void quit() override { note(QStringLiteral("quit")); }

private:
    void note(const QString &step)
    {
        if (trail)
            trail->append(step);
    }
};

// A side bar shown at the right edge, with the menu's surroundings, writing every step into `trail`.
struct MenuFixture : SideBarFixture
{
    // Member order matters. The list is built before the observer that writes to it, and on the
    // way out guard goes before the list, which cuts the signal connections while their target
    // still exists.
    WindowLinks windowLinks;
    QStringList trail;
    QObject guard;
    // The sink is shared by the whole program and outlives the fixture, so the id is kept for the
    // destructor to remove the observer. Otherwise it would go on writing to a list that is gone.
    int analytics = AnalyticsSink::instance().addObserver(
        [this](const QString &name, const std::optional<QVariantMap> &) { trail.append(name); });

    // The bar is opened first so that the menu has something to hide. The usage observer is
    // already active by then, so the list is cleared at the end and a test sees only its own
    // steps.
    MenuFixture()
    {
        windowLinks.trail = &trail;
        start();
        showSideBar();
        // Only the change to hidden is noted; a show leaves no step.
        orbel->orbelBarAppeareChange.subscribe(&guard, [this](bool shown) {
            if (!shown)
                trail.append(QStringLiteral("hide"));
        });
        context.showStatueAskWindow.subscribe(&guard, [this](bool show) {
            if (show)
                trail.append(QStringLiteral("quick ask"));
        });
        QObject::connect(&NotificationCenter::shared(), &NotificationCenter::posted, &guard,
                         [this](const QString &name, const QVariant &object) {
                             if (name == PopViewClose::name)
                                 trail.append(QStringLiteral("close ") + object.toString());
                         });
        trail.clear();
    }
    ~MenuFixture() { AnalyticsSink::instance().removeObserver(analytics); }

    // Builds a new menu on each call over the same context, status, bar and links. A temporary is
    // therefore enough for choosing an entry, and its effects are seen by views made earlier.
    OrbelMoreMenu menu() { return OrbelMoreMenu(context, status, *orbel, windowLinks); }
};

// Reads the text from the label named entryText in each row, in row order. A row without such a
// label would give a null pointer here, so the name must stay in step with the view.
QStringList texts(const OrbelMoreMenuView &view)
{
    QStringList shown;
    for (const ContentButton *row : view.rows())
        shown.append(row->findChild<QLabel *>(QStringLiteral("entryText"))->text());
    return shown;
}
} // namespace

class tst_OrbelMoreMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and every data row. The look belongs to the application, so one left
    // dark by an earlier test would otherwise carry over.
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    // Only "phone" and "oauth2" count as accounts and get the invite entry. An empty or unfamiliar
    // type is handled like a device, without it.
    void theEntriesForEachAccount_data()
    {
        QTest::addColumn<QString>("registerType");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<Entries>("entries");
        const Entries guest{Entry::quickAsk, Entry::settings, Entry::rating, Entry::quit};
        const Entries account{Entry::invite, Entry::quickAsk, Entry::settings, Entry::rating, Entry::quit};
        QTest::newRow("device") << "device" << true << guest;
        QTest::newRow("absent") << "" << true << guest;
        QTest::newRow("other") << "x" << true << guest;
        QTest::newRow("phone") << "phone" << true << account;
        QTest::newRow("oauth2") << "oauth2" << true << account;
        // Entries whose windows this program does not have yet stay hidden.
        QTest::newRow("phone, no windows yet") << "phone" << false << Entries{Entry::quickAsk, Entry::quit};
    }

    void theEntriesForEachAccount()
    {
        QFETCH(QString, registerType);
        QFETCH(bool, windows);
        QFETCH(Entries, entries);
        MenuFixture f;
        // Changed before menu() is called, because the entry list depends on which windows the
        // links report.
        f.windowLinks.windows = windows;
        QCOMPARE(f.menu().entries(registerType), entries);
        OrbelMoreMenuView view(f.menu(), registerType, f.context.speedAskTag);
        QCOMPARE(view.rows().size(), entries.size());
        // A separator under the invite entry, and one above the rating entry (or Quit).
        const int separators = view.findChildren<QFrame *>(QStringLiteral("separator")).size();
        // With an invite there are two separators, one below it and one above rating. Without an
        // invite just one is left, above rating, or above Quit when rating is hidden too.
        QCOMPARE(separators, entries.contains(Entry::invite) ? 2 : 1);
        QVERIFY(OrbelMoreMenu::separatorBefore(windows ? Entry::rating : Entry::quit, entries));
        // Quit gets a separator only when rating is missing; with rating in the list the line
        // already stands above that entry.
        QVERIFY(!OrbelMoreMenu::separatorBefore(Entry::quit,
                                                Entries{Entry::quickAsk, Entry::rating, Entry::quit}));
    }

    // The order is part of the contract: the bar hides first, then the action runs, then the
    // popover is told to close, and the usage event comes last.
    void eachEntryHidesActsClosesThenLogs_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QStringList>("steps");
        const QString close = QStringLiteral("close sidebar_more_pop");
        QTest::newRow("invite") << Entry::invite
                                << QStringList{"hide", "invite window", close, "orbelbar_more_menu_invite"};
        QTest::newRow("quick ask") << Entry::quickAsk
                                   << QStringList{"hide", "quick ask", close, "orbelbar_more_menu_quickask"};
        QTest::newRow("settings") << Entry::settings
                                  << QStringList{"hide", "settings orbelbar", close,
                                                 "orbelbar_more_menu_setting"};
        QTest::newRow("rating") << Entry::rating
                                << QStringList{"hide", "rating prompt", close,
                                               "orbelbar_more_menu_star_rating"};
        // Quit takes the program's quit path and nothing else: no hide, no close, no event.
        QTest::newRow("quit") << Entry::quit << QStringList{"quit"};
    }

    void eachEntryHidesActsClosesThenLogs()
    {
        QFETCH(Entry, entry);
        QFETCH(QStringList, steps);
        MenuFixture f;
        OrbelMoreMenuView view(f.menu(), QStringLiteral("phone"), f.context.speedAskTag);
        // Uses the same register type as the view, so an entry's index in this list is also the
        // index of its row. The phone type is chosen because it offers all five entries.
        const Entries entries = f.menu().entries(QStringLiteral("phone"));
        QTest::mouseClick(view.rows().at(entries.indexOf(entry)), Qt::LeftButton);
        // The scheduler is not advanced, so the whole chain has to run within the click, and the
        // hide is noted when it begins rather than when its slide ends.
        QCOMPARE(f.trail, steps);
    }

    void theQuickAskTagGoesForGood()
    {
        MenuFixture f;
        // pieces() is shared by all top views, so the substitute is in place only while this one
        // is constructed and is then reset, to keep it out of other tests.
        OrbelBarTopView::pieces().moreMenu = [](AIUser *, OrbelManager &) { return new QWidget; };
        OrbelBarTopView top(nullptr, *f.orbel, nullptr, &f.context);
        OrbelBarTopView::pieces().moreMenu = nullptr;
        OrbelMoreMenuView view(f.menu(), QString(), f.context.speedAskTag);
        QVERIFY(view.quickAskTag()->show());
        QVERIFY(top.moreTag()->show());
        // The choice goes through a separate menu object. Both tags still disappear, since each
        // follows the context's speedAskTag and not the menu it came with.
        f.menu().choose(Entry::quickAsk);
        QVERIFY(!view.quickAskTag()->show());
        QVERIFY(!top.moreTag()->show());
        QVERIFY(f.defaults.localStorage().boolValue(SettingsKeys::moreItemTagClicked));
        // The next run reads the stored choice.
        AppContext restarted(f.defaults);
        // The stored value and the tag are opposites: a stored true means the entry has been used,
        // so a new context over the same defaults starts with the tag off.
        QVERIFY(!restarted.speedAskTag.value());
    }

    void theQuickAskTextFollowsTheHotKey()
    {
        MenuFixture f;
        const QString before = f.menu().text(Entry::quickAsk);
        QCOMPARE(before, QStringLiteral("Quick Ask (%1)").arg(*f.status.askShortcutText()));
        f.status.saveAskShortcut(KeyCombo::fromCodes({0x38, 0x37, 0x28}));
        OrbelMoreMenuView view(f.menu(), QString(), f.context.speedAskTag);
        // An empty register type gives the guest list, whose first entry is Quick Ask, so first()
        // is the row wanted here. The view is built after the new shortcut is saved and must show
        // that one.
        QCOMPARE(texts(view).first(), QStringLiteral("Quick Ask (%1)").arg(*f.status.askShortcutText()));
        QVERIFY(texts(view).first() != before);
    }

    void theOutlineShowsInTheDarkLookOnly()
    {
        QCOMPARE(OrbelMoreMenuView::outlineWidth(), 0.0);
        AppPalette::apply(*qApp, AppPalette::Look::Dark);
        QCOMPARE(OrbelMoreMenuView::outlineWidth(), 1.0);
    }

    // A pinned bar refuses the hide that normally comes first, so the list has no "hide" step, yet
    // the window, the close and the event still follow.
    void settingsOnAPinnedBarLeavesItInPlace()
    {
        MenuFixture f;
        f.orbel->setUserNailed(true);
        const QRectF frame = f.sideBarPanel().frame();
        f.menu().choose(Entry::settings);
        // Lets a full slide time pass, so a hide started by mistake would have moved the bar and
        // made it transparent.
        f.scheduler.advance(OrbelManager::slideMs);
        QCOMPARE(f.sideBarPanel().frame(), frame);
        QCOMPARE(f.sideBarPanel().alphaValue(), 1.0);
        QCOMPARE(f.trail,
                 (QStringList{"settings orbelbar", "close sidebar_more_pop", "orbelbar_more_menu_setting"}));
    }

    void screenshots()
    {
        ScreenshotLooks::inEachLook([](const QDir &dir, const QString &look) {
            MenuFixture f;
            OrbelMoreMenuView view(f.menu(), QStringLiteral("phone"), f.context.speedAskTag);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // Twice the view's size with a pixel ratio of 2 gives a sharp image while the drawing
            // keeps its normal coordinates.
            QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(2);
            image.fill(AppPalette::color(QStringLiteral("mac-bg-light")));
            // Draws the children without the window's own background, so the colour filled in
            // above stays visible behind the menu.
            view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            QVERIFY(image.save(dir.filePath(QStringLiteral("sidebar-more-menu-%1.png").arg(look))));
        });
    }
};

// Written out by hand so that the translation is installed after the application object exists and
// before the first text is compared.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ScreenshotLooks::installTranslation();
    tst_OrbelMoreMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OrbelMoreMenu.moc"
