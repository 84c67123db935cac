#include "Widgets/Buttons/ToggleSwitch.h"

#include "Widgets/Style/AppPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A desktop switch shown at 0.7 of its size.
constexpr QSize switchSize(27, 16);
constexpr qreal knobInset = 1.5;
constexpr qreal disabledOpacity = 0.5;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // The program's ring marks the keyboard's focus around it: a mark on the track itself vanished on an
    // "on" track of the same colour.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(switchSize);
    setCursor(Qt::PointingHandCursor);
}

void ToggleSwitch::setOnColor(const QString &name)
{
    m_onColor = name;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return switchSize;
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    // Off, the track is a see-through shade, so it shows on any background it is put on.
    painter.fillPath(trackPath, AppPalette::color(isChecked() ? m_onColor : QStringLiteral("mac-stroke-2")));
    const qreal knob = track.height() - 2 * knobInset;
    const qreal x = isChecked() ? track.right() - knobInset - knob : track.left() + knobInset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppPalette::color(QStringLiteral("mac-main")));
    painter.drawEllipse(QRectF(x, track.top() + knobInset, knob, knob));
}
