#include "Widgets/Style/PlainBorderlessButtonStyle.h"

#include "Widgets/Style/AppPalette.h"

#include <QAbstractButton>
#include <QPushButton>

void PlainBorderlessButtonStyle::apply(QAbstractButton *button)
{
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setFlat(true);
    // "clear" is the same in both looks, so the sheet needs no refresh when the look changes.
    button->setStyleSheet(
        button->styleSheet() +
        AppPalette::resolve(QStringLiteral("\n* { border: none; background: @clear; padding: 0px; }")));
}
