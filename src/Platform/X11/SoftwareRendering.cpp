#include "Platform/X11/SoftwareRendering.h"

#include <QByteArray>

namespace SoftwareRendering {

namespace {
const char *const glIntegration = "QT_XCB_GL_INTEGRATION";
}

void select()
{
    if (qEnvironmentVariableIsEmpty(glIntegration))
        qputenv(glIntegration, QByteArrayLiteral("none"));
}

bool selected()
{
    return qgetenv(glIntegration) == "none";
}

} // namespace SoftwareRendering
