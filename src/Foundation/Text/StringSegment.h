#pragma once

#include <QList>
#include <QString>

// One piece of a text cut at keywords (StringHelpers::splitSegments): `id` runs within one cut, `isWord`
// marks a keyword.
struct StringSegment
{
    int id = 0;
    QString value;
    bool isWord = false;

    bool operator==(const StringSegment &) const = default;
};
