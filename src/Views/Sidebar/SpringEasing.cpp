#include "Views/Sidebar/SpringEasing.h"

#include <cmath>
#include <numbers>

namespace {
constexpr qreal response = 0.15;
constexpr qreal damping = 0.5;

qreal progress(qreal t)
{
    // The curve must end exactly at 1; the spring is within a thousandth of it by then.
    return t >= 1 ? 1 : SpringEasing::position(t * SpringEasing::durationMs / 1000.0);
}
} // namespace

qreal SpringEasing::position(qreal seconds)
{
    const qreal omega = 2 * std::numbers::pi / response;
    const qreal decay = damping * omega;
    const qreal omegaD = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * seconds) *
                   (std::cos(omegaD * seconds) + decay / omegaD * std::sin(omegaD * seconds));
}

QEasingCurve SpringEasing::curve()
{
    QEasingCurve spring;
    spring.setCustomType(progress);
    return spring;
}
