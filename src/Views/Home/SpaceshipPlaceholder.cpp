/*
 * Stacks the spaceship image above a caller-supplied text and keeps both in the middle, with equal
 * stretches above and below sharing the spare height.
 */
#include "Views/Home/SpaceshipPlaceholder.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

SpaceshipPlaceholder::SpaceshipPlaceholder(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("spaceshipPlaceholder"));
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("image"));
    image->setPixmap(NamedImage::pixmap(QStringLiteral("spaceship")));
    image->setAlignment(Qt::AlignCenter);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    label->setAlignment(Qt::AlignCenter);

    auto *stack = new QVBoxLayout(this);
    stack->addStretch();
    stack->addWidget(image, 0, Qt::AlignHCenter);
    stack->addWidget(label, 0, Qt::AlignHCenter);
    stack->addStretch();
    // The rule names the label by its object name, so the image label beside it keeps its own
    // look. Renaming "text" above would silently drop the colour and size.
    ThemedStyleSheet::apply(this,
                            QStringLiteral("QLabel#text { color: @mac-text-placeholder; font-size: 20px; "
                                           "font-weight: bold; background: transparent; }"));
}
