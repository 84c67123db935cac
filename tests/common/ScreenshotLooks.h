#pragma once

#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTest>
#include <QTranslator>

#include <functional>

// Screenshots for a reviewer: `shoot` runs once in the light and once in the dark look, with that look
// applied, and gets the folder named by ORBEL_SCREENSHOT_DIR and the look's name ("light", "dark") for its
// file names. Without the folder the calling test is skipped.
namespace ScreenshotLooks {
inline void inEachLook(const std::function<void(const QDir &dir, const QString &look)> &shoot)
{
    const QString dir = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("ORBEL_SCREENSHOT_DIR not set");
    for (const auto &[look, name] :
         {std::pair{AppPalette::Look::Light, "light"}, std::pair{AppPalette::Look::Dark, "dark"}}) {
        AppPalette::apply(*qApp, look);
        shoot(QDir(dir), QLatin1String(name));
    }
}

// A screenshot run shows the texts as users read them: the embedded English translation is installed as the
// application starts, before any view is made.
inline void installTranslation()
{
    if (qEnvironmentVariableIsEmpty("ORBEL_SCREENSHOT_DIR"))
        return;
    static QTranslator translator;
    if (translator.load(QStringLiteral(":/i18n/orbel_en.qm")))
        QCoreApplication::installTranslator(&translator);
}
} // namespace ScreenshotLooks

namespace {
void installScreenshotTranslation()
{
    ScreenshotLooks::installTranslation();
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installScreenshotTranslation)
