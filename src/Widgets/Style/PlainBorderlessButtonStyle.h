#pragma once

class QAbstractButton;

// The look of nearly every button of the program: only its label, no bezel, border or background, in any
// state. The button keeps its focus and keyboard use. On X11 a click on an inactive window reaches the button
// at once, so the first click runs its action.
namespace PlainBorderlessButtonStyle {
void apply(QAbstractButton *button);
}
