#pragma once

#include <QList>

class FakeService;

// Each routes/*.cpp file installs its endpoints through a static RouteRegistrar.
using RouteInstaller = void (*)(FakeService &service);

QList<RouteInstaller> &routeInstallers();

struct RouteRegistrar
{
    explicit RouteRegistrar(RouteInstaller installer) { routeInstallers().append(installer); }
};
