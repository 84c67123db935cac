#pragma once

#include <QStringList>

class QObject;

// The names of the properties that the object's own class declares (not those of its base classes), in
// declaration order; empty for no object.
QStringList propertyNames(const QObject *object);
