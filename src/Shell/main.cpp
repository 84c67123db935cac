#include "Shell/DesktopIdentity.h"
#include "Shell/DesktopShell.h"
#include "Shell/ProgramTranslation.h"
#include "BuildInfo.h"
#include "Platform/DesktopSession.h"
#include "Platform/PrivateFileMode.h"
#include "Platform/SoftwareRendering.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything is written: the store, the logs and the settings hold the user's data.
    PrivateFileMode::apply();
    SoftwareRendering::select();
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
