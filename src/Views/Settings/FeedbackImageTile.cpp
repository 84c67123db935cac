/*
 * Draws a picture tile and lays a spinner and a retry button over its centre. setState is the
 * single place that decides which of the two shows and whether paintEvent adds the veil; a click
 * on retry is only passed on as a signal, and the owner reports the new state back.
 */
#include "Views/Settings/FeedbackImageTile.h"

#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {
constexpr qreal radius = 4;
constexpr qreal lineWidth = 2;
} // namespace

FeedbackImageTile::FeedbackImageTile(const QImage &image, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_spinner(new LoadingView(QStringLiteral("uploadimgeloading"),
                                NamedImage::size(QStringLiteral("uploadimgeloading"))))
    , m_retry(new QPushButton)
{
    setFixedSize(side, side);
    m_retry->setAccessibleName(tr("Upload again"));
    m_retry->setIcon(NamedImage::icon(QStringLiteral("uploadimagerefresh")));
    m_retry->setIconSize(NamedImage::size(QStringLiteral("uploadimagerefresh")));
    m_retry->setFixedSize(m_retry->iconSize());
    m_retry->setCursor(Qt::PointingHandCursor);
    PlainBorderlessButtonStyle::apply(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &FeedbackImageTile::retryClicked);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both widgets share one grid cell so that each is centred on the tile; setState shows at most
    // one of them.
    layout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_retry, 0, 0, Qt::AlignCenter);
    // Hides both children before the first show, as they would otherwise appear along with the
    // tile.
    setState(false, false);
}

// For example, (true, true) gives the veil and the spinner, (false, true) the veil and the retry
// button, and (false, false) the bare picture.
void FeedbackImageTile::setState(bool uploading, bool failed)
{
    m_spinner->setVisible(uploading);
    m_retry->setVisible(!uploading && failed);
    m_veiled = uploading || failed;
    update();
}

void FeedbackImageTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // A pen is centred on its path, so the frame is inset by half the line: on a 56 point tile it
    // runs from 1 to 55 and the 2 point border just reaches the edge.
    const QRectF frame = QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);
    painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-bg-1")));
    painter.save();
    // The clip rounds the corners of the picture and the veil. It must be restored before the
    // border is drawn, or the outer half of the line would be cut away.
    painter.setClipPath(shape);
    // Stretched over the whole tile, as the picture row shows every picture alike.
    painter.drawImage(frame, m_image);
    if (m_veiled)
        painter.fillRect(frame, AppPalette::color(QStringLiteral("mac-bg-w1")));
    painter.restore();
    painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-2")), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
