/*
 * Sets up the Qt application and its shell, then runs the event loop; if the shell reports a
 * handover, the process ends at once with 0.
 */
#include "App/Shell/DesktopShell.h"
#include "BuildInfo.h"
#include "Platform/SoftwareRendering.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    SoftwareRendering::select();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbel"));
    QApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QApplication::setApplicationVersion(QStringLiteral(ORBEL_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    DesktopShell shell(app);
    if (shell.handedOver())
        return 0;
    return app.exec();
}
