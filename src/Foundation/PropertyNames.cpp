/*
 * Lists names from propertyOffset(), the index just past the inherited properties, so dynamic
 * properties are not included.
 */
#include "Foundation/PropertyNames.h"

#include <QMetaProperty>
#include <QObject>

QStringList propertyNames(const QObject *object)
{
    QStringList names;
    if (!object)
        return names;
    const QMetaObject *meta = object->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.append(QString::fromLatin1(meta->property(i).name()));
    return names;
}
