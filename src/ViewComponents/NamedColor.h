#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

class QWidget;

// The program's named colours ("mac-text-header", ...) with their light and dark values. Widgets never hold
// a colour: they name one for a palette role, and the role follows the appearance (AppPalette) from then on.
namespace NamedColor {
std::optional<QColor> color(const QString &name, bool dark);
// Gives the widget's palette role the named colour of the current appearance, again whenever the
// application's palette changes; an empty name hands the role back to the inherited palette.
void setRole(QWidget *widget, QPalette::ColorRole role, const QString &name);
} // namespace NamedColor
