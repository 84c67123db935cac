#pragma once

#include <QList>
#include <QString>

#include <optional>

// A dotted program version ("1.2.10") compared part by part as integers, a missing part counting 0, so
// 1.3.0 is newer than 1.2.10 and 1.2 equals 1.2.0.
namespace VersionNumber {
// The parts of `text`; none when a part is empty or not all digits ("1.3.0-beta", "V1.3", "", "1..2").
std::optional<QList<qint64>> parts(const QString &text);
// -1, 0 or 1 as `a` is older than, equal to or newer than `b`; none when either has no number.
std::optional<int> compare(const QString &a, const QString &b);
} // namespace VersionNumber
