#pragma once

#include <QColor>
#include <QWidget>

// The dimming fill of a modal sheet: its colour at a variable opacity; a click on it is reported.
class ModalMaskView : public QWidget
{
    Q_OBJECT
public:
    ModalMaskView(const QColor &color, QWidget *parent);

    void setOpacity(qreal opacity);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    qreal m_opacity = 0;
};
