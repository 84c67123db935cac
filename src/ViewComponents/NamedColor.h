#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// The program's named colours ("mac-text-header", ...) with their light and dark values. Widgets never
// hold a colour: they name one in a dynamic property, and the application's style sheet for the current
// appearance (AppPalette) turns the name into the colour:
//   "textColor"        the text colour (style sheet `color`),
//   "placeholderColor" the placeholder colour of widgets with a `placeholderTextColor` property.
namespace NamedColor {
std::optional<QColor> color(const QString &name, bool dark);
// The style-sheet rules for every named colour in one appearance.
QString styleSheetRules(bool dark);
// Names a colour for one of the properties above (an empty name takes the palette's) and re-polishes.
void setRole(QWidget *widget, const char *role, const QString &name);
} // namespace NamedColor
