/*
 * Paints the side bar's rounded background and holds one content widget over it. The manager's
 * corners feed outline(), which serves both painting and shape(), so the fill and the mask agree.
 * A change of corners or size emits shapeChanged() for the window to fetch the shape again.
 */
#include "Views/Sidebar/SideBarHost.h"

#include "Views/Sidebar/OrbelManager.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Modifiers/RoundedCorners.h"

#include <QPainter>
#include <QVBoxLayout>

SideBarHost::SideBarHost(OrbelManager &manager, bool exactShape, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_exactShape(exactShape)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("SideBarHost"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&manager, &OrbelManager::cornersChanged, this, [this] {
        update();
        Q_EMIT shapeChanged();
    });
}

void SideBarHost::setContent(QWidget *content)
{
    // Without this test, setting the same widget again would delete it and then add the dead
    // pointer.
    if (m_content == content)
        return;
    // The host owns its content; passing null just empties it.
    delete m_content;
    m_content = content;
    if (content)
        m_layout->addWidget(content);
}

QPainterPath SideBarHost::outline() const
{
    const OrbelManager::Corners corners = m_manager.corners();
    return RoundedCorners({corners.left, corners.right, corners.left, corners.right})
        .path(QRectF(rect()), false);
}

QRegion SideBarHost::shape() const
{
    if (!m_exactShape)
        return QRegion(rect());
    // A region has whole-pixel edges, so the curve is rounded to integer points.
    return QRegion(outline().toFillPolygon().toPolygon());
}

void SideBarHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), AppPalette::color(QStringLiteral("mac-bg-light")));
}

void SideBarHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Q_EMIT shapeChanged();
}
