#pragma once

#include <QColor>
#include <QString>

class QApplication;

// Applies the light or dark look to the whole application, or the desktop's own when following the system,
// and holds the named colours of the interface with a light and a dark value each.
namespace AppPalette {
enum class Look { Light, Dark, System };

void apply(QApplication &app, Look look);

// Whether the interface shows dark now: the applied look, or for the system look the desktop's palette.
bool isDark();
// A named colour ("mac-text-header", "mac_alert_bg_color", ...) for the current look, or for the given one.
// Unknown names give an invalid colour and are logged once.
QColor color(const QString &name);
QColor color(const QString &name, bool dark);
// A style sheet with each "@name" of the table replaced by that colour for the current look.
QString resolve(const QString &styleSheet);
// The same for the given look (a view that always shows one look).
QString resolve(const QString &styleSheet, bool dark);
} // namespace AppPalette
