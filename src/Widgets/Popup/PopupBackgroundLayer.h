#pragma once

#include <QColor>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// The layer behind a popup's sheet, covering its host: a fill of the background colour, or the caller's
// background view, faded in and out linearly over 0.2 s. It takes clicks when asked to (it closes on a tap,
// or it shows something); otherwise clicks go through it to the view below.
class PopupBackgroundLayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int fadeDurationMs = 200;

    PopupBackgroundLayer(QWidget *host, const QColor &color, QWidget *backgroundView, bool takesClicks);

    void fadeTo(double opacity);
    double opacity() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation *m_fade;
};
