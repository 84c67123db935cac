#pragma once

#include <QPalette>
#include <QString>

class QWidget;

// A named colour of AppPalette's table on a palette role, for what a style sheet cannot colour (the
// placeholder text) and for text widgets whose font the owner sets (a style sheet's polish can put back a
// widget's earlier font). The role follows the look from then on.
namespace NamedColor {
// Gives the widget's palette role the named colour of the current appearance, again whenever the
// application's palette changes; an empty name hands the role back to the inherited palette.
void setRole(QWidget *widget, QPalette::ColorRole role, const QString &name);
} // namespace NamedColor
