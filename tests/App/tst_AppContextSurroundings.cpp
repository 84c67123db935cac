/*
 * Exercises AppContext with its neighbours: country table, device id, appearance, page addresses,
 * login item switch and object deletion. Tests that need settings build a helper on two files in a
 * shared temporary directory, and init() deletes those files first, so values stored by one test
 * do not reach the next. Results come back through a signal, a launchStart subscription or a
 * callback installed by the test. Login switch calls run off the main thread while their results
 * are delivered on it, so those tests wait on the event loop and use set delays to force an order.
 */
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/CountryTable.h"
#include "App/Login/DeviceId.h"
#include "Foundation/LoginItemSwitch.h"
#include "RecordingLoginItemSwitch.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {
// Reads a machine id file as the platform layer does.
DeviceId::MachineIdReader fileReader(const QString &path)
{
    // The path is captured by value, so the reader stays usable after the caller's string is gone.
    // A file that cannot be opened yields an empty array, which is how the tests below present a
    // machine without an id.
    return [path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(64) : QByteArray();
    };
}
// A login switch as slow as a desktop's files can be: the first read takes its value at once and answers
// `firstReadMs` later; `busy` counts calls under way.
class SlowLoginItemSwitch : public LoginItemSwitch
{
public:
    bool isEnabled() const override
    {
        // Being a scoped object, the count stays raised through the sleep and drops on return.
        const CallUnderWay call(busy);
        // Taken before the sleep, so the answer may be stale: a write that lands during the delay
        // is not in it.
        const bool value = enabled;
        // exchange() returns the previous flag, so the first call alone finds false and sleeps;
        // later reads answer at once.
        if (!readOnce.exchange(true))
            QThread::msleep(firstReadMs);
        return value;
    }
    bool setEnabled(bool on) override
    {
        const CallUnderWay call(busy);
        // The new state becomes visible only after the delay, which leaves a window in which the
        // write is under way but not yet readable.
        QThread::msleep(writeMs);
        enabled = on;
        return true;
    }

    // Atomic because the context calls the switch from another thread while the test reads these
    // members on the main thread; mutable where the const read has to change them.
    std::atomic<bool> enabled = false;
    mutable std::atomic<bool> readOnce = false;
    mutable std::atomic<int> busy = 0;
    // Plain integers, so they have to be set before the switch is handed to a context.
    int firstReadMs = 0;
    int writeMs = 0;

private:
    struct CallUnderWay
    {
        explicit CallUnderWay(std::atomic<int> &count)
            : m_count(count)
        {
            ++m_count;
        }
        ~CallUnderWay() { --m_count; }
        std::atomic<int> &m_count;
    };
};
} // namespace

class tst_AppContextSurroundings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Two helpers made within one test would share the same files, so stored values carry over
    // between them.
    std::unique_ptr<UserDefaultHelper> makeHelper()
    {
        return std::make_unique<UserDefaultHelper>(m_dir.filePath(QStringLiteral("Orbel.conf")),
                                                   m_dir.filePath(QStringLiteral("group.conf")));
    }

private Q_SLOTS:
    void init()
    {
        // Runs before each test function and each data row; the earlier helper was local to its
        // test and is gone by now.
        QFile::remove(m_dir.filePath(QStringLiteral("Orbel.conf")));
        QFile::remove(m_dir.filePath(QStringLiteral("group.conf")));
    }

    void countryTableCountsSkippedMembersAndKeepsTheLaterAbbreviation()
    {
        // QJsonObject enumerates members in key order: a, b, c, d.
        const QByteArray json = R"({
            "a": {"code": "1", "abbreviation": "US", "english": "United States", "chinese": "美国"},
            "b": {"abbreviation": "XX"},
            "c": {"code": "1", "abbreviation": "CA", "english": "Canada"},
            "d": {"code": "44", "abbreviation": "ca", "english": "Later"}
        })";
        // Ids are member positions, skipped members included: "a" is 0, "b" would be 1, "c" is 2
        // and "d" is 3, while the list holds three entries.
        const auto table = CountryTable::parse(json);
        QVERIFY(table);
        QCOMPARE(table->countrys.size(), 3);
        QCOMPARE(table->countrys.at(0).id, 0);
        QCOMPARE(table->countrys.at(1).id, 2); // "b" has no code but counts
        QCOMPARE(table->countrys.at(0).abbreviation, QStringLiteral("us"));
        QCOMPARE(table->countrys.at(1).chinese, std::nullopt);
        // The lookup holds lower-case abbreviations and codes side by side, and a later member
        // replaces an earlier one: "ca" ends at "d", and code "1", shared by "a" and "c", ends at
        // "c".
        QCOMPARE(table->countryInfo.value(QStringLiteral("ca")).english, QStringLiteral("Later"));
        QCOMPARE(table->countryInfo.value(QStringLiteral("1")).english, QStringLiteral("Canada"));
        // Valid JSON that is not an object is refused just like text that does not parse.
        QVERIFY(!CountryTable::parse("[1,2]"));
        QVERIFY(!CountryTable::parse("not json"));
    }

    void bundledCountryTableLoadsInTheBackground()
    {
        auto helper = makeHelper();
        AppContext context(*helper);
        // The spy has to exist before loading starts, or a signal could pass unrecorded.
        QSignalSpy loaded(&context, &AppContext::countriesLoaded);
        context.loadCountries();
        QVERIFY(loaded.wait(5000));
        QVERIFY(context.countrys().size() > 200);
        QCOMPARE(context.countryInfo().value(QStringLiteral("cn")).code, QStringLiteral("86"));
    }

    void productionDeviceIdIsAStableHashOfTheMachineId()
    {
        auto helper = makeHelper();
        const QString machineIdPath = m_dir.filePath(QStringLiteral("machine-id"));
        QFile file(machineIdPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0123456789abcdef0123456789abcdef\n");
        file.close();
        const QString first = DeviceId(helper->localStorage(), fileReader(machineIdPath)).value(true);
        // A second DeviceId object must agree without help from storage; the check on storageKey()
        // below shows that nothing was saved.
        QCOMPARE(DeviceId(helper->localStorage(), fileReader(machineIdPath)).value(true), first);
        QCOMPARE(first.size(), 36);
        // Hyphens and case are removed first, so the raw machine id would also be found if it had
        // merely been reformatted.
        QVERIFY(
            !QString(first).remove(QLatin1Char('-')).toLower().contains(QStringLiteral("0123456789abcdef")));
        QVERIFY(!helper->localStorage().contains(DeviceId::storageKey()));
        // Another app key gives another id.
        helper->localStorage().setValue(SettingsKeys::deviceIdAppKey, QStringLiteral("other"));
        QVERIFY(DeviceId(helper->localStorage(), fileReader(machineIdPath)).value(true) != first);
    }

    void deviceIdWithoutMachineIdOrOutsideProductionIsStored()
    {
        auto helper = makeHelper();
        const QString missing = m_dir.filePath(QStringLiteral("none"));
        // The reader returns nothing here, so two separate objects can agree only through a value
        // kept in the settings.
        const QString fallback = DeviceId(helper->localStorage(), fileReader(missing)).value(true);
        QCOMPARE(DeviceId(helper->localStorage(), fileReader(missing)).value(true), fallback);

        DeviceId dev(helper->localStorage(), fileReader(missing));
        const QString random = dev.value(false);
        QCOMPARE(helper->localStorage().stringValue(QStringLiteral("AI.Kestrune.Zentari-MacDeviceId")),
                 random);
        QCOMPARE(random, random.toUpper());
        // Removal drops the stored value, so the next call has to make a new id instead of
        // returning the old one.
        dev.remove();
        QVERIFY(dev.value(false) != random);
    }

    void appearanceModeAndPageVariants()
    {
        auto helper = makeHelper();
        AppContext context(*helper);
        QSignalSpy changed(&context, &AppContext::appearanceChanged);
        context.applyStoredAppearance();
        QCOMPARE(context.currentAppearanceName(), 2);
        context.setSystemAppearanceDark(false);
        // No site address has been stored yet, and the page address then carries no dark
        // parameter.
        QCOMPARE(context.termsURL().query(), QString());
        helper->localStorage().setValue(SettingsKeys::webSiteURL, QStringLiteral("https://site.test/"));
        context.setAppearance(1);
        QCOMPARE(context.termsURL().toString(), QStringLiteral("https://site.test/terms.html?dark=0"));
        QCOMPARE(context.privacyURL().toString(), QStringLiteral("https://site.test/privacy.html?dark=0"));
        // A second context on the same helper sees mode 1 only if setAppearance() wrote it to the
        // settings.
        AppContext reread(*helper);
        reread.applyStoredAppearance();
        QCOMPARE(reread.currentAppearanceName(), 1);
        QVERIFY(changed.count() >= 2);
    }

    void openSystemSettingsOpensOnlyWebPages_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://example.org/help") << true;
        QTest::newRow("pane url") << QStringLiteral("x-apple.systempreferences:com.apple.preference.security")
                                  << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("garbage") << QStringLiteral("::::") << false;
    }
    void openSystemSettingsOpensOnlyWebPages()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        auto helper = makeHelper();
        AppContext context(*helper);
        QList<QUrl> seen;
        // Takes the place of really opening a page and records what would have been opened.
        context.setUrlOpener([&](const QUrl &u) {
            seen.append(u);
            return true;
        });
        context.openSystemSettings(url);
        QCOMPARE(seen.size(), opened ? 1 : 0);
    }

    void openAtLoginRefreshesLaunchStart()
    {
        auto helper = makeHelper();
        AppContext context(*helper);
        RecordingLoginItemSwitch item;
        context.setLoginItemSwitch(&item);
        QList<bool> sent;
        QObject observer;
        context.launchStart.subscribe(&observer, [&](bool v) { sent.append(v); });
        context.setOpenAtLogin(true);
        // The subscription hands over the current false at once; true follows when the switch has
        // answered, hence the waiting compare.
        QTRY_COMPARE(sent, (QList<bool>{false, true}));
        // Every call sends the effective state, also unchanged: a refused "on" sends off again, so a
        // switch that showed the user's choice falls back.
        context.setOpenAtLogin(std::nullopt);
        QTRY_COMPARE(sent, (QList<bool>{false, true, true}));
        // The switch now refuses changes and reads as off, so asking for "on" must report false.
        item.refuses = true;
        item.enabled = false;
        context.setOpenAtLogin(true);
        QTRY_COMPARE(sent, (QList<bool>{false, true, true, false}));
    }

    // A refresh that read the switch before the user's change landed does not flip it back afterwards, and
    // the state arrives on the main thread.
    void openAtLoginCallsKeepTheirOrder()
    {
        auto helper = makeHelper();
        SlowLoginItemSwitch item;
        item.firstReadMs = 200;
        item.writeMs = 20;
        AppContext context(*helper);
        context.setLoginItemSwitch(&item);
        QList<bool> sent;
        bool offMainThread = false;
        QObject observer;
        context.launchStart.subscribe(&observer, [&](bool v) {
            // The flag is sticky: one delivery on a wrong thread is remembered even if later ones
            // are right.
            offMainThread = offMainThread || QThread::currentThread() != qApp->thread();
            sent.append(v);
        });
        // The refresh reads false at once but answers 200 ms later, and the request for "on" is
        // made in between. Without ordering, that old false could arrive last.
        context.setOpenAtLogin(std::nullopt);
        context.setOpenAtLogin(true);
        QTRY_VERIFY(sent.size() > 1);
        // Read and write take about 220 ms together, so after 300 ms a late answer would have
        // arrived and would be the last entry.
        QTest::qWait(300);
        QCOMPARE(sent.last(), true);
        QVERIFY(item.enabled);
        QVERIFY(!offMainThread);
        context.setLoginItemSwitch(nullptr);
    }

    // A context going away ends the change under way with it: nothing runs on after it.
    void openAtLoginLeavesNothingRunning()
    {
        auto helper = makeHelper();
        // Declared outside the inner scope so that its count can still be read after the context
        // is destroyed.
        SlowLoginItemSwitch item;
        item.writeMs = 200;
        {
            AppContext context(*helper);
            context.setLoginItemSwitch(&item);
            context.setOpenAtLogin(true);
            context.setOpenAtLogin(false);
            // Makes sure a write is really in progress when the scope ends; otherwise the test
            // could pass without exercising the wait.
            QTRY_VERIFY(item.busy.load() > 0);
        }
        // Checked straight after the destructor, so the destructor itself must have waited for the
        // running 200 ms call.
        QCOMPARE(item.busy.load(), 0);
        QTest::qWait(300);
        QCOMPARE(item.busy.load(), 0);
    }

    void deleteObjectHandsValidUrisToTheStore()
    {
        auto helper = makeHelper();
        AppContext context(*helper);
        QList<QUrl> deleted;
        context.setObjectDeleter([&](const QUrl &u) { deleted.append(u); });
        // Text that is no valid URI is dropped before the deleter, so one call out of two gets
        // through.
        context.deleteObject(QStringLiteral("not a uri"));
        context.deleteObject(QStringLiteral("x-orbel-store://Session/5"));
        QCOMPARE(deleted.size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_AppContextSurroundings)
#include "tst_AppContextSurroundings.moc"
