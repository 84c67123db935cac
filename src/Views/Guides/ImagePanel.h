#pragma once

#include "Widgets/Images/RoundedImageView.h"

// The still picture a guide page shows in place of an animation: a named image at its own size, with
// rounded corners.
class ImagePanel : public RoundedImageView
{
    Q_OBJECT
public:
    explicit ImagePanel(const QString &imageName, QWidget *parent = nullptr)
        : RoundedImageView(imageName, QSize(), 10, parent)
    {}
};
