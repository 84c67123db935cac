/*
 * Paints a side-bar button by hand from palette colours, an SVG resource and the button's text.
 * Selection is a flag set from outside: a click does not change it here, and a new value only
 * schedules a repaint.
 */
#include "Views/Settings/SettingsSideBarEntry.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/TemplateImage.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

SettingsSideBarEntry::SettingsSideBarEntry(const QString &title, const QString &iconName, QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(iconName)
{
    setText(title);
    setAccessibleName(title);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QFont titleFont = font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::Medium);
    setFont(titleFont);
}

void SettingsSideBarEntry::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void SettingsSideBarEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(
        box, AppPalette::color(m_selected ? QStringLiteral("mac-main-default") : QStringLiteral("mac-bg-3")));
    const QColor tint = AppPalette::color(m_selected ? QStringLiteral("setting-sidebar-text-select")
                                                     : QStringLiteral("setting-sidebar-text"));
    // The image is read and tinted on each paint, so the tint follows the selection. If the
    // resource cannot be opened, the title is drawn alone in its usual place.
    QFile svg(QStringLiteral(":/images/%1.svg").arg(m_iconName));
    if (svg.open(QIODevice::ReadOnly)) {
        const QImage icon = TemplateImage::tintedSvg(svg.readAll(), tint, {16, 16}, devicePixelRatioF());
        painter.drawImage(QRectF(8, 7, 16, 16), icon);
    }
    painter.setPen(tint);
    painter.setFont(font());
    // The text starts at 32, which is 8 margin, 16 icon and 8 gap; at width 160 it gets 120,
    // leaving 8 on the right.
    painter.drawText(QRectF(32, 0, width() - 40, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
