/*
 * Puts a dot badge on a widget and switches it on and off as the observed flag changes.
 */
#include "Widgets/Modifiers/SpeedTagAddModifier.h"

#include "Widgets/Modifiers/TagAddModifier.h"

namespace {
TagAddModifier *makeBadge(QWidget *content, SpeedTagAddModifier::SpeedTagType type)
{
    const bool more = type == SpeedTagAddModifier::SpeedTagType::more;
    // The badge starts unavailable, in step with m_show; only the `more` type gets the border.
    return new TagAddModifier(content, TagType::circle(), false, more ? QPointF(-3, 2) : QPointF(4, 0), more);
}
} // namespace

SpeedTagAddModifier::SpeedTagAddModifier(QWidget *content, SpeedTagType type,
                                         CurrentValueSubject<bool> &speedAskTag)
    : QObject(content)
    , m_badge(makeBadge(content, type))
{
    speedAskTag.subscribe(this, [this](bool value) {
        // Both m_show and the badge start false, so a first value of false needs no work.
        if (value == m_show)
            return;
        m_show = value;
        m_badge->setAvailable(value);
    });
}
