/*
 * Starts the main program from the helper's folder unless a connection to its socket shows that it
 * already runs. The probe comes first, then the check of the program file, then the detached
 * start; the outcome tells which step decided. The object keeps only the two paths, so a repeated
 * call probes afresh.
 */
#include "Helper/LoginHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

namespace {
// A running program answers at once; a stale socket file refuses at once too.
constexpr int connectTimeoutMs = 2000;
} // namespace

LoginHelper::LoginHelper(const QString &programFolder, const QString &socketPath)
    : m_programFolder(programFolder)
    , m_socketPath(socketPath)
{}

QString LoginHelper::programPath() const
{
    return QDir(m_programFolder).absoluteFilePath(QStringLiteral("Orbel"));
}

bool LoginHelper::isRunning() const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // Blocks the caller for at most the timeout; a missing socket, a refusal and a timeout all
    // count as not running.
    const bool connected = socket.waitForConnected(connectTimeoutMs);
    // Drops the connection at once, since being accepted was the whole question.
    socket.abort();
    return connected;
}

LoginHelper::Outcome LoginHelper::launchMainAppIfNeeded() const
{
    if (isRunning())
        return Outcome::alreadyRunning;
    const QFileInfo program(programPath());
    // Checked before the start so that a missing or non-executable file is reported as notFound,
    // apart from a start that fails.
    if (!program.isFile() || !program.isExecutable())
        return Outcome::notFound;
    // The absolute path beside the helper: no shell, no PATH lookup.
    return QProcess::startDetached(program.absoluteFilePath(), {}, m_programFolder) ? Outcome::started
                                                                                   : Outcome::startFailed;
}

// Builds the path again with programPath(), so the message names the same file that the launch
// looked for.
QString LoginHelper::describe(Outcome outcome) const
{
    switch (outcome) {
    case Outcome::alreadyRunning:
        return QStringLiteral("Orbel already runs; nothing started");
    case Outcome::notFound:
        return QStringLiteral("Orbel not found at %1; nothing started").arg(programPath());
    case Outcome::started:
        return QStringLiteral("started %1").arg(programPath());
    case Outcome::startFailed:
        return QStringLiteral("could not start %1").arg(programPath());
    }
    return {};
}
