#pragma once

#include <QString>

class QApplication;

// Applies the light or dark look to the whole application, or the desktop's own when following the system:
// the palette and the application's style sheet.
namespace AppPalette {
enum class Look { Light, Dark, System };

void apply(QApplication &app, Look look);
// The application's style sheet in the light or dark appearance: the named colours' rules, and text views
// that draw no background of their own.
QString styleSheet(bool dark);
} // namespace AppPalette
