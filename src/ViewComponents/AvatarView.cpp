/*
 * Shows an avatar picture stretched over the widget, with a template picture until the real one is
 * there. Built-in pictures are shown at once; remote and file pictures arrive through a callback,
 * which is matched to the latest request.
 */
#include "ViewComponents/AvatarView.h"

#include "App/Coredata/Entities/AvatarImageLoader.h"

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
    // The name becomes part of a resource path, so it may hold no slash; the pattern lets single
    // dots through, hence the extra test for two in a row.
    if (!plain.match(name).hasMatch() || name.contains(QStringLiteral("..")))
        return QPixmap();
    return QPixmap(QStringLiteral(":/images/%1.png").arg(name));
}

void AvatarView::setAvatar(const std::optional<AvatarObj> &avatar)
{
    // Raised even when the avatar is cleared. If request 1 answers after request 2 has begun, the
    // numbers differ and the late picture is dropped.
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
        // self is tested first, as the view may be gone by now. Empty or undecodable bytes leave
        // the template showing.
        if (self && self->m_request == request && !bytes.isEmpty() && image.loadFromData(bytes))
            self->display(image);
    };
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

void AvatarView::paintEvent(QPaintEvent *)
{
    if (m_pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_pixmap);
}
