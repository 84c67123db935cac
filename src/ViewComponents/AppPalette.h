#pragma once

class QApplication;

// Applies the light or dark look to the whole application, or the desktop's own when following the system.
namespace AppPalette {
enum class Look { Light, Dark, System };

void apply(QApplication &app, Look look);
} // namespace AppPalette
