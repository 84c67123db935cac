#pragma once

#include <QFont>

// The application's font at `pixels` pixels (the views give their sizes in pixels) and `weight`.
QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal);
