#include "Platform/X11/DesktopScreenSpaces.h"

#include "Platform/X11/X11Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

using namespace X11Connection;

namespace {
constexpr uint32_t allDesktops = 0xFFFFFFFF;

// One managed window as the window manager shows it.
struct ClientWindow
{
    bool shown = false;
    bool fullScreen = false;
    QPoint centre; // root coordinates, device pixels
};

ClientWindow readClient(xcb_connection_t *c, xcb_window_t window, std::optional<uint32_t> currentDesktop)
{
    // All requests first: one round trip.
    const auto attributesCookie = xcb_get_window_attributes(c, window);
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto positionCookie = xcb_translate_coordinates(c, window, rootWindow(), 0, 0);
    const auto statesCookie = requestList(window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    const auto typesCookie = requestList(window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    const auto desktopCookie = requestList(window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    const QList<uint32_t> states = replyList(statesCookie, XCB_ATOM_ATOM);
    const QList<uint32_t> types = replyList(typesCookie, XCB_ATOM_ATOM);
    const QList<uint32_t> desktop = replyList(desktopCookie, XCB_ATOM_CARDINAL);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    Reply<xcb_translate_coordinates_reply_t> position(
        xcb_translate_coordinates_reply(c, positionCookie, nullptr));

    ClientWindow client;
    if (!attributes || !geometry || !position || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return client;
    if (states.contains(atom("_NET_WM_STATE_HIDDEN")))
        return client;
    if (!desktop.isEmpty() && currentDesktop && desktop.first() != allDesktops &&
        desktop.first() != *currentDesktop)
        return client;
    // Panels and the desktop's own window stay beside or below a full-screen program.
    if (types.contains(atom("_NET_WM_WINDOW_TYPE_DOCK")) ||
        types.contains(atom("_NET_WM_WINDOW_TYPE_DESKTOP")))
        return client;
    client.shown = true;
    client.fullScreen = states.contains(atom("_NET_WM_STATE_FULLSCREEN"));
    client.centre = QPoint(position->dst_x + geometry->width / 2, position->dst_y + geometry->height / 2);
    return client;
}

// A screen's frame in the X server's device pixels: Qt scales a screen's size, never its origin.
QRect nativeFrame(const QScreen *screen)
{
    const QRect frame = screen->geometry();
    return QRect(frame.topLeft(), frame.size() * screen->devicePixelRatio());
}
} // namespace

DesktopScreenSpaces::DesktopScreenSpaces(QObject *parent)
    : ScreenSpaces(parent)
    , m_x11(connection() != nullptr)
{
    for (QScreen *screen : QGuiApplication::screens())
        number(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        number(screen);
        announceScreens();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen *screen) {
        screenGone(screen);
        announceScreens();
    });
    if (m_x11) {
        watchRoot();
        qGuiApp->installNativeEventFilter(this);
    }
}

DesktopScreenSpaces::~DesktopScreenSpaces()
{
    if (m_x11 && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void DesktopScreenSpaces::number(QScreen *screen)
{
    if (!m_numbers.contains(screen))
        m_numbers.insert(screen, m_next++);
}

void DesktopScreenSpaces::screenGone(QScreen *screen)
{
    m_numbers.remove(screen);
}

void DesktopScreenSpaces::announceScreens()
{
    // Qt may still list a screen while it announces its removal: let the list settle first.
    QMetaObject::invokeMethod(this, &ScreenSpaces::screensChanged, Qt::QueuedConnection);
}

void DesktopScreenSpaces::watchRoot()
{
    // Property changes of the root window carry the active window and the stacking order. Other event
    // kinds Qt already selects on the root stay selected.
    xcb_connection_t *c = connection();
    const xcb_window_t root = rootWindow();
    Reply<xcb_get_window_attributes_reply_t> current(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    const uint32_t mask = (current ? current->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

QList<ScreenSpaces::Screen> DesktopScreenSpaces::screens() const
{
    QList<Screen> list;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const auto found = m_numbers.constFind(screen);
        list.append(
            {found != m_numbers.cend() ? std::optional<quint32>(*found) : std::nullopt, screen->geometry()});
    }
    return list;
}

std::optional<quint32> DesktopScreenSpaces::screenOf(const QObject *window) const
{
    const QScreen *screen = nullptr;
    if (const auto *qwindow = qobject_cast<const QWindow *>(window))
        screen = qwindow->screen();
    else if (window && window->isWidgetType())
        screen = QGuiApplication::screenAt(window->property("frameGeometry").toRect().center());
    const auto found = m_numbers.constFind(screen);
    if (!screen || found == m_numbers.cend())
        return std::nullopt;
    return *found;
}

QPoint DesktopScreenSpaces::cursorPosition() const
{
    return QCursor::pos();
}

QSet<quint32> DesktopScreenSpaces::fullScreenNumbers() const
{
    QSet<quint32> full;
    xcb_connection_t *c = connection();
    if (!c)
        return full;
    struct Area
    {
        quint32 number;
        QRect frame;
        bool decided;
    };
    QList<Area> areas;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const auto found = m_numbers.constFind(screen);
        if (found != m_numbers.cend())
            areas.append({*found, nativeFrame(screen), false});
    }
    QSet<uint32_t> own;
    for (const QWindow *window : QGuiApplication::allWindows()) {
        if (window->handle())
            own.insert(uint32_t(window->winId()));
    }

    const xcb_window_t root = rootWindow();
    const QList<uint32_t> stacking = readList(root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const std::optional<uint32_t> desktop = readCardinal(root, atom("_NET_CURRENT_DESKTOP"));
    qsizetype undecided = areas.size();
    // Bottom to top in the list: the frontmost window comes last.
    for (auto it = stacking.crbegin(); it != stacking.crend() && undecided > 0; ++it) {
        if (own.contains(*it))
            continue;
        const ClientWindow client = readClient(c, *it, desktop);
        if (!client.shown)
            continue;
        for (Area &area : areas) {
            if (area.decided || !area.frame.contains(client.centre))
                continue;
            area.decided = true;
            --undecided;
            if (client.fullScreen)
                full.insert(area.number);
            break;
        }
    }
    return full;
}

bool DesktopScreenSpaces::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = static_cast<const xcb_property_notify_event_t *>(message);
    if (property->window != rootWindow())
        return false;
    if (property->atom == atom("_NET_ACTIVE_WINDOW") || property->atom == atom("_NET_CLIENT_LIST_STACKING"))
        Q_EMIT windowsChanged();
    else if (property->atom == atom("_NET_CURRENT_DESKTOP"))
        Q_EMIT desktopChanged();
    return false;
}
