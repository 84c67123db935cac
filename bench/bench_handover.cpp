// "Orbel --quick-ask" (the desktop's binding of the hot key) while the program runs: the later launch hands
// the action to the running program over the single-instance socket and ends; the running program shows
// the quick-ask panel. The goal is 100 ms from exec of the later launch to the panel's first frame.
// - BM_QuickAskToPanelFrame: exec to the panel's first frame, each launch a show (the panel is hidden by
//   another, untimed launch in between). On X11 it ends when the X server shows the panel: the panel's
//   window is read back (GetImage) every millisecond until its pixels are those of the settled panel,
//   taken once from an earlier show. Xvfb has no compositor and keeps no window contents, so a mapped
//   window holds the panel's pixels only once the program has drawn them there. On Wayland (headless
//   weston) it ends when the program commits the first buffer to the panel's surface, as the Wayland
//   library's request log of the running program (WAYLAND_DEBUG=client) reports it, stamped on the wall
//   clock as it is sent, so the reading of the log adds nothing; drawn_ms is when the program took in the
//   compositor's word that it has drawn that frame (the frame callback asked with it), which waits for
//   the compositor's next repaint.
// - BM_QuickAskHandOver: the later launch's own share, exec to its end.
// - BM_FloorTrue, BM_FloorQtCore: exec to exit of /bin/true and of a Qt Core hello-world (hello_core).
// The running program is started once, in this benchmark's home, against the fake service. Run on X11 with
//   tests/isolate --x11 build/bench/bench_handover
// and on Wayland with
//   tests/isolate bash -c 'weston --backend=headless-backend.so --use-pixman --socket=orbel-bench & sleep 2;
//   WAYLAND_DISPLAY=orbel-bench build/bench/bench_handover; kill %1'
// ORBEL_BENCH_LAUNCHES sets the number of timed launches per figure (21 by default).
#include "FakeServiceProcess.h"
#include "LaunchCount.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace {
using Clock = std::chrono::steady_clock;

bool onWayland()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The wall clock in microseconds, cut to 32 bits as the Wayland library's log stamps are.
quint32 wallMicroseconds32()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return quint32(quint64(now.tv_sec) * 1000000u + quint64(now.tv_nsec) / 1000u);
}

// The program's environment: on Wayland a native Wayland session, whatever the benchmark runs under.
QProcessEnvironment programEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (onWayland()) {
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("weston"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
    }
    return environment;
}

// The program's environment as exec takes it.
class ExecEnvironment
{
public:
    ExecEnvironment()
    {
        for (const QString &line : programEnvironment().toStringList())
            m_lines.append(line.toLocal8Bit());
        for (QByteArray &line : m_lines)
            m_pointers.append(line.data());
        m_pointers.append(nullptr);
    }
    char **data() { return m_pointers.data(); }

private:
    QList<QByteArray> m_lines;
    QList<char *> m_pointers;
};

pid_t start(const char *path, const char *argument)
{
    static ExecEnvironment environment;
    char *argv[] = {const_cast<char *>(path), const_cast<char *>(argument), nullptr};
    pid_t pid = 0;
    return posix_spawn(&pid, path, nullptr, nullptr, argv, environment.data()) == 0 ? pid : 0;
}

bool endedWell(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runToEnd(const char *path, const char *argument = nullptr)
{
    return endedWell(start(path, argument));
}

bool quickAsk()
{
    return runToEnd(ORBEL_PROGRAM, "--quick-ask");
}

// Starts the program and waits until it has signed in (its panels open only then) and its main window
// has settled. On Wayland its requests to the compositor are logged.
struct RunningProgram
{
    FakeServiceProcess service;
    QTemporaryDir folder;
    QString waylandLog = folder.filePath(QStringLiteral("wayland.log"));
    QProcess orbel;
    bool ready = false;

    RunningProgram()
    {
        if (!service.start())
            return;
        QProcessEnvironment environment = programEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        if (onWayland())
            environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        orbel.setProcessEnvironment(environment);
        orbel.setStandardOutputFile(QProcess::nullDevice());
        orbel.setStandardErrorFile(onWayland() ? waylandLog : QProcess::nullDevice());
        orbel.start(QStringLiteral(ORBEL_PROGRAM), {});
        const QString log = qEnvironmentVariable("XDG_STATE_HOME") +
                            QStringLiteral("/Orbel/logs/orbel_%1.log")
                                .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        for (int waited = 0; waited < 300 && !ready; ++waited) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
            QFile file(log);
            ready = file.open(QIODevice::ReadOnly) && file.readAll().contains("device sign-in succeeded");
        }
        if (ready)
            QThread::msleep(3000);
    }
    ~RunningProgram()
    {
        ::kill(pid_t(orbel.processId()), SIGTERM);
        orbel.waitForFinished(10000);
    }
};

RunningProgram &program()
{
    static RunningProgram running;
    return running;
}

// The quick-ask panel's window as the X server shows it.
class X11Panel
{
public:
    X11Panel()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11Panel() { xcb_disconnect(m_connection); }
    X11Panel(const X11Panel &) = delete;
    X11Panel &operator=(const X11Panel &) = delete;

    // Finds the shown panel ("Fast Search"), waiting up to `ms`.
    bool find(int ms)
    {
        const Clock::time_point begin = Clock::now();
        while (millisecondsSince(begin) < ms) {
            m_window = m_root ? named(m_root, "Fast Search", 4) : 0;
            if (m_window && viewable())
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    bool viewable() const
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_window),
                                            nullptr),
            &free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The window's pixels as on screen; empty while it is not.
    QByteArray pixels() const
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, m_window), nullptr), &free);
        if (!geometry)
            return {};
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr),
            &free);
        if (!image)
            return {};
        return QByteArray(reinterpret_cast<const char *>(xcb_get_image_data(image.get())),
                          xcb_get_image_data_length(image.get()));
    }

    void keepSettled() { m_settled = pixels(); }
    bool hasSettled() const { return !m_settled.isEmpty(); }

    // Whether nine pixels in ten are those of the settled panel (a caret may blink, the list may scroll).
    bool showsPanel() const
    {
        const QByteArray now = pixels();
        if (now.size() != m_settled.size() || now.isEmpty())
            return false;
        const auto *a = reinterpret_cast<const quint32 *>(now.constData());
        const auto *b = reinterpret_cast<const quint32 *>(m_settled.constData());
        const qsizetype count = now.size() / 4;
        qsizetype same = 0;
        for (qsizetype i = 0; i < count; ++i)
            same += a[i] == b[i];
        return same * 10 >= count * 9;
    }

private:
    xcb_window_t named(xcb_window_t window, const QByteArray &name, int depth) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> title(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                   nullptr),
            &free);
        if (title && QByteArray(static_cast<const char *>(xcb_get_property_value(title.get())),
                                xcb_get_property_value_length(title.get())) == name)
            return window;
        if (depth == 0)
            return 0;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &free);
        if (!tree)
            return 0;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            if (const xcb_window_t found = named(children[i], name, depth - 1))
                return found;
        }
        return 0;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    QByteArray m_settled;
};

// The running program's Wayland request log: the panel's surface is the one whose toplevel is titled
// "Fast Search"; a frame is a commit after a buffer was attached.
class WaylandPanelLog
{
public:
    explicit WaylandPanelLog(QString path)
        : m_path(std::move(path))
    {}

    // Reads what was logged so far; frames logged before now are not looked for.
    void catchUp()
    {
        read();
        m_frame.reset();
        m_shown.reset();
        m_shownCallback = 0;
    }

    // The log stamp (wall-clock µs, 32 bits) of the panel's first frame since catchUp(), once logged.
    std::optional<quint32> frame()
    {
        read();
        return m_frame;
    }

    // The stamp of the compositor's word that it has drawn that frame, as the program took it in.
    std::optional<quint32> shown()
    {
        read();
        return m_shown;
    }

private:
    void read()
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_offset))
            return;
        const QByteArray added = file.readAll();
        const qsizetype end = added.lastIndexOf('\n');
        if (end < 0)
            return;
        m_offset += end + 1;
        for (const QByteArray &line : added.left(end).split('\n'))
            take(QString::fromUtf8(line));
    }

    void take(const QString &line)
    {
        static const QRegularExpression message(
            QStringLiteral(R"(^\[\s*(\d+)\.(\d+)\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((.*)\)$)"));
        static const QRegularExpression id(QStringLiteral(R"(@(\d+))"));
        const QRegularExpressionMatch match = message.match(line);
        if (!match.hasMatch())
            return;
        const quint32 stamp = quint32(match.captured(1).toULongLong() * 1000u + match.captured(2).toUInt());
        const bool sent = match.hasCaptured(3);
        const QString interface = match.captured(4);
        const quint32 object = match.captured(5).toUInt();
        const QString name = match.captured(6);
        const QString arguments = match.captured(7);
        QList<quint32> ids;
        for (auto found = id.globalMatch(arguments); found.hasNext();)
            ids.append(found.next().captured(1).toUInt());
        if (!sent) {
            // The compositor has drawn the frame the callback was asked with.
            if (interface == QLatin1String("wl_callback") && name == QLatin1String("done") &&
                object == m_shownCallback && m_frame && !m_shown)
                m_shown = stamp;
        } else if (name == QLatin1String("get_xdg_surface") && ids.size() == 2) {
            m_surfaceOfXdg.insert(ids[0], ids[1]);
        } else if (name == QLatin1String("get_toplevel") && ids.size() == 1) {
            m_xdgOfToplevel.insert(ids[0], object);
        } else if (interface == QLatin1String("xdg_toplevel") && name == QLatin1String("set_title") &&
                   arguments == QLatin1String("\"Fast Search\"")) {
            m_panel = m_surfaceOfXdg.value(m_xdgOfToplevel.value(object));
        } else if (interface == QLatin1String("wl_surface") && object == m_panel && m_panel != 0) {
            if (name == QLatin1String("frame") && ids.size() == 1) {
                m_callback = ids[0];
            } else if (name == QLatin1String("attach")) {
                m_attached = !ids.isEmpty();
            } else if (name == QLatin1String("commit") && std::exchange(m_attached, false) && !m_frame) {
                m_frame = stamp;
                m_shownCallback = std::exchange(m_callback, 0);
            } else if (name == QLatin1String("destroy")) {
                m_panel = 0;
            }
        }
    }

    QString m_path;
    qint64 m_offset = 0;
    QHash<quint32, quint32> m_surfaceOfXdg;
    QHash<quint32, quint32> m_xdgOfToplevel;
    quint32 m_panel = 0;
    bool m_attached = false;
    quint32 m_callback = 0;      // asked for the next commit
    quint32 m_shownCallback = 0; // asked with the first frame
    std::optional<quint32> m_frame;
    std::optional<quint32> m_shown;
};

void launches(benchmark::internal::Benchmark *benchmark)
{
    benchmark->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(launchCount())
        ->ComputeStatistics(
            "min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics(
            "max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly();
}

// Hides the panel (another toggle) and lets the program come to rest before the next show.
bool hide(const std::function<bool()> &hidden)
{
    if (!quickAsk())
        return false;
    const Clock::time_point begin = Clock::now();
    while (!hidden()) {
        if (millisecondsSince(begin) > 5000)
            return false;
        QThread::msleep(10);
    }
    QThread::msleep(500);
    return true;
}

// On X11: the first and the second show are not timed; the second gives the settled panel.
void toPanelOnX11(benchmark::State &state)
{
    static X11Panel panel;
    if (!panel.hasSettled()) {
        for (int show = 0; show < 2; ++show) {
            if (!quickAsk() || !panel.find(10000)) {
                state.SkipWithError("the panel did not show");
                return;
            }
            QThread::msleep(1500);
            panel.keepSettled();
            if (!hide([] { return !panel.viewable(); })) {
                state.SkipWithError("the panel did not hide");
                return;
            }
        }
    }
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const pid_t later = start(ORBEL_PROGRAM, "--quick-ask");
        std::optional<double> shownAfter;
        while (later > 0 && !shownAfter && millisecondsSince(begin) < 10000) {
            if (panel.showsPanel())
                shownAfter = millisecondsSince(begin);
            else
                QThread::usleep(1000);
        }
        if (!endedWell(later) || !shownAfter) {
            state.SkipWithError("the panel did not show");
            return;
        }
        state.SetIterationTime(*shownAfter / 1000.0);
        QThread::msleep(500);
        if (!hide([] { return !panel.viewable(); })) {
            state.SkipWithError("the panel did not hide");
            return;
        }
    }
}

// On Wayland: the first show is not timed (it makes the panel); the program is given half a second after
// each hide.
void toPanelOnWayland(benchmark::State &state)
{
    static WaylandPanelLog log(program().waylandLog);
    static bool warm = false;
    if (!warm) {
        log.catchUp();
        if (!quickAsk()) {
            state.SkipWithError("the later launch failed");
            return;
        }
        QThread::msleep(1500);
        if (!log.frame() || !hide([] { return true; })) {
            state.SkipWithError("the panel did not show");
            return;
        }
        warm = true;
    }
    for (auto _ : state) {
        log.catchUp();
        const quint32 startedAt = wallMicroseconds32();
        const Clock::time_point begin = Clock::now();
        const pid_t later = start(ORBEL_PROGRAM, "--quick-ask");
        std::optional<quint32> frameAt;
        while (later > 0 && !frameAt && millisecondsSince(begin) < 10000) {
            frameAt = log.frame();
            if (!frameAt)
                QThread::usleep(2000);
        }
        if (!endedWell(later) || !frameAt) {
            state.SkipWithError("the panel did not show");
            return;
        }
        state.SetIterationTime(double(quint32(*frameAt - startedAt)) / 1e6);
        QThread::msleep(500);
        if (const std::optional<quint32> shownAt = log.shown())
            state.counters["drawn_ms"] = double(quint32(*shownAt - startedAt)) / 1e3;
        if (!hide([] { return true; })) {
            state.SkipWithError("the later launch failed");
            return;
        }
    }
}

void BM_QuickAskToPanelFrame(benchmark::State &state)
{
    if (!program().ready) {
        state.SkipWithError("the program did not start");
        return;
    }
    if (onWayland())
        toPanelOnWayland(state);
    else
        toPanelOnX11(state);
}

void BM_QuickAskHandOver(benchmark::State &state)
{
    if (!program().ready) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        if (!quickAsk()) {
            state.SkipWithError("the later launch failed");
            return;
        }
        state.SetIterationTime(millisecondsSince(begin) / 1000.0);
    }
}

void timeToExit(benchmark::State &state, const char *path)
{
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        if (!runToEnd(path)) {
            state.SkipWithError("the floor program failed");
            return;
        }
        state.SetIterationTime(millisecondsSince(begin) / 1000.0);
    }
}

void BM_FloorTrue(benchmark::State &state)
{
    timeToExit(state, "/bin/true");
}
void BM_FloorQtCore(benchmark::State &state)
{
    timeToExit(state, ORBEL_CORE_FLOOR_PROGRAM);
}

BENCHMARK(BM_FloorTrue)->Apply(launches);
BENCHMARK(BM_FloorQtCore)->Apply(launches);
BENCHMARK(BM_QuickAskToPanelFrame)->Apply(launches);
BENCHMARK(BM_QuickAskHandOver)->Apply(launches);
} // namespace
