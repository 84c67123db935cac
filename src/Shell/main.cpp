#include "Shell/DesktopIdentity.h"
#include "Shell/DesktopShell.h"
#include "Shell/ProgramTranslation.h"
#include "BuildInfo.h"
#include "Platform/DesktopSession.h"
#include "Platform/PrivateFileMode.h"
#include "Platform/SingleInstance.h"
#include "Platform/X11/SoftwareRendering.h"
#include "Platform/Xdg/SessionBus.h"
#include "Platform/Xdg/XdgPaths.h"

#include <QApplication>

#include <cstdio>

namespace {
// A launch with an action (the desktop's binding of a hot key) hands it to a running program before anything
// else is made, so that the panel comes at once; with nothing running it starts as usual and does it itself.
std::optional<int> handOverActionFirst(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString action = DesktopShell::actionFromArguments(arguments);
    if (action.isEmpty())
        return std::nullopt;
    SingleInstance instance(XdgPaths::runtimeDir() + QStringLiteral("/Orbel"));
    const std::optional<SingleInstance::Handover> handover = instance.sendActionIfListening(action);
    if (!handover)
        return std::nullopt;
    if (*handover == SingleInstance::Handover::noAnswer) {
        std::fprintf(stderr, "Orbel is already running but does not answer; this launch ends\n");
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Before anything is written: the store, the logs and the settings hold the user's data.
    PrivateFileMode::apply();
    if (const std::optional<int> code = handOverActionFirst(argc, argv))
        return *code;
    SoftwareRendering::select();
    SessionBus::select();
    DesktopSession::choosePlatform();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbel"));
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationVersion(QStringLiteral(ORBEL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    DesktopIdentity::apply();
    const ProgramTranslation translation;

    DesktopShell shell(app);
    if (const std::optional<int> code = shell.exitCode())
        return *code;
    return app.exec();
}
