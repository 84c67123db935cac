#include "WebPage/WebEngineLoader.h"

#include "Platform/X11/SoftwareRendering.h"
#include "WebPage/PageAddress.h"
#include "WebPage/SchemeHandleModal.h"
#include "WebPage/WebEngineHost.h"
#include "WebPage/WebEngineSwitches.h"
#include "WebPage/WebModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>

// Qt's setter of the context every GL-backed window and web view shares; the engine calls it the same
// way when it is linked into a program.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

Q_LOGGING_CATEGORY(lcWebEngineLoader, "orbel.page.engine")

namespace {

struct Loaded
{
    bool tried = false;
    WebEngineHost *host = nullptr;
    QString error;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

QOpenGLContext *shareContext = nullptr;

void deleteShareContext()
{
    if (QOpenGLContext::globalShareContext() == shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete shareContext;
    shareContext = nullptr;
}

// Linked into a program, the engine makes this context while the application object is built, which
// maps the GL stack on every start. Made here, just before the first web view, it costs only the runs
// that show a page. With GL off (the program's own choice) it stays uncreated: nothing can share it, and
// the engine only asks that there be one before it warns that it was loaded late.
void makeShareContext()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ||
        QOpenGLContext::globalShareContext())
        return;
    shareContext = new QOpenGLContext;
    if (!SoftwareRendering::selected())
        shareContext->create();
    qt_gl_set_global_share_context(shareContext);
    qAddPostRoutine(deleteShareContext);
}

// The plugin the installed program carries (its private library folder, found from the program's own), else
// the one of the build tree (tests, benchmarks, the program run from the build folder).
QString pluginPath()
{
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/" ORBEL_WEBENGINE_PLUGIN_INSTALLED));
    return QFileInfo::exists(installed) ? installed : QStringLiteral(ORBEL_WEBENGINE_PLUGIN_PATH);
}

WebEngineHost *load(QString *error)
{
    WebEngineSwitches::apply();
    makeShareContext();
    // Never unloaded: the engine cannot start twice in one process.
    auto *loader = new QPluginLoader(pluginPath(), QCoreApplication::instance());
    auto *host = qobject_cast<WebEngineHost *>(loader->instance());
    if (!host) {
        *error = loader->errorString();
        return nullptr;
    }
    WebEngineSettings settings;
    settings.scheme = PageAddress::scheme;
    settings.schemeDefaultPort = PageAddress::unusedDefaultPort;
    settings.desktopUserAgent = WebModel::desktopUserAgent();
    settings.mobileUserAgent = WebModel::mobileUserAgent();
    settings.requestHandler = new SchemeHandleModal(QCoreApplication::instance());
    host->start(settings);
    return host;
}

} // namespace

namespace WebEngineLoader {

WebEngineHost *engine(QString *error)
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        state.host = load(&state.error);
        if (!state.host)
            qCCritical(lcWebEngineLoader).noquote() << "the web engine cannot be loaded:" << state.error;
    }
    if (error)
        *error = state.error;
    return state.host;
}

bool isLoaded()
{
    return loaded().host != nullptr;
}

} // namespace WebEngineLoader
