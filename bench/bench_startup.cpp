// Start-up, each launch with a fresh home and the service address set to a local fake service
// (tests/common/FakeServiceProcess), never the production one:
// - a returning user's start: from exec to the last conversation on screen (the first frame made with its
//   messages on the visible chat page), on a store of 1,000 conversations / 19,000 messages (1×) and of
//   10× that, both made through the store's own code (BenchStore.h). Floor: an empty web-engine window
//   (programs/hello_webengine) from exec to its one-line page on screen, asked the same way. Ratios: 1× over
//   the floor (goal ≤ 1.2), 10× over 1× (goal ≤ 1.1).
// - a new user's start: from exec to the tray icon, beside a Qt Widgets hello-world showing a window and a
//   tray icon (programs/hello_widgets), and the idle memory of the program two seconds after its store
//   opened (PSS and RSS, MiB).
// The conversation is seen through a file the program writes when ORBEL_STARTUP_MARK names it: the time
// the page made that frame, taken in the page on the wall clock (src/Shell/StartupMarkScript.h), so
// the polls (every 10 ms by the program, 2 ms here) add nothing; the store's opening through inotify, the
// tray icon through a status-notifier watcher this benchmark runs on the session bus. Run under X11 with a
// session bus: tests/isolate --x11 build/bench/bench_startup (ORBEL_BENCH_LAUNCHES sets the number of
// launches per figure, 21 by default).
#include "App/Login/DeviceId.h"
#include "BenchStore.h"
#include "FakeServiceProcess.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// A tray host as desktops provide it on the session bus: programs register their tray icons with it.
class StatusNotifierWatcher : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
public:
    explicit StatusNotifierWatcher(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {}

    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredItems() const { return {}; }

    std::optional<Clock::time_point> registered;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &) { registered = Clock::now(); }
    void RegisterStatusNotifierHost(const QString &) {}
};

StatusNotifierWatcher *watcher()
{
    static StatusNotifierWatcher *installed = [] {
        auto *object = new QObject(QCoreApplication::instance());
        auto *adaptor = new StatusNotifierWatcher(object);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), object) ||
            !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")))
            return static_cast<StatusNotifierWatcher *>(nullptr);
        return adaptor;
    }();
    return installed;
}

struct Program
{
    const char *path;
    const char *markerName; // the file whose opening marks the store's
};

const Program orbel{ORBEL_PROGRAM, "KestruneMacOS.sqlite"};
const Program helloWorld{ORBEL_FLOOR_PROGRAM, "hello.marker"};
const Program helloWebEngine{ORBEL_WEB_FLOOR_PROGRAM, nullptr};

// The device id of the returning user's runs, and the user the fake service signs that device in as (the
// bench store's user, so the program finds its conversations).
const QString kDeviceId = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
const QString kUserId = QStringLiteral("device-") + kDeviceId;

FakeServiceProcess *g_fakeService = nullptr;

// Started on first use, stopped with the application object.
FakeServiceProcess *fakeService()
{
    if (!g_fakeService) {
        g_fakeService = new FakeServiceProcess;
        qAddPostRoutine([] { delete std::exchange(g_fakeService, nullptr); });
        if (!g_fakeService->start())
            qFatal("the fake service did not start");
    }
    return g_fakeService;
}

struct Times
{
    double toMarker = -1; // seconds; negative when it did not get there within 20 s
    double toTray = -1;
    double toConversation = -1;
};

enum class Until { StoreOpen, TrayIcon, Conversation };

// One launch in a fresh home: started, then stopped with SIGTERM (and killed if it does not stop).
class Launch
{
public:
    // `storeScale` > 0: a returning user with the bench store of that scale.
    explicit Launch(const Program &program, int storeScale = 0)
        : m_program(program)
    {
        const QString root = m_home.path();
        const QString data = root + QStringLiteral("/data");
        QDir().mkpath(data + QStringLiteral("/Kestrune"));
        for (const char *name : {"home", "config", "cache", "state", "runtime"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name));
        if (storeScale > 0) {
            const QString storePath = data + QStringLiteral("/Kestrune/KestruneMacOS.sqlite");
            m_ready = BenchStore::copyTo(storePath, storeScale, kUserId);
            // The user comes back to the chat they had open last (else a new group chat would open).
            const QString lastBot = m_ready ? BenchStore::newestBotId(storePath) : QString();
            m_ready = m_ready && !lastBot.isEmpty();
            SettingsStore settings(root + QStringLiteral("/config/Kestrune/Orbel.conf"));
            settings.setValue(SettingsKeys::lastChatRobotID + kUserId, lastBot);
            settings.setValue(DeviceId::storageKey(), kDeviceId);
            settings.setValue(SettingsKeys::guideViewKey, true);
            settings.setValue(SettingsKeys::whatsNewViewKey, true);
            settings.synchronize();
        }
        m_mark = root + QStringLiteral("/startup.mark");
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = {"HOME=" + (root + QStringLiteral("/home")).toLocal8Bit(),
                 "XDG_DATA_HOME=" + data.toLocal8Bit(),
                 "XDG_CONFIG_HOME=" + (root + QStringLiteral("/config")).toLocal8Bit(),
                 "XDG_CACHE_HOME=" + (root + QStringLiteral("/cache")).toLocal8Bit(),
                 "XDG_STATE_HOME=" + (root + QStringLiteral("/state")).toLocal8Bit(),
                 "XDG_RUNTIME_DIR=" + (root + QStringLiteral("/runtime")).toLocal8Bit()};
        m_env.append("ORBEL_STARTUP_MARK=" + QFile::encodeName(m_mark));
        m_env.append("ORBEL_SERVICE_URL=" + fakeService()->baseUrl().toEncoded());
        for (char **entry = environ; *entry; ++entry) {
            const QByteArray line(*entry);
            const QByteArray name = line.left(line.indexOf('=') + 1);
            if (!name.startsWith("HOME=") && !name.startsWith("XDG_") && !name.startsWith("ORBEL_"))
                m_env.append(line);
        }
        m_inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        inotify_add_watch(m_inotify, QFile::encodeName(data + QStringLiteral("/Kestrune")).constData(),
                          IN_OPEN | IN_CREATE);
    }

    ~Launch()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (waitpid(m_pid, nullptr, WNOHANG) == 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
            }
        }
        close(m_inotify);
    }

    bool ready() const { return m_ready; }

    // Starts the program and waits until it has got to `until` (opening its marker file first, whatever
    // the goal, for programs that have one).
    Times run(Until until)
    {
        Times times;
        const bool tray = until == Until::TrayIcon;
        StatusNotifierWatcher *host = watcher();
        if (host)
            host->registered.reset();
        QList<char *> envp;
        for (QByteArray &line : m_env)
            envp.append(line.data());
        envp.append(nullptr);
        char *argv[] = {const_cast<char *>(m_program.path), nullptr};
        const Clock::time_point start = Clock::now();
        const double startedAtMs =
            std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        if (posix_spawn(&m_pid, m_program.path, nullptr, nullptr, argv, envp.data()) != 0)
            return times;
        auto seconds = [start](Clock::time_point at) {
            return std::chrono::duration<double>(at - start).count();
        };

        QEventLoop loop;
        QSocketNotifier opened(m_inotify, QSocketNotifier::Read);
        QObject::connect(&opened, &QSocketNotifier::activated, &loop, [&] {
            const Clock::time_point seen = Clock::now();
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = read(m_inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && m_program.markerName &&
                    qstrcmp(event->name, m_program.markerName) == 0 && times.toMarker < 0)
                    times.toMarker = seconds(seen);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (host && host->registered && times.toTray < 0)
                times.toTray = seconds(*host->registered);
            // The mark holds the wall-clock time the page made the frame (ms since the epoch).
            if (until == Until::Conversation && times.toConversation < 0 && QFile::exists(m_mark)) {
                QFile mark(m_mark);
                bool number = false;
                const double madeAtMs = mark.open(QIODevice::ReadOnly) ? mark.readAll().toDouble(&number) : 0;
                if (number)
                    times.toConversation = (madeAtMs - startedAtMs) / 1000.0;
            }
            const bool there = until == Until::Conversation ? times.toConversation >= 0
                               : tray                       ? times.toMarker >= 0 && times.toTray >= 0
                                                            : times.toMarker >= 0;
            if (there)
                loop.quit();
        });
        poll.start(until == Until::Conversation ? 2 : 5);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return times;
    }

    pid_t pid() const { return m_pid; }

private:
    Program m_program;
    QTemporaryDir m_home;
    QString m_mark;
    bool m_ready = true;
    QList<QByteArray> m_env;
    int m_inotify = -1;
    pid_t m_pid = 0;
};

// "Pss:" and "Rss:" of a process in MiB.
std::pair<double, double> memoryMiB(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    double pss = 0;
    double rss = 0;
    if (!file.open(QIODevice::ReadOnly))
        return {pss, rss};
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "Pss:")
            pss = fields[1].toDouble() / 1024.0;
        else if (fields.size() >= 2 && fields[0] == "Rss:")
            rss = fields[1].toDouble() / 1024.0;
    }
    return {pss, rss};
}

bool canRun(benchmark::State &state, bool tray)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs X11: run under tests/isolate --x11");
        return false;
    }
    if (tray && !watcher()) {
        state.SkipWithError("needs a session bus without a tray host: run under tests/isolate --x11");
        return false;
    }
    return true;
}

void timeTo(benchmark::State &state, const Program &program, Until until, int storeScale = 0)
{
    if (!canRun(state, until == Until::TrayIcon))
        return;
    for (auto _ : state) {
        Launch launch(program, storeScale);
        if (!launch.ready()) {
            state.SkipWithError("the bench store could not be made");
            return;
        }
        const Times times = launch.run(until);
        const double seconds = until == Until::TrayIcon       ? times.toTray
                               : until == Until::Conversation ? times.toConversation
                                                              : times.toMarker;
        if (seconds < 0) {
            state.SkipWithError("the program did not get there");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FloorEmptyWebEnginePage(benchmark::State &state)
{
    timeTo(state, helloWebEngine, Until::Conversation);
}
void BM_ProgramToConversation(benchmark::State &state)
{
    timeTo(state, orbel, Until::Conversation, int(state.range(0)));
}
void BM_HelloWorldToTrayIcon(benchmark::State &state)
{
    timeTo(state, helloWorld, Until::TrayIcon);
}
void BM_ProgramToTrayIcon(benchmark::State &state)
{
    timeTo(state, orbel, Until::TrayIcon);
}

// The program's own process two seconds after its store opened: in a fresh home the new user's guide is on
// screen, and the chat page the start loads has brought the engine's library in.
void idleMemory(benchmark::State &state, const Program &program)
{
    if (!canRun(state, false))
        return;
    for (auto _ : state) {
        Launch launch(program);
        if (launch.run(Until::StoreOpen).toMarker < 0) {
            state.SkipWithError("the program did not get there");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const auto [pss, rss] = memoryMiB(launch.pid());
        state.counters["pss_MiB"] = pss;
        state.counters["rss_MiB"] = rss;
        state.SetIterationTime(0.001);
    }
}

void BM_ProgramIdleMemory(benchmark::State &state)
{
    idleMemory(state, orbel);
}
void BM_HelloWorldIdleMemory(benchmark::State &state)
{
    idleMemory(state, helloWorld);
}

int launchCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("ORBEL_BENCH_LAUNCHES", &ok);
    return ok && count > 0 ? count : 21;
}

void launches(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(launchCount())
        ->ReportAggregatesOnly();
}

// Floor and program one after the other in each round would be fairer still; the figures are medians of
// separate runs made in the same session.
BENCHMARK(BM_FloorEmptyWebEnginePage)->Apply(launches);
BENCHMARK(BM_ProgramToConversation)->ArgName("store_scale")->Arg(1)->Arg(10)->Apply(launches);
BENCHMARK(BM_HelloWorldToTrayIcon)->Apply(launches);
BENCHMARK(BM_ProgramToTrayIcon)->Apply(launches);
BENCHMARK(BM_HelloWorldIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ProgramIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

} // namespace

#include "bench_startup.moc"
