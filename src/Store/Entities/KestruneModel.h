#pragma once

#include "Store/Engine/StoreModel.h"

// The program's store model "KestruneMacOS": every entity and the versioned SQL of its tables.
// Add a schema change as a new migration at the end; never edit one that has shipped.
class KestruneModel
{
public:
    static StoreModel model();
    static QStringList migrations();
};
