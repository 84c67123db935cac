/*
 * Runs a window's two actions through one injected close callback, and reads the help address from
 * local settings only when the first action is used.
 */
#include "Models/Capture/ScreenPermissionsModel.h"

#include "App/AppContext.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"

// `close` must hold a callable: both actions call it unchecked, and an empty std::function throws.
ScreenPermissionsModel::ScreenPermissionsModel(AppContext &context, std::function<void()> close)
    : m_context(context)
    , m_close(std::move(close))
{}

void ScreenPermissionsModel::openSystemSettings()
{
    m_close();
    const QString address = m_context.defaults()
                                .localStorage()
                                .stringValue(SettingsKeys::screenCaptureHelpURL)
                                .value_or(QString());
    // A missing setting and an empty one end alike here.
    if (!address.isEmpty())
        m_context.openSystemSettings(address);
}

void ScreenPermissionsModel::cancel()
{
    m_close();
}
