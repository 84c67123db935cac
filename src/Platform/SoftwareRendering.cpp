/*
 * Disables the xcb plugin's GL integration unless the environment sets one; it must run before
 * QGuiApplication exists.
 */
#include "Platform/SoftwareRendering.h"

#include <QByteArray>

namespace SoftwareRendering {

void select()
{
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
}

} // namespace SoftwareRendering
