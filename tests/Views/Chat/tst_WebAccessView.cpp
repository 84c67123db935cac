/*
 * Exercises a web-access switch that appears in several places of the interface and is tied to one
 * stored flag. A click writes the flag to the settings store; rows built on the same store follow,
 * each logging an event named after its own place and the new state. Each case makes its own
 * fixture, with a temporary settings file and an observer for the events, so nothing carries over.
 * The fixture comes first in a case, because the rows are given its store.
 */
#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Views/Chat/Header/WebAccessView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Buttons/ToggleSwitch.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The app-group suite in a temporary file and the web-access events as logged.
struct WebAccessFixture
{
    WebAccessFixture()
        : group(dir.filePath(QStringLiteral("group.conf")))
    {
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &) {
                // Other usage events are left out, so the exact lists compared below depend on
                // this switch alone.
                if (name.contains(QLatin1String("webAccess")))
                    events.append(name);
            });
    }
    // The observer captures this fixture while the sink is shared, so it must be removed before
    // the fixture goes.
    ~WebAccessFixture() { AnalyticsSink::instance().removeObserver(observer); }

    // Declared before the store, which takes its path from it. Destruction runs the other way, so
    // the folder is deleted after the store is gone.
    QTemporaryDir dir;
    SettingsStore group;
    QStringList events;
    int observer = 0;
};

void show(QWidget &row)
{
    row.show();
    // A QVERIFY here would return only from this helper and let the case go on, so the program is
    // stopped instead.
    if (!QTest::qWaitForWindowExposed(&row))
        qFatal("the row was not shown");
}
} // namespace

class tst_WebAccessView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { AppPalette::apply(*qApp, AppPalette::Look::Light); }

    void aNewRowShowsTheStoredFlagQuietly()
    {
        WebAccessFixture fixture;
        fixture.group.setAutoSearch(true);
        WebAccessView row(WebAccessViewType::orbelbar, &fixture.group);
        show(row);
        QVERIFY(row.toggle()->isChecked());
        // The observer was in place before the row was made, so an event from its constructor or
        // from showing it would be seen.
        QVERIFY(fixture.events.isEmpty());
    }

    // Turned on in the main window: stored and logged there; a side-bar row on screen follows with its own
    // event; a quick-ask row made later starts on and logs nothing.
    void aChangeReachesTheOtherRows()
    {
        WebAccessFixture fixture;
        WebAccessView main(WebAccessViewType::mainWindow, &fixture.group);
        WebAccessView sideBar(WebAccessViewType::orbelbar, &fixture.group);
        show(main);
        show(sideBar);
        QTest::mouseClick(main.toggle(), Qt::LeftButton);
        QVERIFY(fixture.group.autoSearch());
        QVERIFY(main.toggle()->isChecked());
        QVERIFY(sideBar.toggle()->isChecked());
        // The order is part of the check: the clicked row logs first, then the row that follows
        // it.
        QCOMPARE(fixture.events, (QStringList{QStringLiteral("main_window_webAccess_open"),
                                              QStringLiteral("sidebar_webAccess_open")}));

        fixture.events.clear();
        WebAccessView quickAsk(WebAccessViewType::fastSearch, &fixture.group);
        show(quickAsk);
        QVERIFY(quickAsk.toggle()->isChecked());
        QVERIFY(fixture.events.isEmpty());

        QTest::mouseClick(sideBar.toggle(), Qt::LeftButton);
        QVERIFY(!fixture.group.autoSearch());
        // Only the clicked row's place is fixed; the order of the two followers is left open.
        QCOMPARE(fixture.events.first(), QStringLiteral("sidebar_webAccess_close"));
        QVERIFY(fixture.events.contains(QStringLiteral("fastSmartAsk_webAccess_close")));
        QVERIFY(fixture.events.contains(QStringLiteral("main_window_webAccess_close")));
    }

    // Without the app-group suite the switch still moves for the row's life; nothing is stored.
    void withoutTheSuiteTheSwitchStillMoves()
    {
        WebAccessFixture fixture;
        WebAccessView row(WebAccessViewType::fastSearch, static_cast<SettingsStore *>(nullptr));
        show(row);
        QTest::mouseClick(row.toggle(), Qt::LeftButton);
        QVERIFY(row.toggle()->isChecked());
        // With no store to read from, a refresh has to keep the switch as it is and not fall back
        // to off.
        row.model()->refresh();
        QVERIFY(row.toggle()->isChecked());
        QCOMPARE(fixture.events, QStringList{QStringLiteral("fastSmartAsk_webAccess_open")});
    }

    // The input disables the row while an image is attached: clicks change nothing.
    void aDisabledRowIgnoresClicks()
    {
        WebAccessFixture fixture;
        WebAccessView row(WebAccessViewType::mainWindow, &fixture.group);
        show(row);
        row.setEnabled(false);
        QTest::mouseClick(row.toggle(), Qt::LeftButton);
        QVERIFY(!row.toggle()->isChecked());
        // The key must be missing altogether: a stored false would also mean that the click had
        // written something.
        QVERIFY(!fixture.group.contains(QStringLiteral("AutoSearch")));
        QVERIFY(fixture.events.isEmpty());
    }
};

QTEST_MAIN(tst_WebAccessView)
#include "tst_WebAccessView.moc"
