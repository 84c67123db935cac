#pragma once

#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"

#include <QTemporaryDir>

// What the side bar's managers are made from, on settings of their own: an app-wide context that lets the
// side bar open (new-user guide finished, app state "unbing", side-bar switch on) and the app-wide status.
struct SideBarSurroundings
{
    QTemporaryDir dir;
    UserDefaultHelper defaults{dir.filePath(QStringLiteral("local.conf")), QString()};
    AppContext context{defaults};
    GlobalStatus status{defaults.localStorage()};

    SideBarSurroundings()
    {
        settings().setValue(SettingsKeys::guideViewKey, true);
        context.appstate.send(AppState::unbing);
    }

    SettingsStore &settings() { return defaults.localStorage(); }
};
