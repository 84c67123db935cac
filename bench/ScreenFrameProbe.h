#pragma once

#include "WaitFor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

// A window's frame as the X server shows it. Under Xvfb without a compositor the screen is the server's own
// frame buffer: what a window has drawn is on screen once the server holds it there, and reading the root
// window's pixels back (XGetImage, on a connection of the probe's own) sees exactly that. Qt's paint event
// comes before the drawing is sent; this comes after the server has done it.
//
// `learn` reads a row of pixels through the middle of a window's area while its frame is on screen; later,
// `showing` says whether the screen shows that frame there again (nine in ten of the row's pixels the same:
// a blinking text cursor may cross the row). Between runs `erase` covers the area for a moment with a
// window of a colour of its own: a window that does not redraw what it uncovers would otherwise leave the
// last frame's pixels there.
class ScreenFrameProbe
{
public:
    ScreenFrameProbe()
        : m_display(XOpenDisplay(nullptr))
    {}
    ~ScreenFrameProbe()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ScreenFrameProbe(const ScreenFrameProbe &) = delete;
    ScreenFrameProbe &operator=(const ScreenFrameProbe &) = delete;

    bool ready() const { return m_display != nullptr; }

    // `area` in the root window's pixels; false when the frame there cannot be told from the area covered.
    bool learn(const QRect &area)
    {
        m_area = area;
        m_frame = row();
        erase();
        return !m_frame.empty() && !showing();
    }

    void erase()
    {
        if (!m_display || m_area.isEmpty())
            return;
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        attributes.background_pixel = 0xff00ff;
        const Window cover =
            XCreateWindow(m_display, DefaultRootWindow(m_display), m_area.x(), m_area.y(),
                          unsigned(m_area.width()), unsigned(m_area.height()), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(m_display, cover);
        XSync(m_display, False);
        XDestroyWindow(m_display, cover);
        XSync(m_display, False);
    }

    bool showing() const
    {
        const std::vector<unsigned long> now = row();
        if (m_frame.empty() || now.size() != m_frame.size())
            return false;
        size_t same = 0;
        for (size_t i = 0; i < now.size(); ++i)
            same += now[i] == m_frame[i];
        return same * 10 >= now.size() * 9;
    }

    // Runs the event loop from now until the screen shows the learnt frame: seconds, or negative after
    // `limitMs`.
    double secondsUntilShown(int limitMs) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (showing())
                return double(timer.nsecsElapsed()) / 1e9;
        }
        return -1;
    }

private:
    std::vector<unsigned long> row() const
    {
        std::vector<unsigned long> pixels;
        if (!m_display || m_area.isEmpty())
            return pixels;
        const int y = m_area.center().y();
        XImage *image = XGetImage(m_display, DefaultRootWindow(m_display), m_area.x(), y,
                                  unsigned(m_area.width()), 1, AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        for (int x = 0; x < m_area.width(); ++x)
            pixels.push_back(XGetPixel(image, x, 0));
        XDestroyImage(image);
        return pixels;
    }

    Display *m_display;
    QRect m_area;
    std::vector<unsigned long> m_frame;
};

// The floor of a panel's first frame: a plain window of the same size and kind, with a plain background,
// from show() to its frame on the X server, hidden again between runs.
inline void plainWindowToServerFrame(benchmark::State &state, const QRect &geometry, Qt::WindowFlags flags)
{
    ScreenFrameProbe probe;
    if (!probe.ready()) {
        state.SkipWithError("needs X11");
        return;
    }
    QWidget window(nullptr, flags);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x3a, 0x7b, 0xd5));
    window.setPalette(palette);
    window.setGeometry(geometry);
    window.show();
    waitFor(500);
    if (!probe.learn(window.frameGeometry())) {
        state.SkipWithError("the plain window's frame cannot be told from what it covers");
        return;
    }
    for (auto _ : state) {
        window.hide();
        waitFor(200);
        probe.erase();
        window.show();
        const double seconds = probe.secondsUntilShown(1000);
        if (seconds < 0) {
            state.SkipWithError("the plain window's frame never reached the screen");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
