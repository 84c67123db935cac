/*
 * Turns the icon manager's state into an animated picture and hands clicks back to the manager.
 * Each stateChanged runs follow(), which works out a target Look and either starts an animation or
 * applies the target at once. step() blends the looks into m_now, from which the pill, the pin,
 * the click areas and shape() are all derived, so what is drawn and what can be clicked agree.
 * Each step also emits shapeChanged, so that the window's region can follow.
 */
#include "Views/Sidebar/OrbelIconView.h"

#include "Views/Sidebar/IconManager.h"
#include "Widgets/Modifiers/RoundedCorners.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/EaseInOut.h"
#include "Widgets/Style/NamedImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
constexpr qreal ch = IconManager::contentHeight;
constexpr qreal radius = ch / 2;
constexpr qreal tipHeight = 20;
constexpr int shadowRings = 3;

// Blends each channel on its own, alpha included: red 0.2 to 0.6 at t 0.5 gives 0.4.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

qreal lerp(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

// Moving the outline by the rectangle's top left puts it in view coordinates, as the callers
// expect.
QPainterPath pillPath(const QRectF &rect, const RoundedCorners::Corners &corners)
{
    return RoundedCorners(corners).path(rect, false).translated(rect.topLeft());
}
} // namespace

OrbelIconView::OrbelIconView(IconManager &manager, bool exactShape, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_exactShape(exactShape)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("OrbelIconView"));
    setFixedSize(IconManager::minSize.toSize());
    m_animation->setDuration(IconManager::autoMoveMs);
    m_animation->setEasingCurve(easeInOutCurve());
    // The animation carries only a progress from 0 to 1; step() applies it to the looks, so the
    // target can change in mid-run without touching the animation.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { step(value.toReal()); });
    // The first state is taken over without an animation. Trigger and look are both set before
    // connecting, so the first signal is compared with real values.
    m_trigger = trigger();
    m_now = m_to = target();
    connect(&manager, &IconManager::stateChanged, this, &OrbelIconView::follow);
}

bool OrbelIconView::activeHover() const
{
    // Hover counts as active only while the icon is neither dragged nor moving by itself. This
    // governs the colours, the pin and the tip; the offset and the hot key's colour use the plain
    // hover.
    return m_manager.hover() && !m_manager.iconAutoMove() && !m_manager.iconWindowMoved();
}

OrbelIconView::Trigger OrbelIconView::trigger() const
{
    // Only these four values start an animation. Other changes, such as the pin being hovered or
    // the hot key being replaced, take effect without one.
    return {m_manager.iconWindowMoved(), m_manager.isRight(), m_manager.hover(), m_manager.iconShowed()};
}

OrbelIconView::Look OrbelIconView::target() const
{
    const qreal cw = m_manager.contentWidth();
    const bool right = m_manager.isRight();
    const bool moved = m_manager.iconWindowMoved();
    Look look;
    // Being dragged outranks not being shown, so a dragged icon is not sent beyond the edge. With
    // ch 48, cw 100 and the icon at the right, the offset is 100 when hidden, 0 under the pointer
    // and 52 at rest, which leaves the 48 points of the logo in view.
    if (!moved && !m_manager.iconShowed())
        look.offset = right ? cw : -cw; // wholly beyond the screen edge
    else if (m_manager.hover())
        look.offset = 0;
    else
        look.offset = right ? cw - ch : ch - cw; // the logo in view, the hot key beyond the edge
    look.width = moved ? ch : cw;
    // The side on the screen edge is square; dragged, the icon is a circle.
    const qreal inner = radius;
    const qreal edge = moved ? radius : 0;
    // With a radius of 24, an icon at the right edge gets 24 on its left corners and 0 on its
    // right ones, the left edge mirrors that, and a dragged icon gets 24 all round.
    look.topL = look.bottomL = right || moved ? inner : edge;
    look.topR = look.bottomR = right && !moved ? edge : inner;
    look.hover = activeHover() ? 1 : 0;
    look.text = m_manager.hover() ? 1 : 0;
    return look;
}

void OrbelIconView::follow()
{
    const Trigger now = trigger();
    // Set before the trigger is compared, so a running animation heads for the new target even
    // when it is not restarted.
    m_to = target();
    if (now != m_trigger) {
        m_trigger = now;
        // Starting from what is drawn now avoids a jump when the direction turns: a slide from 52
        // to 0 interrupted at 20 goes back from 20.
        m_from = m_now;
        // start() does nothing on an animation that is already running, so it has to be stopped
        // first to begin again at 0.
        m_animation->stop();
        m_animation->start();
        return;
    }
    // Going through step() rather than a bare repaint also emits shapeChanged, which the tip
    // needs: it appears without a trigger change, yet enlarges the region. During a run the next
    // step does this anyway.
    if (m_animation->state() != QAbstractAnimation::Running)
        step(1);
    else
        update();
}

void OrbelIconView::step(qreal t)
{
    // Outside a run there is nothing to blend; making both ends equal lands exactly on the target.
    if (m_animation->state() != QAbstractAnimation::Running)
        m_from = m_to;
    m_now.offset = lerp(m_from.offset, m_to.offset, t);
    m_now.width = lerp(m_from.width, m_to.width, t);
    m_now.topL = lerp(m_from.topL, m_to.topL, t);
    m_now.topR = lerp(m_from.topR, m_to.topR, t);
    m_now.bottomL = lerp(m_from.bottomL, m_to.bottomL, t);
    m_now.bottomR = lerp(m_from.bottomR, m_to.bottomR, t);
    m_now.hover = lerp(m_from.hover, m_to.hover, t);
    m_now.text = lerp(m_from.text, m_to.text, t);
    Q_EMIT shapeChanged();
    update();
}

QRectF OrbelIconView::pillRect() const
{
    const QPointF c = QRectF(rect()).center();
    // The pill is centred in the view and then shifted: view centre 100, offset 52 and width 100
    // put it from 102 to 202.
    return QRectF(c.x() + m_now.offset - m_now.width / 2, c.y() - ch / 2, m_now.width, ch);
}

QRectF OrbelIconView::pinRect() const
{
    const qreal cw = m_manager.contentWidth();
    const QPointF c = pillRect().center();
    // The pin's centre lies 6 in from the pill's inner side and 7 below its top. With cw 100 that
    // is 44 left of the pill's centre at the right edge, and 44 right of it at the left edge. The
    // full content width is used, not the animated one.
    const qreal x = c.x() + (m_manager.isRight() ? 6 - cw / 2 : cw / 2 - 6);
    const qreal size = IconManager::pinSize;
    return QRectF(x - size / 2, c.y() + 7 - ch / 2 - size / 2, size, size);
}

QRectF OrbelIconView::tipRect() const
{
    const qreal cw = m_manager.contentWidth();
    // Measured from the view's centre, not the pill's, so the tip stays put while the pill slides.
    // Its centre is 18 above the pill's top, which with a height of 20 leaves a gap of 8.
    const QPointF c = QRectF(rect()).center();
    const qreal x = c.x() + (m_manager.isRight() ? 6 - cw / 2 : cw / 2 - 4);
    const qreal w = m_manager.tipMessageWidth();
    return QRectF(x - w / 2, c.y() - 18 - ch / 2 - tipHeight / 2, w, tipHeight);
}

bool OrbelIconView::tipShown() const
{
    // Read from the live state instead of m_now: the tip comes and goes at once, while the pin
    // stays until its fade has ended.
    return activeHover() && m_manager.pinHover();
}

QRegion OrbelIconView::shape() const
{
    // With a compositor the soft edges and the shadow stay inside the region.
    QRegion shape;
    const auto add = [&](const QPainterPath &path) {
        if (m_exactShape)
            shape += QRegion(path.toFillPolygon().toPolygon());
        else
            shape += path.boundingRect()
                         .adjusted(-shadowRings, -shadowRings, shadowRings, shadowRings)
                         .toAlignedRect();
    };
    add(pillPath(pillRect(), {m_now.topL, m_now.topR, m_now.bottomL, m_now.bottomR}));
    // The tests for pin and tip are the same as in paintEvent(); a part drawn but not added here
    // would be cut off by the window's region.
    if (pinShown()) {
        QPainterPath pin;
        pin.addRoundedRect(pinRect(), 8, 8);
        add(pin);
    }
    if (tipShown()) {
        QPainterPath tip;
        tip.addRoundedRect(tipRect(), 4, 4);
        add(tip);
    }
    return shape;
}

void OrbelIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The window keeps its last pixels: without this a see-through tip shows its old text beneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    // Back to normal blending, or the antialiased edges would replace what lies beneath them
    // instead of mixing with it.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintPill(painter);
    if (pinShown())
        paintPin(painter);
    if (tipShown())
        paintTip(painter);
}

void OrbelIconView::paintPill(QPainter &painter)
{
    const QRectF pill = pillRect();
    const RoundedCorners::Corners corners{m_now.topL, m_now.topR, m_now.bottomL, m_now.bottomR};
    const QPainterPath path = pillPath(pill, corners);
    if (!m_exactShape) {
        // A soft shadow around the pill (radius 2.5).
        QColor shadow = AppPalette::color(QStringLiteral("icon_shadow"));
        const qreal alpha = shadow.alphaF();
        for (int ring = shadowRings; ring > 0; --ring) {
            // The rings are filled whole, from the widest inwards, with a quarter, a third and a
            // half of the shadow's alpha. They overlap, so the shadow is densest next to the pill
            // and fades outwards.
            shadow.setAlphaF(float(alpha / (ring + 1)));
            const qreal grow = ring;
            const RoundedCorners::Corners wider{corners.topL + grow, corners.topR + grow,
                                                corners.bottomL + grow, corners.bottomR + grow};
            painter.fillPath(pillPath(pill.adjusted(-grow, -grow, grow, grow), wider), shadow);
        }
    }
    const QColor fill = mix(AppPalette::color(QStringLiteral("mac-bg-dark")),
                            AppPalette::color(QStringLiteral("mac-main-default")), m_now.hover);
    if (m_exactShape) {
        // The window is cut on whole points: at 2x the soft edge inside the cut would show black.
        painter.save();
        painter.setClipRegion(QRegion(path.toFillPolygon().toPolygon()));
        painter.fillRect(path.boundingRect().adjusted(-1, -1, 1, 1), fill);
        painter.restore();
    }
    painter.fillPath(path, fill);
    painter.save();
    // While the width animates, the row can be wider than the pill; the clip keeps the text and
    // logo inside the outline.
    painter.setClipPath(path);

    // The row: the hot key on the screen-edge side of the logo, the whole row centred in the pill.
    const QString shortcut = m_manager.shortcut();
    const bool withText = !m_manager.iconWindowMoved() && !shortcut.isEmpty();
    const qreal textWidth = IconManager::shortcutTextWidth(shortcut);
    // For a text width of 40.7 the frame is 46 and the row 94 with ch 48. At the right edge the
    // logo comes first and the text frame starts 48 further on; at the left edge the text frame
    // comes first and the logo starts at 46.
    const qreal textFrame = std::trunc(textWidth) + 6;
    const qreal rowWidth = (withText ? textFrame : 0) + ch;
    const bool right = m_manager.isRight();
    const qreal rowLeft = pill.center().x() - rowWidth / 2;
    const QRectF logo(right || !withText ? rowLeft : rowLeft + textFrame, pill.top(), ch, ch);
    if (withText) {
        const qreal frameLeft = right ? rowLeft + ch : rowLeft;
        // Padded by 5 on the edge side and centred in its frame.
        const qreal textLeft = frameLeft + (textFrame - (textWidth + 5)) / 2 + (right ? 0 : 5);
        painter.setFont(IconManager::shortcutFont());
        painter.setPen(mix(AppPalette::color(QStringLiteral("orbel_short_color")),
                           AppPalette::color(QStringLiteral("mac-text-userchat")), m_now.text));
        // One point wider than the measured text, so rounding does not clip the last character.
        painter.drawText(QRectF(textLeft, pill.top(), textWidth + 1, ch), Qt::AlignLeft | Qt::AlignVCenter,
                         shortcut);
    }
    // The two logos cross-fade with opacities that add up to 1. At either end one of them is 0 and
    // is skipped, image loading included.
    for (const auto &[name, opacity] : {std::pair{QStringLiteral("orbel_nomal"), 1 - m_now.hover},
                                        std::pair{QStringLiteral("orbel_hover"), m_now.hover}}) {
        if (opacity <= 0)
            continue;
        const QPixmap image = NamedImage::pixmap(name, {}, devicePixelRatioF());
        // The size in points, so a picture 56 pixels wide at a device ratio of 2 takes up 28
        // points and keeps its sharpness.
        const QSizeF size = image.deviceIndependentSize();
        painter.setOpacity(opacity);
        painter.drawPixmap(QRectF(logo.center() - QPointF(size.width(), size.height()) / 2, size), image,
                           QRectF(image.rect()));
    }
    painter.restore();
}

void OrbelIconView::paintPin(QPainter &painter)
{
    const bool pinHover = m_manager.pinHover();
    const QRectF pin = pinRect();
    painter.save();
    // Background and picture fade together with the hover look; the restore below brings full
    // opacity back for the tip.
    painter.setOpacity(m_now.hover);
    QPainterPath background;
    background.addRoundedRect(pin, 8, 8);
    painter.fillPath(background, AppPalette::color(pinHover ? QStringLiteral("icon_pin_bg_hover")
                                                            : QStringLiteral("icon_pin_bg")));
    // Gives one of four image names: "icon_pined" or "icon_unpin", each with "_hover" added while
    // the pointer is on the pin. The spelling is part of the resource name.
    const QString name = QStringLiteral("icon_") +
                         (m_manager.pined() ? QStringLiteral("pined") : QStringLiteral("unpin")) +
                         (pinHover ? QStringLiteral("_hover") : QString());
    const QPixmap image = NamedImage::pixmap(name, pin.size().toSize(), devicePixelRatioF());
    painter.drawPixmap(pin, image, QRectF(image.rect()));
    painter.restore();
}

void OrbelIconView::paintTip(QPainter &painter)
{
    const QRectF tip = tipRect();
    QPainterPath background;
    background.addRoundedRect(tip, 4, 4);
    painter.fillPath(background, AppPalette::color(QStringLiteral("tip-background")));
    painter.setFont(IconManager::tipFont());
    painter.setPen(AppPalette::color(QStringLiteral("mac-text-userchat")));
    painter.drawText(tip, Qt::AlignCenter, IconManager::pinTipText(m_manager.pined()));
}

void OrbelIconView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = Pressed::none;
    if (event->button() == Qt::LeftButton) {
        const QPointF at = event->position();
        // The pin is tested first because it overlaps the pill's corner; the other way round, a
        // press on the overlap would count as one on the icon.
        if (pinShown() && pinRect().contains(at))
            m_pressed = Pressed::pin;
        else if (pillRect().contains(at))
            m_pressed = Pressed::icon;
    }
    // Accepted for every button, so the press does not travel on to the parent widget.
    event->accept();
}

void OrbelIconView::mouseReleaseEvent(QMouseEvent *event)
{
    const Pressed pressed = m_pressed;
    // Cleared before the manager is called and for any button, so one press leads to one tap at
    // most.
    m_pressed = Pressed::none;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // A tap needs press and release on the same part, tested against where that part is now;
    // letting go elsewhere cancels it.
    if (pressed == Pressed::pin && pinRect().contains(at))
        m_manager.tapPin();
    else if (pressed == Pressed::icon && pillRect().contains(at))
        m_manager.tapIcon();
}
