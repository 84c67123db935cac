#include "Platform/WindowState.h"

#include "Platform/PlatformBackends.h"

#include <QWindow>

WindowState &WindowState::system()
{
    return PlatformBackends::windowState();
}

void WindowState::activate(QWindow *window, quint32 userTime)
{
    Q_UNUSED(userTime)
    if (window)
        window->requestActivate();
}
