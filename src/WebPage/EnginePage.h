#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

// What a page in the web engine tells its owner (`WebModel`). Every handler is called on the main thread.
struct EnginePageHandlers
{
    enum class Load { Started, Succeeded, Failed, Stopped };

    std::function<void(Load, const QString &error)> loadChanged;
    std::function<void(int percent)> loadProgress;
    // A message the page posted on "toNative" (sign-in and outside pages through their shim; main frame only).
    std::function<void(const QJsonValue &body)> messagePosted;
    // Whether a frame of the page may go to `url`.
    std::function<bool(const QUrl &url, bool isMainFrame)> acceptNavigation;
    // The first address the page meant for a new window, which is never made.
    std::function<void(const QUrl &url)> newWindowRequested;
};

// One page in the web engine and the web view that shows it, made by the web engine plugin
// (`WebEngineHost::createPage`). Header-only: the views never see the engine's own types.
class EnginePage
{
public:
    enum class Kind {
        // Our own pages: served by the program on our scheme, "toNative" on their web channel, the
        // desktop user agent, clipboard access for their copy buttons.
        Program,
        // An ordinary web page with the phone user agent (the service's sign-in page).
        SignIn,
        // An outside page with the desktop agent in a profile of its own, never on our scheme (the
        // web-session route's chat page); its owner adds the scripts it runs.
        WebSession,
    };

    enum class ScriptTime { DocumentCreation, DocumentReady };

    virtual ~EnginePage() = default;

    // The web view; it fills the host widget the page was made in.
    virtual QWidget *view() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    // The address of the load in progress or last started.
    virtual QUrl requestedUrl() const = 0;
    // Adds a script this page alone runs in its main world, in the main frame only, at `time` of every
    // document; before the first load.
    virtual void addUserScript(const QString &name, const QString &source, ScriptTime time) = 0;
    // Runs `script` in the page's main world; `done` (if any) gets its result. An exception in the script
    // gives no result and no error: a caller that must know catches it in the script.
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
    // Drops the page's document and gives its memory back; allowed only while the view is hidden. A
    // discarded page loads its address again (load handlers called) when it is made active.
    virtual void setDiscarded(bool discarded) = 0;
    virtual bool isDiscarded() const = 0;
};
