/*
 * Passes the desktop's light or dark preference to AppContext and turns the appearance the context
 * announces back into a palette. The constructor wires that loop; apply does the work on each
 * change.
 */
#include "Shell/AppearanceFollower.h"

#include "App/AppContext.h"
#include "Models/Home/ListViewSelectDispatch.h"
#include "Platform/Xdg/DesktopColorScheme.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>

AppearanceFollower::AppearanceFollower(QApplication &app, AppContext &context, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_scheme(new DesktopColorScheme(this))
{
    context.setSystemAppearanceDark(m_scheme->isDark());
    connect(m_scheme, &DesktopColorScheme::darkChanged, &context, &AppContext::setSystemAppearanceDark);
    connect(&context, &AppContext::appearanceChanged, this, &AppearanceFollower::apply);
}

void AppearanceFollower::apply(int mode, bool dark)
{
    ListViewSelectDispatch::shared().setCurrentTheme(mode);
    // Following the desktop: Qt's own theme may not know the portal's preference, so a dark preference
    // gets the program's dark palette.
    const AppPalette::Look look = mode == 0 ? AppPalette::Look::Light
                                  : dark    ? AppPalette::Look::Dark
                                            : AppPalette::Look::System;
    AppPalette::apply(m_app, look);
    // isDark() reads the palette just applied. With mode 1 and dark false the System look is tried
    // first; if the desktop's palette is still dark, true differs from false and Light replaces
    // it.
    if (AppPalette::isDark() != dark)
        AppPalette::apply(m_app, dark ? AppPalette::Look::Dark : AppPalette::Look::Light);
}
