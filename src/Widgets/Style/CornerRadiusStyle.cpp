/*
 * Cuts a widget to a rounded outline by setting a mask, computed once at the start and again when
 * its size or layout direction changes.
 */
#include "Widgets/Style/CornerRadiusStyle.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

CornerRadiusStyle *CornerRadiusStyle::apply(QWidget *widget, RoundedCorners::Corners corners)
{
    return new CornerRadiusStyle(widget, corners);
}

CornerRadiusStyle::CornerRadiusStyle(QWidget *widget, RoundedCorners::Corners corners)
    : QObject(widget)
    , m_widget(widget)
    , m_shape(corners)
{
    widget->installEventFilter(this);
    clip();
}

bool CornerRadiusStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        clip();
    return QObject::eventFilter(watched, event);
}

void CornerRadiusStyle::clip()
{
    // The direction is passed on because the outline can depend on it, which is why a direction
    // change clips again.
    const QPainterPath outline =
        m_shape.path(m_widget->rect(), m_widget->layoutDirection() == Qt::RightToLeft);
    m_widget->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}
