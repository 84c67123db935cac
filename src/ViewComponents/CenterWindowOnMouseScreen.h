#pragma once

class QWidget;
class ScreenSpaces;

// Centres a window, keeping its size, on the full frame of the first screen that holds the pointer; with no
// screen under the pointer, on the window's own screen.
void centerWindowOnMouseScreen(QWidget *window, const ScreenSpaces &spaces);
