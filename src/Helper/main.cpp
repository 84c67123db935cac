#include "Helper/LoginHelper.h"
#include "Platform/Xdg/XdgPaths.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Orbel's single-instance socket, in this user's private runtime folder.
    const LoginHelper helper(QCoreApplication::applicationDirPath(),
                             XdgPaths::runtimeDir() + QStringLiteral("/Orbel/orbel.socket"));
    const LoginHelper::Outcome outcome = helper.launchMainAppIfNeeded();
    std::fprintf(stderr, "KestruneMacOSHelper: %s\n", qPrintable(helper.describe(outcome)));
    const bool failed = outcome == LoginHelper::Outcome::notFound || outcome == LoginHelper::Outcome::startFailed;
    // Ends on the next turn of the loop, as a program that started something and has nothing more to do.
    QTimer::singleShot(0, &app, [failed] { QCoreApplication::exit(failed ? 1 : 0); });
    return app.exec();
}
