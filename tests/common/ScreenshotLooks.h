#pragma once

#include "ViewComponents/AppPalette.h"

#include <QApplication>
#include <QString>

#include <functional>

// Screenshots for a reviewer: `shoot` runs once in the light and once in the dark look, with that look
// applied, and gets the look's name ("light", "dark") for its file name.
namespace ScreenshotLooks {
inline void forEachLook(const std::function<void(const QString &look)> &shoot)
{
    for (const auto &[look, name] :
         {std::pair{AppPalette::Look::Light, "light"}, std::pair{AppPalette::Look::Dark, "dark"}}) {
        AppPalette::apply(*qApp, look);
        shoot(QLatin1String(name));
    }
}
} // namespace ScreenshotLooks
