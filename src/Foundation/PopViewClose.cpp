/*
 * Decides from the type of the notification's object whether a popover closes: a string is
 * compared as an id, a PopViewClose by its parameters.
 */
#include "Foundation/PopViewClose.h"

bool PopViewClose::closes(const KSParameter &own, const QVariant &object)
{
    using PopType = KSParameter::PopType;
    if (object.metaType() == QMetaType::fromType<QString>())
        return own.id && *own.id == object.toString();
    if (object.metaType() != QMetaType::fromType<PopViewClose>())
        return false;
    const PopViewClose message = object.value<PopViewClose>();
    // The popover's own message is settled first; otherwise an `all` popover would close itself
    // when it announces its opening.
    if (message.parameters == own)
        return message.closedByRule;
    const PopType other = message.parameters.popType;
    return own.popType == PopType::all || (own.popType == PopType::pop && other == PopType::pop) ||
           (own.popType == PopType::tip && other == PopType::tip);
}
