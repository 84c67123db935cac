#pragma once

#include <QEasingCurve>

// A damped spring as an easing curve: response 0.15 s, damping fraction 0.5 (it overshoots once and
// settles). Run it over durationMs, by which time the spring has come to rest.
class SpringEasing
{
public:
    static constexpr int durationMs = 350;
    static QEasingCurve curve();
    // The spring's position `seconds` after release, from 0 towards 1.
    static qreal position(qreal seconds);
};
