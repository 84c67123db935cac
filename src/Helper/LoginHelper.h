#pragma once

#include <QString>

// What the login helper does: start Orbel, found beside the helper, unless it already runs. "Runs" means
// Orbel's single-instance socket (at exactly that path) takes a connection; nothing is sent on it, since any
// message would be a URL or a reopen for the running program.
class LoginHelper
{
public:
    enum class Outcome { alreadyRunning, notFound, started, startFailed };

    LoginHelper(const QString &programFolder, const QString &socketPath);

    Outcome launchMainAppIfNeeded() const;
    // The outcome for the user's journal.
    QString describe(Outcome outcome) const;

    QString programPath() const;

private:
    bool isRunning() const;

    QString m_programFolder;
    QString m_socketPath;
};
