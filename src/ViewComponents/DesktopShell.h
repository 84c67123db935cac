#pragma once

#include <QObject>

#include <memory>

class QApplication;
class AnalyticsUploader;
class DesktopColorScheme;
class UnixSignalWatcher;
class XdgAutostartEntry;

// Joins the app shell to the Linux desktop: log files, settings, the desktop's colour scheme and the
// palette, open at login, opening web pages, usage-event upload, and a clean stop on SIGTERM.
class DesktopShell : public QObject
{
    Q_OBJECT
public:
    explicit DesktopShell(QApplication &app);
    ~DesktopShell() override;

private:
    void installLog();
    void connectAppearance();
    void stop();

    QApplication &m_app;
    std::unique_ptr<XdgAutostartEntry> m_autostart;
    DesktopColorScheme *m_colorScheme = nullptr;
    AnalyticsUploader *m_uploader = nullptr;
    UnixSignalWatcher *m_signals = nullptr;
};
