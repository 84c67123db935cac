/*
 * Shows the program's icon as a label that can be dragged out as a file link. A left press arms
 * the drag, the first move after it disarms and starts it, and a release without a move just
 * disarms. The desktop entry is looked up anew for each drag.
 */
#include "Views/Guides/AppIconDragSource.h"

#include "Widgets/Style/NamedImage.h"

#include <QDrag>
#include <QGraphicsDropShadowEffect>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QUrl>

namespace {
QString desktopEntryPath()
{
    // Gives the first match in the applications folders, or an empty string when there is none,
    // which calls the drag off.
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QStringLiteral("orbel.desktop"));
}
} // namespace

AppIconDragSource::AppIconDragSource(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("appIcon"));
    setCursor(Qt::OpenHandCursor);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 31)); // black at 12 %
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 0);
    setGraphicsEffect(shadow);
    // Also loads the first pixmap; without this the label would stay empty until the pointer
    // entered it.
    setHover(false);
}

void AppIconDragSource::setHover(bool hover)
{
    m_hover = hover;
    setPixmap(NamedImage::pixmap(hover ? QStringLiteral("logo_72_hover") : QStringLiteral("logo_72"), QSize(72, 72),
                                 devicePixelRatioF()));
}

void AppIconDragSource::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QLabel::enterEvent(event);
}

void AppIconDragSource::leaveEvent(QEvent *event)
{
    setHover(false);
    QLabel::leaveEvent(event);
}

void AppIconDragSource::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the window's background drag does not move the window.
    m_pressed = event->button() == Qt::LeftButton;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void AppIconDragSource::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    // Cleared before the drag runs, so one press starts at most one drag.
    m_pressed = false;
    const QString entry = desktopEntryPath();
    if (entry.isEmpty())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(entry)});
    drag->setMimeData(mime);
    drag->setPixmap(pixmap());
    drag->exec(Qt::CopyAction | Qt::LinkAction);
    // The drag swallows the button's release, so mouseReleaseEvent cannot be relied on to restore
    // the cursor.
    setCursor(Qt::OpenHandCursor);
}

void AppIconDragSource::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
}
