// Start-up, each launch with a fresh home and the service address set to a local fake service
// (tests/common/FakeServiceProcess), never the production one. Every figure stands beside its floor launched
// in the same rounds (program, floor, program, floor...), so both see the same machine; the ratio per round
// is the figure to compare:
// - a returning user's start: from exec to the last conversation on screen (the first frame made with its
//   messages on the visible chat page), on a store of 1,000 conversations / 19,000 messages (1×) and of
//   10× that, both made through the store's own code (BenchStore.h). Floor: an empty web-engine window
//   (programs/hello_webengine) from exec to its one-line page on screen, asked the same way. Ratios: 1× over
//   the floor (goal ≤ 1.2), 10× over 1× (goal ≤ 1.1).
// - a new user's start: from exec to the tray icon and to the first window (the guide) on screen, beside a
//   Qt Widgets hello-world showing a window and a tray icon (programs/hello_widgets; goal for the guide
//   ≤ 2×); the guide again on a session bus whose tray host and portal answer after 2 s, beside the quiet
//   start (goal ≤ 1.1×); and the idle memory of the program two seconds after its store opened (PSS and
//   RSS, MiB).
// The conversation is seen through a file the program writes when ORBEL_STARTUP_MARK names it: the time
// the page made that frame, taken in the page on the wall clock (src/Shell/StartupMarkScript.h), so
// the polls (every 10 ms by the program, 2 ms here) add nothing; the first window through the file
// ORBEL_FIRST_WINDOW_MARK names (the turn after that window's first paint, whose frame has gone to the X
// server by then; the hello-world marks its window with the same code); the store's opening through
// inotify, the tray icon through a status-notifier watcher this benchmark runs on the session bus. Run under
// X11 with a session bus: tests/isolate --x11 build/bench/bench_startup (ORBEL_BENCH_LAUNCHES sets the number
// of rounds per figure, 21 by default).
#include "App/Login/DeviceId.h"
#include "BenchStore.h"
#include "FakeServiceProcess.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "LaunchCount.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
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
#include <functional>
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

// The desktop's services the program asks at start, as a desktop provides them on the session bus, answering
// at once or, for the slow-bus figure, each after kSlowBusMs: the tray host (programs register their tray
// icons with it) and, while the bus is slow, the portal's settings.
constexpr int kSlowBusMs = 2000;

class DesktopService : public QDBusVirtualObject
{
public:
    int delayMs = 0;
    std::optional<Clock::time_point> registered; // a tray icon registered

    // Qt's tray icon looks for the watcher's interface among what its object says it has.
    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.kde.StatusNotifierWatcher\">"
                              "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" "
                              "direction=\"in\"/></method>"
                              "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" "
                              "direction=\"in\"/></method>"
                              "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
                              "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
                              "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
                              "</interface>");
    }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString member = message.member();
        QDBusMessage reply;
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            registered = Clock::now();
            reply = message.createReply();
        } else if (member == QLatin1String("Get") || member == QLatin1String("Read") ||
                   member == QLatin1String("ReadOne")) {
            // The watcher's properties: a host is there; the portal's settings: no preference.
            const QString name = message.arguments().value(1).toString();
            const QVariant value = name == QLatin1String("IsStatusNotifierHostRegistered") ? QVariant(true)
                                   : name == QLatin1String("RegisteredStatusNotifierItems")
                                       ? QVariant(QStringList())
                                       : QVariant(0u);
            reply = message.createReply(QVariant::fromValue(QDBusVariant(value)));
        } else if (member == QLatin1String("Introspect")) {
            reply =
                message.createReply(QStringLiteral("<node>") + introspect({}) + QStringLiteral("</node>"));
        } else {
            reply = message.createReply();
        }
        if (delayMs <= 0)
            return connection.send(reply);
        QTimer::singleShot(delayMs, QCoreApplication::instance(),
                           [connection, reply]() mutable { connection.send(reply); });
        return true;
    }
};

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");

DesktopService *watcher()
{
    static DesktopService *installed = [] {
        auto *service = new DesktopService;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), service) ||
            !bus.registerService(kWatcherService))
            return static_cast<DesktopService *>(nullptr);
        return service;
    }();
    return installed;
}

DesktopService *portal()
{
    static DesktopService *installed = [] {
        auto *service = new DesktopService;
        QDBusConnection::sessionBus().registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                            service);
        return service;
    }();
    return installed;
}

// A slow bus: the tray host and a portal answer each call after kSlowBusMs; a quiet one: the tray host at
// once and no portal of the benchmark's own.
bool setSlowBus(bool slow)
{
    DesktopService *host = watcher();
    if (!host)
        return false;
    host->delayMs = slow ? kSlowBusMs : 0;
    portal()->delayMs = kSlowBusMs;
    QDBusConnection bus = QDBusConnection::sessionBus();
    return slow ? bus.registerService(kPortalService) : (bus.unregisterService(kPortalService), true);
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
    double toFirstWindow = -1;
};

enum class Until { StoreOpen, TrayIcon, Conversation, FirstWindow };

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
        m_firstWindowMark = root + QStringLiteral("/first-window.mark");
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = {"HOME=" + (root + QStringLiteral("/home")).toLocal8Bit(),
                 "XDG_DATA_HOME=" + data.toLocal8Bit(),
                 "XDG_CONFIG_HOME=" + (root + QStringLiteral("/config")).toLocal8Bit(),
                 "XDG_CACHE_HOME=" + (root + QStringLiteral("/cache")).toLocal8Bit(),
                 "XDG_STATE_HOME=" + (root + QStringLiteral("/state")).toLocal8Bit(),
                 "XDG_RUNTIME_DIR=" + (root + QStringLiteral("/runtime")).toLocal8Bit()};
        m_env.append("ORBEL_STARTUP_MARK=" + QFile::encodeName(m_mark));
        m_env.append("ORBEL_FIRST_WINDOW_MARK=" + QFile::encodeName(m_firstWindowMark));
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
        DesktopService *host = watcher();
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
            // A mark holds the wall-clock time of its frame (ms since the epoch).
            const auto readMark = [startedAtMs](const QString &path, double &to) {
                QFile mark(path);
                bool number = false;
                const double madeAtMs =
                    to < 0 && mark.open(QIODevice::ReadOnly) ? mark.readAll().toDouble(&number) : 0;
                if (number)
                    to = (madeAtMs - startedAtMs) / 1000.0;
            };
            if (until == Until::Conversation)
                readMark(m_mark, times.toConversation);
            if (until == Until::FirstWindow)
                readMark(m_firstWindowMark, times.toFirstWindow);
            const bool there = until == Until::Conversation  ? times.toConversation >= 0
                               : until == Until::FirstWindow ? times.toFirstWindow >= 0
                               : tray                        ? times.toMarker >= 0 && times.toTray >= 0
                                                             : times.toMarker >= 0;
            if (there)
                loop.quit();
        });
        poll.start(until == Until::Conversation || until == Until::FirstWindow ? 2 : 5);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return times;
    }

    pid_t pid() const { return m_pid; }

private:
    Program m_program;
    QTemporaryDir m_home;
    QString m_mark;
    QString m_firstWindowMark;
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

// One launch of `program` in a fresh home to `until`: seconds, negative when it did not get there.
double launchTo(const Program &program, Until until, int storeScale = 0)
{
    Launch launch(program, storeScale);
    if (!launch.ready())
        return -1;
    const Times times = launch.run(until);
    return until == Until::TrayIcon       ? times.toTray
           : until == Until::Conversation ? times.toConversation
           : until == Until::FirstWindow  ? times.toFirstWindow
                                          : times.toMarker;
}

// A figure and its floor, launched one after the other in every round (program, floor, program, floor...),
// so that both see the same machine: the iteration's time is the program's, with the floor's beside it and
// the round's ratio (its median is the figure to compare).
void interleaved(benchmark::State &state, const std::function<double()> &program,
                 const std::function<double()> &floor)
{
    for (auto _ : state) {
        const double programSeconds = program();
        const double floorSeconds = floor();
        if (programSeconds < 0 || floorSeconds < 0) {
            state.SkipWithError("a launch did not get there");
            return;
        }
        state.SetIterationTime(programSeconds);
        state.counters["floor_ms"] = floorSeconds * 1000;
        state.counters["ratio"] = programSeconds / floorSeconds;
    }
}

// A returning user: the last conversation on screen on the 1× and 10× stores, and an empty web-engine
// window's page on screen as the floor, in every round; ratios 1× over the floor (goal ≤ 1.2) and 10× over
// 1× (≤ 1.1).
void BM_ProgramToConversation(benchmark::State &state)
{
    if (!canRun(state, false))
        return;
    for (auto _ : state) {
        const double one = launchTo(orbel, Until::Conversation, 1);
        const double floor = launchTo(helloWebEngine, Until::Conversation);
        const double ten = launchTo(orbel, Until::Conversation, 10);
        if (floor < 0 || one < 0 || ten < 0) {
            state.SkipWithError("a launch did not get there (or the bench store could not be made)");
            return;
        }
        state.SetIterationTime(one);
        state.counters["floor_ms"] = floor * 1000;
        state.counters["store10x_ms"] = ten * 1000;
        state.counters["ratio"] = one / floor;
        state.counters["ratio10x_1x"] = ten / one;
    }
}

// A new user: the tray icon, beside a Qt Widgets hello-world's.
void BM_ProgramToTrayIcon(benchmark::State &state)
{
    if (!canRun(state, true))
        return;
    interleaved(
        state, [] { return launchTo(orbel, Until::TrayIcon); },
        [] { return launchTo(helloWorld, Until::TrayIcon); });
}

// A new user's first window, the guide, on screen (its first frame gone to the display), beside the
// hello-world's window (goal ≤ 2×).
void BM_ProgramToGuide(benchmark::State &state)
{
    if (!canRun(state, false))
        return;
    interleaved(
        state, [] { return launchTo(orbel, Until::FirstWindow); },
        [] { return launchTo(helloWorld, Until::FirstWindow); });
}

// The same on a session bus whose tray host and portal answer each call after 2 s, beside the quiet start
// (goal ≤ 1.1×): nothing on the way to the first window waits for them.
void BM_ProgramToGuideSlowBus(benchmark::State &state)
{
    if (!canRun(state, true))
        return;
    interleaved(
        state,
        [] {
            setSlowBus(true);
            const double seconds = launchTo(orbel, Until::FirstWindow);
            setSlowBus(false);
            return seconds;
        },
        [] { return launchTo(orbel, Until::FirstWindow); });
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

void launches(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(launchCount())
        ->ReportAggregatesOnly();
}

BENCHMARK(BM_ProgramToConversation)->Apply(launches);
BENCHMARK(BM_ProgramToTrayIcon)->Apply(launches);
BENCHMARK(BM_ProgramToGuide)->Apply(launches);
BENCHMARK(BM_ProgramToGuideSlowBus)->Apply(launches);
BENCHMARK(BM_HelloWorldIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ProgramIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
