#pragma once

#include <QGraphicsEffect>

// Clips a widget's drawing to its rectangle with the two top corners rounded (antialiased); the bottom
// corners stay square.
class RoundedTopClipEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit RoundedTopClipEffect(qreal radius, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_radius;
};
