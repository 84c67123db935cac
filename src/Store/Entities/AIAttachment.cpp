/*
 * Describes a parentless entity that has attributes and no relations.
 */
#include "Store/Entities/AIAttachment.h"

EntityDescription AIAttachment::description()
{
    return {entityName(), QString(), attributeTable(), {}, {}, {}, [] { return new AIAttachment; }};
}
