/*
 * Passes an empty size and a corner radius of 10.
 */
#include "Views/Guides/ImagePanel.h"

ImagePanel::ImagePanel(const QString &imageName, QWidget *parent)
    : RoundedImageView(imageName, QSize(), 10, parent)
{}
