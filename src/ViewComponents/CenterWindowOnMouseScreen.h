#pragma once

class QWidget;

// Moves `window`, keeping its size, to the centre of the screen under the mouse pointer; with no screen
// there, to the centre of the primary screen's available area.
void centerWindowOnMouseScreen(QWidget *window);
