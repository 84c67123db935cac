#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The named colours of the interface with their light and dark values, and the style sheet that brings
// them to widgets: a widget names its background or text colour through a property, and the sheet of
// the current appearance supplies the value. Unknown names read as transparent.
namespace ColorTable {
QColor color(const QString &name, bool dark);
// The value in the appearance last applied (AppPalette::apply).
QColor color(const QString &name);
bool isDark();
void setDark(bool dark);

// Rules for every name: `*[backgroundColorName="<name>"]` and `*[textColorName="<name>"]`.
QString styleSheet(bool dark);

// Name the widget's background or text colour and restyle it. A plain QWidget also needs
// Qt::WA_StyledBackground to draw a background.
void setBackground(QWidget *widget, const QString &name);
void setForeground(QWidget *widget, const QString &name);
} // namespace ColorTable
