/*
 * Watches buttons, wheel, motion and keys across the whole X screen and passes them to
 * subscribers. The first non-empty wish opens a second X connection, and each change of wishes
 * then renews the event mask on the root window. The socket notifier wakes readEvents(), which
 * sorts the raw events and hands them to deliver() or deliverKey(). Motion takes a detour through
 * a single-shot timer, and a left or right button event flushes it first so that the order holds.
 */
#include "Platform/X11/XInputMouseMonitor.h"

#include "Platform/DesktopSession.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

Q_LOGGING_CATEGORY(lcMouseMonitor, "orbel.platform.mouse")

namespace {
XInputMouseMonitor *instance = nullptr;

// A window can vanish between two pointer queries; its BadWindow must not end the program.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}
} // namespace

XInputMouseMonitor &XInputMouseMonitor::shared()
{
    if (!instance) {
        instance = new XInputMouseMonitor;
        // The connection and its notifier go before the application does; the object itself stays for
        // late unsubscribers.
        qAddPostRoutine([] { instance->close(); });
    }
    return *instance;
}

XInputMouseMonitor::XInputMouseMonitor() = default;

XInputMouseMonitor::~XInputMouseMonitor()
{
    close();
}

void XInputMouseMonitor::wantedChanged(EventMask wanted)
{
    // Opening is tried once; after a failure later calls do nothing. An empty wish still reaches
    // select() on an open connection and turns the events off at the server.
    if (wanted && !m_triedOpen) {
        m_triedOpen = true;
        open();
    }
    if (m_display)
        select(wanted);
}

bool XInputMouseMonitor::open()
{
    if (!qGuiApp || !DesktopSession::current().isX11())
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return false;
    Display *display = XOpenDisplay(DisplayString(x11->display()));
    if (!display) {
        qCWarning(lcMouseMonitor) << "cannot open a second X connection; outside clicks are not seen";
        return false;
    }
    int event = 0, error = 0;
    int major = 2, minor = 2;
    // XIQueryVersion takes the version the client speaks and returns the one the server supports,
    // and it has to precede other XInput 2 requests. m_opcode is what readEvents() later
    // recognises this extension's events by.
    if (!XQueryExtension(display, "XInputExtension", &m_opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        qCWarning(lcMouseMonitor) << "the X server has no XInput 2; outside clicks are not seen";
        XCloseDisplay(display);
        return false;
    }
    // Set only after all checks have passed, so isAvailable() is true only for a connection that
    // can deliver raw events.
    m_display = display;
    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &XInputMouseMonitor::readEvents);

    const qreal rate =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->refreshRate() : 60;
    m_motionTimer = new QTimer(this);
    m_motionTimer->setSingleShot(true);
    // One frame in milliseconds: 60 Hz gives 16.67, rounded to 17, and 144 Hz gives 7. A rate of
    // zero or less counts as 60, and the interval is at least 1.
    m_motionTimer->setInterval(qMax(1, qRound(1000.0 / (rate > 0 ? rate : 60))));
    connect(m_motionTimer, &QTimer::timeout, this, [this] {
        flushMotion();
        readEvents(); // events that arrived during the pointer query wait in Xlib's queue
    });
    return true;
}

// May run twice, from the post routine and from the destructor, so each pointer is cleared. The
// notifier goes before the connection whose socket it watches. m_triedOpen stays set, so the
// connection is not opened again.
void XInputMouseMonitor::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    delete m_motionTimer;
    m_motionTimer = nullptr;
    if (m_display)
        XCloseDisplay(m_display);
    m_display = nullptr;
    m_motionPending = false;
}

void XInputMouseMonitor::select(EventMask wanted)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (wanted & (LeftMouseDown | RightMouseDown | ScrollWheel))
        XISetMask(bits, XI_RawButtonPress);
    if (wanted & (KeyDown | CopyKeyDown))
        XISetMask(bits, XI_RawKeyPress);
    if (wanted & (LeftMouseUp | RightMouseUp))
        XISetMask(bits, XI_RawButtonRelease);
    if (wanted & MouseMoved)
        XISetMask(bits, XI_RawMotion);
    XIEventMask mask;
    // Master devices only; asking for all devices would report one press for the physical device
    // and again for its master.
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    // The mask replaces the one set before, so bits left at zero switch those events off.
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XFlush(m_display);
    // Motion seen before the wish ended is dropped, not reported late.
    if (!(wanted & MouseMoved)) {
        m_motionPending = false;
        m_motionTimer->stop();
    }
}

void XInputMouseMonitor::readEvents()
{
    // Empties Xlib's queue completely: events already read from the socket would not wake the
    // notifier again.
    while (m_display && XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie &cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_display, &cookie))
            continue;
        const int type = cookie.evtype;
        const bool isButton = type == XI_RawButtonPress || type == XI_RawButtonRelease;
        const int detail = static_cast<XIRawEvent *>(cookie.data)->detail;
        const int button = isButton ? detail : 0;
        // The payload belongs to Xlib and is gone after this call, so type and detail are copied
        // out above and no subscriber runs while it is held.
        XFreeEventData(m_display, &cookie);

        if (type == XI_RawMotion) {
            m_motionPending = true;
            // A running timer is not restarted, so steady motion is still reported once per
            // interval instead of being put off until the pointer rests.
            if (!m_motionTimer->isActive())
                m_motionTimer->start();
        } else if (type == XI_RawKeyPress) {
            // Buttons 4 to 7 are wheel steps, one press each. Their releases, and buttons such as
            // the middle one, match no branch and are passed over.
            deliverKey(isCopyKey(detail) ? CopyKeyDown : KeyDown);
        } else if (type == XI_RawButtonPress && button >= 4 && button <= 7) {
            deliver(ScrollWheel);
        } else if (isButton && (button == Button1 || button == Button3)) {
            flushMotion(); // the pointer's way ends before the button
            if (type == XI_RawButtonPress)
                deliver(button == Button1 ? LeftMouseDown : RightMouseDown);
            else
                deliver(button == Button1 ? LeftMouseUp : RightMouseUp);
        }
    }
}

bool XInputMouseMonitor::isCopyKey(int keycode)
{
    // Key codes are compared through the current keyboard mapping. Raw events carry no modifiers,
    // so the state is asked for separately, and only for these two keys: Ctrl+C gives CopyKeyDown,
    // a plain C gives KeyDown.
    if (keycode != XKeysymToKeycode(m_display, XK_c) && keycode != XKeysymToKeycode(m_display, XK_v))
        return false;
    XkbStateRec state;
    return XkbGetState(m_display, XkbUseCoreKbd, &state) == Success && (state.mods & ControlMask);
}

void XInputMouseMonitor::deliverKey(EventType type)
{
    // Keys go to the focused window, wherever the pointer is: whose key it was is the subscriber's call.
    if (wanted() & (KeyDown | CopyKeyDown))
        dispatch(type, QCursor::pos());
}

void XInputMouseMonitor::flushMotion()
{
    if (!m_motionPending)
        return;
    // Cleared before delivery, so a button event and the timer cannot both report the same motion.
    m_motionPending = false;
    m_motionTimer->stop();
    deliver(MouseMoved);
}

void XInputMouseMonitor::deliver(EventType type)
{
    // The cheap test comes first; looking for an own window costs several round trips to the
    // server.
    if (!wanted().testFlag(type) || pointerOverOwnWindow())
        return;
    dispatch(type, QCursor::pos());
}

bool XInputMouseMonitor::pointerOverOwnWindow()
{
    QSet<Window> own;
    for (const QWindow *window : QGuiApplication::allWindows()) {
        // Windows without a handle are skipped, since winId() would create one.
        if (window->handle())
            own.insert(Window(window->winId()));
    }
    if (own.isEmpty())
        return false;

    // Walk down from the root through the windows under the pointer (frames of the window manager first).
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    bool found = false;
    Window window = DefaultRootWindow(m_display);
    // Each query names the child under the pointer, which is queried next: root, then frame, then
    // client. The walk ends at a match, at a window with no child there, at a failed query or
    // after 16 levels.
    for (int depth = 0; depth < 16 && window != None && !found; ++depth) {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(m_display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
            break;
        found = own.contains(child);
        window = child;
    }
    // The error handler is shared by the whole process, so it is put back. Each query waits for
    // its reply, so its errors have arrived by now.
    XSetErrorHandler(previous);
    return found;
}
