/*
 * Paints a named image as a shape filled with a named colour, looking both up at each paint so
 * that a change of look needs no more than a repaint.
 */
#include "Views/TextTools/TextBarIcon.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/OnLookChange.h"
#include "Widgets/Style/TemplateImage.h"

#include <QPainter>

TextBarIcon::TextBarIcon(const QString &imageName, const QString &colourName, QSize size, QWidget *parent)
    : QWidget(parent)
    , m_imageName(imageName)
    , m_colourName(colourName)
    , m_size(size)
{
    setFixedSize(size);
    // The pointer acts on what lies beneath the icon, so an icon placed on a button does not take
    // its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    OnLookChange::follow(this, [this] { update(); });
}

void TextBarIcon::paintEvent(QPaintEvent *)
{
    const qreal dpr = devicePixelRatioF();
    const QImage shape = NamedImage::pixmap(m_imageName, m_size, dpr).toImage();
    // Without an image there is nothing to tint, and the widget stays blank.
    if (shape.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), TemplateImage::tinted(shape, AppPalette::color(m_colourName), m_size, dpr));
}
