#pragma once

#include <QList>
#include <QObject>
#include <QRectF>

#include <functional>

class AppContext;
class ShellManagers;

// Start-up in its fixed order, URLs handed to the program, the reopen path and termination.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIscreenAlertMs = 500;

    AppDelegate(AppContext &context, ShellManagers &managers, QObject *parent = nullptr);

    // Screen frames in the design's coordinates (origin bottom-left, y up), for the URL route's rectangle.
    void setScreenFrames(std::function<QList<QRectF>()> frames) { m_screenFrames = std::move(frames); }

    // First phase: the context starts (its managers, the sign-in record), then the user-data manager
    // observes it; URLs are accepted from here on.
    void applicationWillFinishLaunching();
    // Second phase: appearance, countries, "APP_launch", the status item.
    void applicationDidFinishLaunching();
    // A URL from another program (argv of a second launch, or of this one).
    void handleURL(const QString &url);
    // A second launch without URL or a tray click. Always true.
    bool applicationShouldHandleReopen();
    // Writes the settings out.
    void applicationWillTerminate();

private:
    AppContext &m_context;
    ShellManagers &m_managers;
    std::function<QList<QRectF>()> m_screenFrames;
};
