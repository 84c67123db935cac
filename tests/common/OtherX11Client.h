#pragma once

#include <QProcess>
#include <QRect>

// Another X client for tests under Xvfb: a separate process that shows one plain window at a chosen place
// on the screen (outside the window manager's placement), so xdotool can click into a program that is
// not the one under test.
class OtherX11Client
{
public:
    OtherX11Client() = default;
    ~OtherX11Client();

    // Starts the process and waits until its window is on screen. Returns false (with a QWARN) on failure.
    // `extra`: a text makes the window a managed text editor with it, then "--secret" (OtherX11ClientMain).
    bool start(const QRect &geometry, const QStringList &extra = {});
    QRect geometry() const { return m_geometry; }
    // The X id of its window.
    quint64 windowId() const { return m_windowId; }

private:
    QProcess m_process;
    QRect m_geometry;
    quint64 m_windowId = 0;
};
