/*
 * Shows a captcha image, a loading animation or an "Oops" placeholder in a fixed area. The two
 * setters store their value and call refresh(), which picks the visible child and asks for a
 * repaint. The background and the image are painted by the widget itself, with the children lying
 * above them.
 */
#include "Views/Login/CaptchaPictureView.h"

#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/VectorAnimationView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal pictureScale = 0.72;
constexpr qreal cornerRadius = 8;
} // namespace

CaptchaPictureView::CaptchaPictureView(QSize size, QWidget *parent)
    : QWidget(parent)
    , m_animation(new VectorAnimationView(QStringLiteral("pdfloading"), VectorAnimationView::LoopMode::loop,
                                          true, VectorAnimationView::ContentMode::aspectFit, this))
    , m_oops(new QWidget(this))
{
    setFixedSize(size);
    // The animation is larger than the area and cut to it.
    m_animation->setGeometry((size.width() - 128) / 2, (size.height() - 72) / 2, 128, 72);

    m_oops->setGeometry(rect());
    auto *image = new NamedImageLabel(QStringLiteral("image_code_error"), {}, m_oops);
    image->adjustSize();
    image->move((size.width() - image->width()) / 2, (size.height() - image->height()) / 2);
    auto *text = new QLabel(tr("Oops"), m_oops);
    text->setObjectName(QStringLiteral("captchaOops"));
    ThemedStyleSheet::apply(
        text, QStringLiteral("#captchaOops { color: @grey_txt; font-size: 10px; font-weight: 500; }"));
    text->adjustSize();
    // Beside the picture, moved 30 points left and 8 down from the centre.
    text->move((size.width() - text->width()) / 2 - 30, (size.height() - text->height()) / 2 + 8);
    refresh();
}

void CaptchaPictureView::setBytes(const QByteArray &bytes)
{
    // Bytes that cannot be decoded give a null image, just as empty ones do, so both lead to the
    // animation or the placeholder.
    m_picture = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    refresh();
}

void CaptchaPictureView::setLoading(bool loading)
{
    m_loading = loading;
    refresh();
}

bool CaptchaPictureView::showsOops() const
{
    // Asks for the hidden flag instead of isVisible(), which would be false as long as the window
    // itself is not shown.
    return !m_oops->isHidden();
}

bool CaptchaPictureView::showsLoading() const
{
    return !m_animation->isHidden();
}

void CaptchaPictureView::refresh()
{
    // A picture wins over both children, so an old one stays in view while a new fetch runs.
    // Without a picture exactly one child shows, depending on the loading flag.
    m_animation->setVisible(m_picture.isNull() && m_loading);
    m_oops->setVisible(m_picture.isNull() && !m_loading);
    update();
}

void CaptchaPictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The clip rounds the corners of the image as well as those of the background.
    painter.setClipPath(shape);
    if (m_picture.isNull()) {
        painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-btn4")));
        return;
    }
    painter.fillPath(shape, AppPalette::color(QStringLiteral("mac-main")));
    // An image of 200 by 80 in an area of 100 by 50 is first fitted to 100 by 40, then shrunk to
    // 72 by 28.8 and centred.
    QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio) * pictureScale;
    QRectF target(QPointF(0, 0), fitted);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, m_picture);
}
