#pragma once

#include "Widgets/Style/AppPalette.h"

#include <QAbstractButton>
#include <QPushButton>

// The look of nearly every button of the program: only its label, no bezel, border or background, in any
// state. The button keeps its focus and keyboard use. On X11 a click on an inactive window reaches the button
// at once, so the first click runs its action.
namespace PlainBorderlessButtonStyle {
inline void apply(QAbstractButton *button)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setFlat(true);
    // "clear" is the same in both looks, so the sheet needs no refresh when the look changes. The button's
    // tip takes the button's sheet too: it keeps the tip's own colours, else it showed as an empty box
    // (clear, without a compositor black, under black text).
    button->setStyleSheet(button->styleSheet() +
                          AppPalette::resolve(QStringLiteral(
                              "\n* { border: none; background: @clear; padding: 0px; outline: none; }"
                              "\nQToolTip { background: palette(tool-tip-base); color: palette(tool-tip-text);"
                              " border: 1px solid palette(mid); padding: 2px; }")));
}
} // namespace PlainBorderlessButtonStyle
