/*
 * Paints a round avatar as a button and marks it when chosen. The image is loaded once in the
 * constructor and reused for each paint. The layers go from back to front: disc, avatar
 * background, image, ring. A missing image leaves the two plain circles.
 */
#include "Views/Bots/SystemAvatarCell.h"

#include "Views/Common/AvatarView.h"
#include "Widgets/Style/AppPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int discSide = 72;
}

SystemAvatarCell::SystemAvatarCell(const QString &name, int side, QWidget *parent)
    : QAbstractButton(parent)
    , m_name(name)
    , m_side(side)
    , m_image(AvatarView::resourceImage(name))
{
    setObjectName(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void SystemAvatarCell::setChosen(bool chosen)
{
    // A sheet that sets this on its whole grid repaints just the cells that change.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    update();
}

QSize SystemAvatarCell::sizeHint() const
{
    // The cell never gets smaller than the disc: a side of 40 gives 72, a side of 100 gives 100.
    const int side = qMax(discSide, m_side);
    return {side, side};
}

void SystemAvatarCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppPalette::color(QStringLiteral("mac-avatar-bg2")));
    painter.drawEllipse(centre, discSide / 2.0, discSide / 2.0);

    const QRectF avatar(centre.x() - m_side / 2.0, centre.y() - m_side / 2.0, m_side, m_side);
    QPainterPath round;
    round.addEllipse(avatar);
    painter.fillPath(round, AppPalette::color(QStringLiteral("mac-avatar-bg3")));
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(round);
        painter.drawPixmap(avatar, m_image, QRectF(m_image.rect()));
        // Lifts the round clip again before the ring is drawn.
        painter.restore();
    }
    if (m_chosen) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-btn3")), 2));
        // The pen is centred on the outline, so moving it in by half its width keeps the ring
        // inside the avatar: at 72 the outline is 70 wide and the ring's outer edge 72.
        painter.drawEllipse(avatar.adjusted(1, 1, -1, -1));
    }
}
