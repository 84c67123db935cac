/*
 * Starts from the application's default font, so its family carries over.
 */
#include "Widgets/Style/PixelFont.h"

QFont pixelFont(int pixels, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}
