#pragma once

#include <QString>

#include <functional>

class AppContext;

// The permission window's two buttons. "Open System Perferences" closes the window first, then opens the
// configured help address (the setting "ScreenCaptureHelpURL", web pages only); without one it only
// closes. "Cancel" closes.
class ScreenPermissionsModel
{
public:
    ScreenPermissionsModel(AppContext &context, std::function<void()> close);

    void openSystemSettings();
    void cancel();

private:
    AppContext &m_context;
    std::function<void()> m_close;
};
