#include "Platform/X11/X11SelectionProbe.h"

#include "Platform/DesktopSession.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <poll.h>

Q_LOGGING_CATEGORY(lcSelectionProbe, "orbel.platform.selection")

namespace {
// A window can vanish between two queries; its BadWindow must not end the program.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Qt's display, noted on the main thread when the first probe is made, for connections of other threads.
QByteArray &knownDisplayName()
{
    static QByteArray name;
    return name;
}

QByteArray displayName()
{
    if (!knownDisplayName().isEmpty())
        return knownDisplayName();
    auto *x11 = qGuiApp && DesktopSession::current().isX11()
                    ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                    : nullptr;
    if (!x11 || !x11->display())
        return {};
    return QByteArray(DisplayString(x11->display()));
}

// A connection of the calling thread's own, closed when the thread ends.
Display *threadDisplay()
{
    struct Holder
    {
        Display *display = nullptr;
        bool tried = false;
        ~Holder()
        {
            if (display)
                XCloseDisplay(display);
        }
    };
    thread_local Holder holder;
    if (!holder.tried) {
        holder.tried = true;
        const QByteArray name = displayName();
        holder.display = name.isEmpty() ? nullptr : XOpenDisplay(name.constData());
    }
    return holder.display;
}

// The client window (the one with WM_STATE) at or below `window`, depth first.
Window clientWindow(Display *display, Window window, Atom wmState, int depth = 0)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &items,
                           &after, &data) == Success) {
        if (data)
            XFree(data);
        if (type != None)
            return window;
    }
    if (depth > 4)
        return None;
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned int i = count; i-- > 0 && found == None;)
        found = clientWindow(display, children[i], wmState, depth + 1);
    if (children)
        XFree(children);
    return found;
}

// Waits for the SelectionNotify of `property` on `window` until the deadline.
bool waitForSelection(Display *display, Window window, Atom property, const QDeadlineTimer &deadline,
                      bool *hasData)
{
    for (;;) {
        XEvent event;
        while (XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            *hasData = event.xselection.property == property;
            return true;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, int(left)) < 0)
            return false;
        XEventsQueued(display, QueuedAfterReading);
    }
}

// Converts PRIMARY to `target` and reads the answer; none on a timeout, a refusal, an incremental transfer
// (larger than `maxBytes` anyway) or more than `maxBytes`.
std::optional<QByteArray> convert(Display *display, Window window, Atom target,
                                  const QDeadlineTimer &deadline, int maxBytes, Atom *typeOut = nullptr)
{
    const Atom property = XInternAtom(display, "ORBEL_SELECTION", False);
    XConvertSelection(display, XA_PRIMARY, target, property, window, CurrentTime);
    XFlush(display);
    bool hasData = false;
    if (!waitForSelection(display, window, property, deadline, &hasData) || !hasData)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    const long words = (maxBytes + 3) / 4;
    if (XGetWindowProperty(display, window, property, 0, words, True, AnyPropertyType, &type, &format, &items,
                           &after, &data) != Success)
        return std::nullopt;
    std::optional<QByteArray> result;
    if (type != XInternAtom(display, "INCR", False) && after == 0 && data) {
        const int bytes = format == 32 ? int(items * sizeof(long)) : int(items * format / 8);
        result = QByteArray(reinterpret_cast<const char *>(data), bytes);
    }
    if (data)
        XFree(data);
    if (typeOut)
        *typeOut = type;
    return result;
}
} // namespace

X11SelectionProbe::X11SelectionProbe(QObject *parent)
    : QObject(parent)
{
    const QByteArray name = displayName();
    if (name.isEmpty())
        return;
    knownDisplayName() = name;
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return;
    int error = 0;
    if (!XFixesQueryExtension(display, &m_fixesEvent, &error)) {
        qCWarning(lcSelectionProbe) << "the X server has no XFixes; selections are not seen";
        XCloseDisplay(display);
        return;
    }
    m_display = display;
    XFixesSelectSelectionInput(display, DefaultRootWindow(display), XA_PRIMARY,
                               XFixesSetSelectionOwnerNotifyMask);
    XFlush(display);
    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11SelectionProbe::readEvents);
}

X11SelectionProbe::~X11SelectionProbe()
{
    delete m_notifier;
    if (m_display)
        XCloseDisplay(m_display);
}

void X11SelectionProbe::readEvents()
{
    bool claimed = false;
    while (m_display && XPending(m_display)) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == m_fixesEvent + XFixesSelectionNotify) {
            ++m_claims;
            claimed = true;
        }
    }
    if (claimed)
        Q_EMIT primaryClaimed();
}

quint64 X11SelectionProbe::primaryClaims()
{
    // No round trip: a claim still on its way is announced by primaryClaimed() when it comes.
    readEvents();
    return m_claims;
}

bool X11SelectionProbe::cursorIsText()
{
    Display *display = threadDisplay();
    if (!display)
        return false;
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image)
        return false;
    const QByteArray name = image->name ? QByteArray(image->name) : QByteArray();
    XFree(image);
    return name == "xterm" || name == "text" || name == "ibeam";
}

namespace {
// The client window under the pointer (frames come first: down to the first one a client owns); None when
// there is none.
Window clientUnderPointer(Display *display)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Window window = DefaultRootWindow(display), client = None;
    for (int depth = 0; depth < 16 && window != None && client == None; ++depth) {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        if (!XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) || child == None)
            break;
        client = clientWindow(display, child, wmState, 4);
        window = child;
    }
    return client;
}

// `window` is `ancestor` or inside it.
bool isWithin(Display *display, Window window, Window ancestor)
{
    for (int depth = 0; depth < 32 && window != None; ++depth) {
        if (window == ancestor)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (window == root)
            return false;
        window = parent;
    }
    return false;
}
} // namespace

QString X11SelectionProbe::windowClassUnderPointer()
{
    Display *display = threadDisplay();
    if (!display)
        return {};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Window client = clientUnderPointer(display);
    QString result;
    XClassHint hint{nullptr, nullptr};
    if (client != None && XGetClassHint(display, client, &hint)) {
        result = QString::fromLocal8Bit(hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XSetErrorHandler(previous);
    return result;
}

bool X11SelectionProbe::primaryOwnedUnderPointer()
{
    Display *display = threadDisplay();
    if (!display)
        return false;
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
    const Window client = owner == None ? None : clientUnderPointer(display);
    const bool within = client != None && isWithin(display, owner, client);
    XSetErrorHandler(previous);
    return within;
}

std::optional<QString> X11SelectionProbe::readPrimary(int timeoutMs, int maxBytes)
{
    const QByteArray name = displayName();
    if (name.isEmpty())
        return std::nullopt;
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return std::nullopt;
    const QDeadlineTimer deadline(timeoutMs);
    const Window window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent,
                                        InputOnly, CopyFromParent, 0, nullptr);
    std::optional<QString> text;
    Atom type = None;
    const std::optional<QByteArray> targets =
        convert(display, window, XInternAtom(display, "TARGETS", False), deadline, 64 * 1024, &type);
    if (targets && type == XA_ATOM) {
        const auto *atoms = reinterpret_cast<const Atom *>(targets->constData());
        const qsizetype count = targets->size() / qsizetype(sizeof(Atom));
        const Atom hint = XInternAtom(display, "x-kde-passwordManagerHint", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        bool secret = false, hasUtf8 = false, hasString = false;
        for (qsizetype i = 0; i < count; ++i) {
            if (atoms[i] == hint) {
                const std::optional<QByteArray> value = convert(display, window, hint, deadline, 64);
                secret = !value || value->trimmed() == "secret"; // unreadable counts as secret
            }
            hasUtf8 = hasUtf8 || atoms[i] == utf8;
            hasString = hasString || atoms[i] == XA_STRING;
        }
        if (!secret && (hasUtf8 || hasString)) {
            const std::optional<QByteArray> data =
                convert(display, window, hasUtf8 ? utf8 : XA_STRING, deadline, maxBytes);
            if (data)
                text = hasUtf8 ? QString::fromUtf8(*data) : QString::fromLatin1(*data);
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return text;
}

QImage X11SelectionProbe::capture(const QRect &rect)
{
    const QByteArray name = displayName();
    if (name.isEmpty() || rect.isEmpty())
        return {};
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return {};
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    QImage image;
    if (XGetWindowAttributes(display, root, &attributes)) {
        const QRect area = rect.intersected(QRect(0, 0, attributes.width, attributes.height));
        XImage *pixels = area.isEmpty() ? nullptr
                                        : XGetImage(display, root, area.x(), area.y(), unsigned(area.width()),
                                                    unsigned(area.height()), AllPlanes, ZPixmap);
        if (pixels && pixels->bits_per_pixel == 32) {
            image = QImage(reinterpret_cast<const uchar *>(pixels->data), pixels->width, pixels->height,
                           pixels->bytes_per_line, QImage::Format_RGB32)
                        .copy();
        }
        if (pixels)
            XDestroyImage(pixels);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return image;
}

bool X11SelectionProbe::modifierHeld()
{
    if (!m_display)
        return false;
    XkbStateRec state;
    return XkbGetState(m_display, XkbUseCoreKbd, &state) == Success &&
           (state.mods & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask));
}

void X11SelectionProbe::postCopy()
{
    if (!m_display)
        return;
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode c = XKeysymToKeycode(m_display, XK_c);
    XTestFakeKeyEvent(m_display, control, True, CurrentTime);
    XTestFakeKeyEvent(m_display, c, True, CurrentTime);
    XTestFakeKeyEvent(m_display, c, False, CurrentTime);
    XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    XFlush(m_display);
}
