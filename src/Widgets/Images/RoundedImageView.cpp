/*
 * Fetches a named pixmap anew on each paint, for the current size and device pixel ratio, and
 * draws it through a rounded clip path.
 */
#include "Widgets/Images/RoundedImageView.h"

#include "Widgets/Style/NamedImage.h"

#include <QPainter>
#include <QPainterPath>

RoundedImageView::RoundedImageView(const QString &imageName, QSize size, qreal cornerRadius, QWidget *parent)
    : QWidget(parent)
    , m_name(imageName)
    , m_radius(cornerRadius)
{
    // QSize::isEmpty() holds when either side is zero or less, so 0 x 40 also falls back to the
    // image's size.
    setFixedSize(size.isEmpty() ? NamedImage::size(imageName) : size);
}

void RoundedImageView::paintEvent(QPaintEvent *)
{
    const QPixmap image = NamedImage::pixmap(m_name, size(), devicePixelRatioF());
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.setClipPath(clip);
    painter.drawPixmap(rect(), image);
}
