/*
 * Wraps one image in a ContentButton through a layout without margins, which supplies the size
 * hints when the given size is empty and nothing is fixed.
 */
#include "Widgets/Buttons/CloseButton.h"

#include <QHBoxLayout>

CloseButton::CloseButton(const QString &objectName, QWidget *image, QSize size, QWidget *parent)
    : ContentButton(parent)
{
    setObjectName(objectName);
    setAccessibleName(tr("Close"));
    setToolTip(tr("Close"));
    if (!size.isEmpty())
        setFixedSize(size);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image, 0, Qt::AlignCenter);
}
