/*
 * Runs the developer menu's reset commands against a fixture's store and settings and checks what
 * each one removes and what it leaves. A new fixture with one marker value in the local settings
 * and one in the group settings is built before each test and dropped after it. The commands get a
 * callback that raises a counter, so the tests can check that a reset asks to quit exactly once.
 */
#include "Models/Settings/DebugCommands.h"
#include "SettingsFixture.h"
#include "Views/Settings/KSDebugView.h"

#include <QMenu>
#include <QToolButton>

// The developer's resets on a real store and real settings files; ending the program is counted instead.
class tst_DebugPanel : public QObject
{
    Q_OBJECT
    std::unique_ptr<SettingsFixture> m_fixture;
    int m_quits = 0;

    // Needs the fixture from init(). The callback holds this test object, so the returned commands
    // must not outlive it.
    std::shared_ptr<DebugCommands> commands()
    {
        return std::make_shared<DebugCommands>(m_fixture->context, m_fixture->store,
                                               m_fixture->defaults.localStorage(), [this] { ++m_quits; });
    }
    int storedUsers() { return int(m_fixture->store.viewContext()->fetch<AIUser>().size()); }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs the test functions on one object, so a count left by an earlier test would
        // break the comparisons with 1.
        m_quits = 0;
        m_fixture = std::make_unique<SettingsFixture>();
        m_fixture->defaults.localStorage().setValue(QStringLiteral("darkMode"), 2);
        m_fixture->defaults.groupStorage()->setValue(QStringLiteral("kept"), true);
    }
    void cleanup() { m_fixture.reset(); }

    void menuOnlyOutsideProduction()
    {
        KSDebugView production(commands(), false, {});
        QVERIFY(!production.menuButton());
        KSDebugView other(commands(), true, {});
        QVERIFY(other.menuButton());
        QStringList items;
        for (QAction *action : other.menuButton()->menu()->actions())
            items.append(action->text());
        QCOMPARE(items, (QStringList{QStringLiteral("清理数据库"), QStringLiteral("清理设备id"), QStringLiteral("清理所有")}));
    }

    void clearDeviceIdKeepsTheUsersUnderANewId()
    {
        // Counting first keeps the test independent of how many users the fixture stores.
        const int before = storedUsers();
        commands()->clearDeviceId(m_fixture->user);
        QCOMPARE(storedUsers(), before);
        QVERIFY(m_fixture->user->id() != QLatin1String("user-1"));
        QVERIFY(!m_fixture->user->id().isEmpty());
        QCOMPARE(m_quits, 1);
        QVERIFY(m_fixture->defaults.localStorage().contains(QStringLiteral("darkMode")));
    }

    void clearDatabaseRemovesTheUsers()
    {
        commands()->clearDatabase();
        QCOMPARE(storedUsers(), 0);
        QCOMPARE(m_quits, 1);
    }

    void clearAllEmptiesTheStandardSettingsOnly()
    {
        commands()->clearAll();
        QCOMPARE(storedUsers(), 0);
        QVERIFY(!m_fixture->defaults.localStorage().contains(QStringLiteral("darkMode")));
        QVERIFY(m_fixture->defaults.groupStorage()->boolValue(QStringLiteral("kept")));
        QCOMPARE(m_quits, 1);
    }
};

QTEST_MAIN(tst_DebugPanel)
#include "tst_DebugPanel.moc"
