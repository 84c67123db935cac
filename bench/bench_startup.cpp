// Start-up as a new user sees it: the time from exec to the store being opened, for the program and for a
// Qt Widgets hello-world built with the same Qt (the floor), each launched with a fresh home. The moment a
// program opens its file is seen through inotify, so nothing in the programs is changed for the
// measurement. Also the idle memory of the program without a window (PSS and RSS, MiB).
// Run under X11 with a session bus: tests/isolate --x11 build/bench/bench_startup
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    const char *path;
    const char *markerName; // the file whose opening marks the point timed
};

const Program orbel{ORBEL_PROGRAM, "KestruneMacOS.sqlite"};
const Program helloWorld{ORBEL_FLOOR_PROGRAM, "hello.marker"};

// One launch in a fresh home: started, then stopped with SIGTERM (and killed if it does not stop).
class Launch
{
public:
    explicit Launch(const Program &program)
        : m_program(program)
    {
        const QString root = m_home.path();
        const QString data = root + QStringLiteral("/data");
        QDir().mkpath(data + QStringLiteral("/Kestrune"));
        for (const char *name : {"home", "config", "cache", "state", "runtime"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = {"HOME=" + (root + QStringLiteral("/home")).toLocal8Bit(),
                 "XDG_DATA_HOME=" + data.toLocal8Bit(),
                 "XDG_CONFIG_HOME=" + (root + QStringLiteral("/config")).toLocal8Bit(),
                 "XDG_CACHE_HOME=" + (root + QStringLiteral("/cache")).toLocal8Bit(),
                 "XDG_STATE_HOME=" + (root + QStringLiteral("/state")).toLocal8Bit(),
                 "XDG_RUNTIME_DIR=" + (root + QStringLiteral("/runtime")).toLocal8Bit()};
        for (char **entry = environ; *entry; ++entry) {
            const QByteArray line(*entry);
            const QByteArray name = line.left(line.indexOf('=') + 1);
            if (!name.startsWith("HOME=") && !name.startsWith("XDG_"))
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

    // Starts the program and waits until it opens its marker file; the seconds it took, or a negative
    // value when it did not get there within 20 s.
    double timeToMarker()
    {
        QList<char *> envp;
        for (QByteArray &line : m_env)
            envp.append(line.data());
        envp.append(nullptr);
        char *argv[] = {const_cast<char *>(m_program.path), nullptr};
        const Clock::time_point start = Clock::now();
        if (posix_spawn(&m_pid, m_program.path, nullptr, nullptr, argv, envp.data()) != 0)
            return -1;
        const Clock::time_point deadline = start + std::chrono::seconds(20);
        alignas(inotify_event) char buffer[4096];
        while (Clock::now() < deadline) {
            pollfd fd{m_inotify, POLLIN, 0};
            if (poll(&fd, 1, 100) <= 0)
                continue;
            const Clock::time_point seen = Clock::now();
            const ssize_t length = read(m_inotify, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && qstrcmp(event->name, m_program.markerName) == 0)
                    return std::chrono::duration<double>(seen - start).count();
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return -1;
    }

    pid_t pid() const { return m_pid; }

private:
    Program m_program;
    QTemporaryDir m_home;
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

bool haveDisplay(benchmark::State &state)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    state.SkipWithError("needs X11: run under tests/isolate --x11");
    return false;
}

void timeToMarker(benchmark::State &state, const Program &program)
{
    if (!haveDisplay(state))
        return;
    for (auto _ : state) {
        Launch launch(program);
        const double seconds = launch.timeToMarker();
        if (seconds < 0) {
            state.SkipWithError("the program did not get there");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ProgramToStoreOpen(benchmark::State &state)
{
    timeToMarker(state, orbel);
}
void BM_HelloWorldFloor(benchmark::State &state)
{
    timeToMarker(state, helloWorld);
}

// The program two seconds after its store opened, with no window shown.
void idleMemory(benchmark::State &state, const Program &program)
{
    if (!haveDisplay(state))
        return;
    for (auto _ : state) {
        Launch launch(program);
        if (launch.timeToMarker() < 0) {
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

constexpr int kLaunches = 21;

BENCHMARK(BM_HelloWorldFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kLaunches)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ProgramToStoreOpen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kLaunches)
    ->ReportAggregatesOnly();
BENCHMARK(BM_HelloWorldIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ProgramIdleMemory)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
