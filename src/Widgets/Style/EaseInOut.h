#pragma once

#include <QEasingCurve>

// The usual ease-in-out timing curve of the interface's animations (control points 0.42, 0 and 0.58, 1).
inline QEasingCurve easeInOutCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
