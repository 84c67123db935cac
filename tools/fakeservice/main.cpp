/*
 * Starts the fake as a console program: it reads the port, installs the registered routes, listens
 * and runs the event loop.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local fake of the Orbel web service"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.process(app);

    FakeService service;
    // Done before listening, so the first request already finds its route.
    for (RouteInstaller install : routeInstallers())
        install(service);
    if (!service.listen(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "fakeservice: cannot listen\n");
        return 1;
    }
    std::printf("listening http://127.0.0.1:%u\n", service.port());
    // Piped output is buffered; without the flush a parent process would wait for the port while
    // exec() runs.
    std::fflush(stdout);
    return app.exec();
}
