#pragma once

class QApplication;

// Applies the light or dark look to the whole application, or the desktop's own when following the system.
namespace AppPalette {
enum class Look { Light, Dark, System };

void apply(QApplication &app, Look look);
// Whether the last look applied is the dark one (named colours take their dark values).
bool isDark();
} // namespace AppPalette
