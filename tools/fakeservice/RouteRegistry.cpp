/*
 * Keeps the installer list in a function-local static, so it exists before the first registrar
 * appends to it.
 */
#include "RouteRegistry.h"

QList<RouteInstaller> &routeInstallers()
{
    static QList<RouteInstaller> installers;
    return installers;
}
