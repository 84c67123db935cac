/*
 * Puts a bordered badge on a widget and makes it available while the observed number is in the
 * list of checks.
 */
#include "Widgets/Modifiers/TextToolTagAddModifier.h"

#include "Widgets/Modifiers/TagAddModifier.h"

TextToolTagAddModifier::TextToolTagAddModifier(QWidget *content, const TagType &type,
                                               const QList<int> &checks,
                                               CurrentValueSubject<int> &textToolNew)
    : QObject(content)
    , m_checks(checks)
    , m_badge(new TagAddModifier(content, type, checks.contains(0), QPointF(1, -4), true))
{
    textToolNew.subscribe(this, [this](int value) {
        // m_textToolNew starts at 0 and the badge was created with checks.contains(0), so the two
        // already agree.
        if (value == m_textToolNew)
            return;
        m_textToolNew = value;
        m_badge->setAvailable(m_checks.contains(value));
    });
}
