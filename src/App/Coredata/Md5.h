#pragma once

#include <QString>

namespace Store {
// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString md5(const QString &text);
} // namespace Store
