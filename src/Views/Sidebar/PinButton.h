#pragma once

#include <QAbstractButton>

// The pin's button: the pin images "i1" (free) and "i2" (pinned) cross-fading, with the mark "i3" under the
// pinned pin, on "mac-bg-hover" while hovered. The look's transform (lift, tilt, doubling, press into the
// edge) is drawn about the button's centre, so the button is as large as the transformed 28-point label.
class PinButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int side = 28;

    struct Look
    {
        qreal lift = 0;   // 0 at rest, 1 lifted: doubled and tilted by -15 degrees, the mark shown
        qreal press = 0;  // 0 or 1: the mark halved and moved up (pushed into the edge)
        qreal pinned = 0; // 0: "i1"; 1: "i2" and "i3"
        bool hoverBackground = false;
        bool operator==(const Look &other) const = default;
    };

    explicit PinButton(QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);
    // The side of the square that holds the label drawn with `look`.
    static int extent(const Look &look);

    QSize sizeHint() const override;

Q_SIGNALS:
    void hoverChanged(bool hover);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
};
