// The command-line action's own share of "Orbel --quick-ask" (the desktop's binding of the hot key): from
// exec of the later launch to its end, once it has handed the action to the running program over the
// single-instance socket (the panel then toggles in the running program). The goal for exec to the panel's
// first frame is 100 ms; this is the part the later launch adds. The running program is started once, in
// this benchmark's home, against the fake service. Run with a display: tests/isolate --x11
// build/bench/bench_handover, or under weston with WAYLAND_DISPLAY set (tests/Shell/Wayland has the recipe).
#include "FakeServiceProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {
// Starts the program and waits until it has signed in (its panels open only then).
struct RunningProgram
{
    FakeServiceProcess service;
    QProcess orbel;
    bool ready = false;

    RunningProgram()
    {
        if (!service.start())
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORBEL_SERVICE_URL"), service.baseUrl().toString());
        orbel.setProcessEnvironment(environment);
        orbel.setStandardOutputFile(QProcess::nullDevice());
        orbel.setStandardErrorFile(QProcess::nullDevice());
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
    }
    ~RunningProgram()
    {
        ::kill(pid_t(orbel.processId()), SIGTERM);
        orbel.waitForFinished(10000);
    }
};

void BM_QuickAskHandOver(benchmark::State &state)
{
    static RunningProgram program;
    if (!program.ready) {
        state.SkipWithError("the program did not start");
        return;
    }
    const QByteArray path = ORBEL_PROGRAM;
    char *argv[] = {const_cast<char *>(path.constData()), const_cast<char *>("--quick-ask"), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the later launch failed");
            return;
        }
    }
}
BENCHMARK(BM_QuickAskHandOver)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
} // namespace
