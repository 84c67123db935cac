/*
 * Paints an attached image on a rounded ground and lays a spinner and a retry button over its
 * centre. setImage() stores the picture and schedules a repaint, and paintEvent() draws whatever
 * is stored then. The two overlays are child widgets whose visibility is not set here; their owner
 * reaches them through the accessors.
 */
#include "Views/Chat/Input/InputUploadThumbnail.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr qreal groundRadius = 4;
constexpr qreal imageRadius = 2;
constexpr int spinnerSide = 32;
constexpr int spinnerDelayMs = 200;
} // namespace

InputUploadThumbnail::InputUploadThumbnail(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new LoadingView(QStringLiteral("uploadimgeloading"), QSize(spinnerSide, spinnerSide)))
    , m_retry(new QPushButton)
{
    setFixedSize(side, side);
    m_spinner->setStartDelay(spinnerDelayMs);
    m_retry->setObjectName(QStringLiteral("retry"));
    m_retry->setAccessibleName(tr("Upload again"));
    m_retry->setIcon(NamedImage::icon(QStringLiteral("uploadimagerefresh")));
    m_retry->setIconSize(NamedImage::size(QStringLiteral("uploadimagerefresh")));
    m_retry->setFixedSize(m_retry->iconSize());
    m_retry->setCursor(Qt::PointingHandCursor);
    PlainBorderlessButtonStyle::apply(m_retry);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both overlays share the single grid cell, so each is centred on its own and showing one does
    // not shift the other.
    layout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_retry, 0, 0, Qt::AlignCenter);
}

void InputUploadThumbnail::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void InputUploadThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppPalette::color(QStringLiteral("mac-icon")));
    painter.drawRoundedRect(QRectF(rect()), groundRadius, groundRadius);
    if (m_image.isNull())
        return;
    // Scaled to fit, centred, with its own rounded corners.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // For example, a 200 by 100 image fits the 56-point box as 56 by 28 and, once centred, starts
    // at (0, 14).
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    QPainterPath clip;
    clip.addRoundedRect(target, imageRadius, imageRadius);
    // Set only after the ground is drawn; earlier, it would cut the ground to the image's shape as
    // well.
    painter.setClipPath(clip);
    painter.drawImage(target, m_image);
}
