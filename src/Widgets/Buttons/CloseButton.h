#pragma once

#include "Widgets/Buttons/ContentButton.h"

#include <QSize>

// The image-only close button of sheets, cards and chips: `image` centred on a button of `size` (an empty
// size: the image's own), named "Close" for assistive tools and in its tool tip. Tab reaches it and the focus
// ring shows around it, as around any ContentButton; the owner connects its click.
class CloseButton : public ContentButton
{
    Q_OBJECT
public:
    CloseButton(const QString &objectName, QWidget *image, QSize size, QWidget *parent = nullptr);
};
