#pragma once

#include <QWidget>

class IconManager;
class QVariantAnimation;

// The launcher icon inside its panel: a pill at the screen edge with the logo and the side bar's hot key,
// beyond the edge until shown, only the logo in view at rest, all of it under the pointer, a 48-point
// circle while dragged, and a pin button with its "Pin" / "Unpin" tip at its inner top corner. Follows the
// icon manager's state with 0.2 s ease-in-out animations and hands clicks on the icon and the pin to it.
class OrbelIconView : public QWidget
{
    Q_OBJECT
public:
    // `exactShape`: no compositor draws translucency, so shape() follows the icon's outline (and no shadow
    // is drawn); otherwise it is the icon's bounding rectangles with room for the shadow.
    OrbelIconView(IconManager &manager, bool exactShape, QWidget *parent = nullptr);

    // Where the icon shows: the panel's window takes clicks there only.
    QRegion shape() const;

    // Where things are drawn now, in the view's coordinates.
    QRectF pillRect() const;
    QRectF pinRect() const;
    QRectF tipRect() const;
    // The pill's horizontal offset from the panel's centre.
    qreal iconOffset() const { return m_now.offset; }
    bool pinShown() const { return m_now.hover > 0; }
    bool tipShown() const;

Q_SIGNALS:
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // What animates: the pill's offset, width and corner radii, and the two hover looks.
    struct Look
    {
        qreal offset = 0;
        qreal width = 0;
        qreal topL = 0, topR = 0, bottomL = 0, bottomR = 0;
        qreal hover = 0; // the active hover look: colours, logo, pin
        qreal text = 0;  // the hot key's hover colour
    };
    // The state changes that animate.
    struct Trigger
    {
        bool moved, right, hover, showed;
        bool operator==(const Trigger &other) const = default;
    };

    Look target() const;
    Trigger trigger() const;
    void follow();
    void step(qreal progress);
    bool activeHover() const;
    void paintPill(QPainter &painter);
    void paintPin(QPainter &painter);
    void paintTip(QPainter &painter);

    IconManager &m_manager;
    bool m_exactShape;
    QVariantAnimation *m_animation;
    Look m_from, m_to, m_now;
    Trigger m_trigger;
    enum class Pressed { none, icon, pin } m_pressed = Pressed::none;
};
