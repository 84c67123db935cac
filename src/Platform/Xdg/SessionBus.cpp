#include "Platform/Xdg/SessionBus.h"

#include <QByteArray>

#include <sys/stat.h>
#include <unistd.h>

namespace SessionBus {

namespace {
const char *const addressVariable = "DBUS_SESSION_BUS_ADDRESS";
// A path that is never a socket: connecting fails at once, and no bus is launched for it.
const QByteArray noBus = QByteArrayLiteral("unix:path=/dev/null");
bool g_available = true;
} // namespace

void select()
{
    const QByteArray address = qgetenv(addressVariable);
    if (!address.isEmpty() && address != noBus) {
        g_available = true;
        return;
    }
    // Where a desktop's per-user bus listens (what D-Bus itself would look for next).
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray socket = runtime + QByteArrayLiteral("/bus");
    struct stat info
    {
    };
    if (!runtime.isEmpty() && ::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        info.st_uid == ::getuid()) {
        qputenv(addressVariable, QByteArrayLiteral("unix:path=") + socket);
        g_available = true;
        return;
    }
    qputenv(addressVariable, noBus);
    g_available = false;
}

bool available()
{
    return g_available;
}

} // namespace SessionBus
