/*
 * Draws an avatar taken from a resource, a remote address or a file, with a template image to fall
 * back on. setAvatar puts the template up at once and, for the loaded kinds, lets a callback
 * replace it later; a request counter ties each callback to the call that started it. Painting
 * uses either a direct stretch or a rounded mask.
 */
#include "Views/Common/AvatarView.h"

#include "Store/Entities/AvatarImageLoader.h"
#include "Widgets/Style/AppPalette.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>

AvatarView::AvatarView(QWidget *parent)
    : QWidget(parent)
{
    display(resourceImage(QStringLiteral("avatar_template")));
}

QPixmap AvatarView::resourceImage(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
    // "avatar_template" gives ":/images/avatar_template.png", while "a/b" and "a..b" give a null
    // pixmap: slashes and ".." would let a name point to another folder.
    if (!plain.match(name).hasMatch() || name.contains(QStringLiteral("..")))
        return QPixmap();
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

void AvatarView::setAvatar(const std::optional<AvatarObj> &avatar)
{
    // Raising the number outdates loads still running, so a slow earlier avatar cannot cover a
    // newer one, nor come back after a cleared one.
    const int request = ++m_request;
    const QPixmap placeholder = resourceImage(QStringLiteral("avatar_template"));
    display(placeholder);
    if (!avatar)
        return;
    if (avatar->kind() == AvatarObj::Kind::name) {
        const QPixmap image = resourceImage(avatar->payload());
        display(image.isNull() ? placeholder : image);
        return;
    }
    QPointer<AvatarView> self(this);
    auto loaded = [self, request](const QByteArray &bytes) {
        QPixmap image;
        if (self && self->m_request == request && !bytes.isEmpty() && image.loadFromData(bytes))
            self->display(image);
    };
    // An empty file path starts no load and keeps the template.
    if (avatar->kind() == AvatarObj::Kind::url)
        AvatarImageLoader::shared().loadRemote(avatar->address(), this, loaded);
    else if (!avatar->filePathInFolder().isEmpty())
        AvatarImageLoader::shared().loadFile(avatar->filePathInFolder(), this, loaded);
}

void AvatarView::display(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

void AvatarView::setBackgroundColorName(const QString &name)
{
    m_background = name;
    update();
}

void AvatarView::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void AvatarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius <= 0 && m_background.isEmpty()) {
        if (!m_pixmap.isNull())
            painter.drawPixmap(rect(), m_pixmap);
        return;
    }
    // Drawn at the device's resolution into a mask of the rounded shape, so the edge stays antialiased.
    const qreal ratio = devicePixelRatioF();
    // A 40-point widget at ratio 2 gets 80 by 80 pixels; the ratio set next lets the painter keep
    // working in points.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        shape.setPen(Qt::NoPen);
        shape.setBrush(Qt::black);
        shape.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
        // SourceIn swaps the black for the background colour, scaled by the mask's alpha, so the
        // corners stay clear.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        if (!m_background.isEmpty())
            shape.fillRect(rect(), AppPalette::color(m_background));
        // SourceAtop keeps the mask's alpha, so the avatar is cut to the same soft edge.
        shape.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        if (!m_pixmap.isNull())
            shape.drawPixmap(rect(), m_pixmap);
    }
    painter.drawImage(QPointF(0, 0), image);
}
